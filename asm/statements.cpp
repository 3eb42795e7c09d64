#include "statements.h"

#include <array>
#include <string>

#include "char_class.h"
#include "conditionals.h"
#include "directive_table.h"
#include "errors.h"
#include "expansions.h"
#include "expr.h"
#include "lexer.h"
#include "line_forms.h"
#include "line_memo.h"
#include "m6809/machine.h"
#include "macros.h"
#include "output/debug_symbols.h"
#include "output/emit.h"
#include "output/object_writer.h"
#include "relocation.h"
#include "source_directives.h"
#include "substitution.h"
#include "tables.h"

namespace {

// Sets the global or local flag of a symbol, clearing the other one.
void set_scope_flag(Symbol *s, std::uint8_t flag) {
    s->flags = static_cast<std::uint8_t>((s->flags & ~(SYM_GLOBAL | SYM_LOCAL)) | flag);
}

void temp_label_statement(int c) {
    std::uint32_t n = static_cast<std::uint32_t>(c - '0');
    while ((c = get_char()) >= '0' && c <= '9')
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    if (c != '$' || get_char() != ':')
        raise_q();
    define_temp_label(static_cast<std::int32_t>(n));
    if (form_recording())
        form_note_temp_label(static_cast<std::int32_t>(n));
    as.list_mode = LIST_ADDRESS;
}

void globl_directive(std::uint8_t flag) {
    int c;
    do {
        std::string name;
        read_name(name);
        set_scope_flag(lookup_or_create(name), flag);
    } while ((c = skip_blanks()) == ',');
    unget_char(c);
}

void equ_directive(const Mnemonic &m) {
    std::string name;
    read_name(name);
    if (skip_blanks() != ',')
        raise_q();
    assign_symbol(name, static_cast<int>(m.value));
}

// One item of a data list, of `size` bytes.
void data_item(int size, const Expr &e) {
    // A selected byte is one byte: it cannot fill a word.
    if ((e.reloc_flags & R_FORM_MASK) == R_BYTE_SELECT && size == 2)
        raise_error('o');
    emit_rel(size, e, R_NORMAL);
}

// Inlined in both of its callers: a call would cost every data line more.
[[gnu::always_inline]] inline void data_directive(const Mnemonic &m) {
    int size = static_cast<int>(m.value);
    int c;
    do {
        Expr e;
        eval_expr(e, 0);
        data_item(size, e);
        if (form_recording_terms())
            form_put_item();
    } while ((c = skip_blanks()) == ',');
    unget_char(c);
}

// The items of a data list taken from the line's form. Inlined in both callers, as the list
// read is.
[[gnu::always_inline]] inline void replay_data(const Mnemonic &m, FormReader &form) {
    const int size = static_cast<int>(m.value);
    while (form.peek() != FORM_END) {
        Expr e;
        eval_form_expr(form, e);
        form.byte(); // FORM_ITEM
        data_item(size, e);
    }
}

// The bytes of a text directive, written down for the line's form as they go out.
void emit_text(const std::uint8_t *bytes, std::size_t count) {
    if (form_recording_terms())
        form_put_bytes(bytes, count);
    emit_bytes(bytes, count);
}

void emit_text_byte(int byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    if (form_recording_terms())
        form_put_bytes(&b, 1);
    emit_abs(1, byte);
}

// The characters of .ascii and .asciz go out as one run of bytes, those read before an error too.
void plain_ascii(int delimiter, bool zero_ended) {
    std::array<std::uint8_t, LINE_BUFFER_SIZE> text; // a character takes at least one of the line
    std::size_t count = 0;
    const unsigned char *line = reinterpret_cast<const unsigned char *>(as.line_buffer.data());
    int c;
    for (;;) {
        // Plain characters are copied straight from the line; the end, the delimiter, an escape
        // and a 0x80 byte are next_quoted_char's.
        std::size_t pos = as.line_pos;
        while (count < text.size()) {
            const int plain = line[pos] & 0x7F;
            if (plain == 0 || plain == delimiter || plain == '\\')
                break;
            text[count++] = static_cast<std::uint8_t>(plain);
            ++pos;
        }
        as.line_pos = pos;
        if ((c = next_quoted_char(delimiter)) < 0)
            break;
        if (count == text.size()) {
            emit_text(text.data(), count);
            count = 0;
        }
        text[count++] = static_cast<std::uint8_t>(c & 0x7F);
    }
    emit_text(text.data(), count);
    if (c == QUOTE_LINE_END)
        raise_q();
    if (zero_ended)
        emit_text_byte(0);
}

void ascii_directive(const Mnemonic &m) {
    int delimiter = skip_blanks();
    if (delimiter == 0)
        raise_q();
    if (m.value != ASCII_LAST_MARKED) {
        plain_ascii(delimiter, m.value == ASCII_ZERO_ENDED);
        return;
    }
    int held = -1; // .ascis keeps back the last character to mark it
    for (int c; (c = read_quoted_char(delimiter)) != -1;) {
        if (held >= 0)
            emit_text_byte(held);
        held = c & 0x7F;
    }
    if (held >= 0)
        emit_text_byte(held | 0x80);
}

// The bytes of a text taken from the line's form: emitted in runs, as they were one by one (a
// byte lands where emit_abs would put it, record by record).
void replay_text(FormReader &form) {
    while (form.peek() == FORM_BYTES) {
        form.byte();
        const std::size_t count = form.byte();
        emit_bytes(form.at, count);
        form.at += count;
    }
}

void org_directive() {
    if (as.current_area->flags & AREA_ABS_BIT) {
        flush_pending();
        location() = eval_absolute();
        as.list_value = location();
    } else {
        raise_error('o', {.about = ErrorAbout::org_in_relocatable_area});
    }
    flush_pending();
    as.list_mode = LIST_ADDRESS;
}

void block_directive(const Mnemonic &m) {
    Expr e;
    eval_expr(e, 0);
    reserve_record_room(1000, 1000);
    location() = static_cast<std::int32_t>(static_cast<std::uint32_t>(location()) +
                                           m.value * static_cast<std::uint32_t>(e.value));
    as.list_mode = LIST_BLOCK;
}

void even_directive(const Mnemonic &m) {
    flush_pending();
    if (m.value == ALIGN_EVEN)
        location() = wrap32(static_cast<std::int64_t>(location()) + 1) & ~1;
    else
        location() |= 1;
    as.list_value = location();
    as.list_mode = LIST_ADDRESS;
}

void error_directive() {
    if (more_operands()) {
        Expr e;
        eval_expr(e, 0);
        if (e.value != 0)
            raise_error('e');
    }
    as.list_mode = LIST_SOURCE;
}

void end_directive() {
    if (!more_operands())
        return;
    Expr e;
    eval_expr(e, 0);
    Symbol *s = lookup_or_create(".__.END.");
    if (s->type == SYM_DEFINED && !(s->flags & SYM_ASSIGNED))
        raise_error('m');
    s->type = SYM_DEFINED;
    s->area = e.area;
    s->value = e.value;
    s->flags |= SYM_ASSIGNED;
    as.list_value = e.value;
    as.list_mode = LIST_VALUE;
}

// The optional argument of .list, .nlist and .page: false when absent.
bool listing_argument() {
    if (!more_operands())
        return false;
    return eval_absolute() != 0;
}

void list_directive(const Mnemonic &m) {
    bool argument = listing_argument();
    as.list_mode = LIST_NONE;
    if (!argument && as.skip_depth != 0)
        return;
    if (m.value == LISTING_ON) {
        if (as.nlist_depth > 0)
            --as.nlist_depth;
    } else {
        ++as.nlist_depth;
    }
}

void page_directive() {
    bool argument = listing_argument();
    as.list_mode = LIST_NONE;
    if (!argument && as.nlist_depth != 0)
        return;
    as.page_line = 60;
}

// The -j/-y line symbol of an instruction's line, made in pass 1.
void add_instruction_line_symbols() {
    // An expansion's instructions all stand on the line of its call: the first instruction made
    // there gives that line's symbol.
    if (as.pass_index == 1 && as.include_depth < 0 && !(as.line_expanded && as.line_symbol_done)) {
        if (as.opt_noice)
            add_line_symbol(NOICE_LINE_FORMAT);
        if (as.opt_sdcc)
            add_line_symbol(SDCC_LINE_FORMAT);
        as.line_symbol_done = true;
    }
}

// An instruction, read from the line or taken from its form.
[[gnu::always_inline]] inline void machine_statement_from(const Mnemonic &m, FormReader *form) {
    as.line_memo.probe.kind = MEMO_MACHINE; // the encoder says whether its size is the text's
    assemble_machine(m, form);
    add_instruction_line_symbols();
}

[[gnu::always_inline]] inline void machine_statement(const Mnemonic &m) {
    machine_statement_from(m, nullptr);
}

// What the line memo learns of a data list or a text: its size is its text's.
inline void note_data_sized_by_text() {
    as.line_memo.probe.kind = MEMO_DATA;
    as.line_memo.probe.size_from_text = true;
}

// Pass 1, a line whose statement pass 0 measured (line_memo): the statement only moves the
// location as it did then, and an instruction still gets its line symbol.
void skip_measured_statement() {
    const std::uint8_t entry = as.line_memo.skip;
    ++as.line_memo.lines_skipped;
    location() = wrap32(static_cast<std::int64_t>(location()) + (entry & MEMO_DELTA_MAX));
    as.current_area->flags |= AREA_USED;
    if (entry & MEMO_ENTRY_MACHINE)
        add_instruction_line_symbols();
}

// .narg sym: the number of arguments of the innermost macro call, as sym = n would assign it.
void narg_directive() {
    std::string name;
    read_name(name);
    int count = 0;
    if (!innermost_call_argument_count(count)) {
        as.list_mode = LIST_SOURCE;
        raise_error('o');
        return;
    }
    Expr e;
    e.value = count;
    store_assignment(name, ASSIGN_PLAIN, e);
}

// .nchr sym, text: the number of characters of the text.
void nchr_directive() {
    std::string name;
    read_name(name);
    if (skip_blanks() != ',')
        raise_q();
    Expr e;
    e.value = static_cast<std::int32_t>(read_text_operand().size());
    store_assignment(name, ASSIGN_PLAIN, e);
}

void macro_statement(const Mnemonic &m) {
    switch (m.value) {
    case MACRO_NARG: narg_directive(); break;
    case MACRO_NCHR: nchr_directive(); break;
    default: macro_directive(m); break;
    }
}

[[gnu::always_inline]] inline void data_statement(const Mnemonic &m) {
    note_data_sized_by_text();
    data_directive(m);
}

// Runs a directive of the core or hands the statement to the encoder. Inlined in both callers.
[[gnu::always_inline]] inline void run_operation(const Mnemonic &m) {
    switch (m.kind) {
    case DIR_TITLE:
        title_directive(m);
        as.list_mode = LIST_SOURCE;
        break;
    case DIR_MODULE:
        module_directive();
        as.list_mode = LIST_SOURCE;
        break;
    case DIR_INCLUDE: include_directive(); break;
    case DIR_AREA:
        area_directive();
        as.list_mode = LIST_SOURCE;
        break;
    case DIR_BANK:
        bank_directive();
        as.list_mode = LIST_SOURCE;
        break;
    case DIR_ORG: org_directive(); break;
    case DIR_RADIX:
        radix_directive();
        as.list_mode = LIST_SOURCE;
        break;
    case DIR_GLOBL:
        globl_directive(SYM_GLOBAL);
        as.list_mode = LIST_SOURCE;
        break;
    case DIR_LOCAL:
        globl_directive(SYM_LOCAL);
        as.list_mode = LIST_SOURCE;
        break;
    case DIR_EQU: equ_directive(m); break;
    case DIR_DATA: data_statement(m); break;
    case DIR_BLOCK: block_directive(m); break;
    case DIR_ASCII:
        note_data_sized_by_text();
        ascii_directive(m);
        break;
    case DIR_DEFINE:
        define_directive(m);
        as.list_mode = LIST_SOURCE;
        break;
    case DIR_EVEN: even_directive(m); break;
    case DIR_MSG:
        msg_directive();
        as.list_mode = LIST_SOURCE;
        break;
    case DIR_ERROR: error_directive(); break;
    case DIR_END: end_directive(); break;
    case DIR_MACRO: macro_statement(m); break;
    default: machine_statement(m); break;
    }
}

// Runs a statement and notes, for the line memo, how far it moved the location (pass 0).
template <void (*RUN)(const Mnemonic &)> void measured(const Mnemonic &m) {
    LineProbe &probe = as.line_memo.probe;
    probe.kind = MEMO_NONE;
    probe.size_from_text = false;
    const Area *area = as.current_area;
    const std::int32_t before = location();
    RUN(m);
    if (as.pass_index != 0)
        return;
    if (as.current_area != area)
        probe.faults |= PROBE_AREA_CHANGED;
    probe.delta = wrap32(static_cast<std::int64_t>(location()) - before);
}

// One call of run_operation, so that it stays inlined here.
void run_measured(const Mnemonic &m) { measured<run_operation>(m); }

// Returns false when the line is finished.
bool operation(std::string_view name) {
    const Mnemonic *m = find_mnemonic(name);
    if (!m) {
        if (as.skip_depth != 0)
            return false;
        // A macro call takes the rest of the statement as its arguments.
        if (const Macro *macro = find_macro(name)) {
            call_macro(*macro);
            return false;
        }
        if (form_recording())
            form_spoil();
        std::size_t saved = as.line_pos;
        NameText second;
        read_name(second);
        const Mnemonic *equ = find_mnemonic(second.view());
        if (equ && equ->kind == DIR_EQU) {
            assign_symbol(name, static_cast<int>(equ->value));
            return true;
        }
        as.line_pos = saved;
        as.list_mode = LIST_CODE;
        raise_error('o', {.about = ErrorAbout::unknown_mnemonic, .name = name});
        return false;
    }
    as.list_mode = as.skip_depth != 0 ? LIST_SOURCE : LIST_CODE;
    switch (m->kind) {
    case DIR_COND:
    case DIR_LIST:
    case DIR_PAGE:
        if (form_recording())
            form_spoil();
        if (m->kind == DIR_COND)
            conditional_directive(*m);
        else if (m->kind == DIR_LIST)
            list_directive(*m);
        else
            page_directive();
        return false;
    default: break;
    }
    if (as.skip_depth != 0)
        return false;
    if (form_recording())
        form_begin_statement(*m, as.line_pos);
    run_measured(*m);
    return true;
}

// One statement starting with c; returns false when the line is finished.
bool statement(int c) {
    if (class_of(c) & CC_DIGIT) {
        if (as.skip_depth != 0)
            return false;
        ++as.line_memo.probe.labels;
        temp_label_statement(c);
        return true;
    }
    if (!(class_of(c) & CC_LETTER)) {
        if (as.skip_depth != 0)
            return false;
        raise_q();
    }
    NameText name;
    read_name(name, c);
    c = skip_blanks();
    if (c == ':') {
        if (as.skip_depth != 0)
            return false;
        ++as.line_memo.probe.labels;
        c = get_char();
        bool global = c == ':';
        if (!global)
            unget_char(c);
        Symbol *label = lookup_or_create(name.view());
        define_label(label, global);
        if (form_recording())
            form_note_label(label, global);
        as.list_mode = LIST_ADDRESS;
        return true;
    }
    ++as.line_memo.probe.statements;
    if (c == '=') {
        if (as.skip_depth != 0)
            return false;
        if (form_recording())
            form_spoil();
        c = get_char();
        int kind = c == '=' ? ASSIGN_GLOBAL : c == ':' ? ASSIGN_LOCAL : ASSIGN_PLAIN;
        if (kind == ASSIGN_PLAIN)
            unget_char(c);
        assign_symbol(name.view(), kind);
        return true;
    }
    unget_char(c);
    if (as.line_memo.skip != 0) {
        skip_measured_statement();
        return false;
    }
    return operation(name.view());
}

// The first statement of a line expanded from a body line that starts with a known machine
// mnemonic or data directive, as statement() and operation() would take it, without reading
// and looking up the name again; false when the line is finished. Any other line is read from
// its start as usual: a name followed by ':' or '=' is a label or an assignment after all, and
// another directive is left to the one call of run_operation. Kept out of assemble_line, which
// then costs the lines of files no more.
[[gnu::noinline]] bool known_statement(const BodyLine &line) {
    const Mnemonic &m = *line.mnemonic;
    as.line_pos = line.name_end;
    const int c = skip_blanks();
    // The statements' own kinds go up to DIR_MACRO; every kind above is the encoder's. A
    // statement the line memo skips is left to the usual way too.
    if (c == ':' || c == '=' || (m.kind <= DIR_MACRO && m.kind != DIR_DATA) ||
        as.line_memo.skip != 0) {
        as.line_pos = 0;
        return true;
    }
    if (as.line_memo.probe.kind != MEMO_NONE)
        as.line_memo.probe.faults |= PROBE_TRAILING;
    ++as.line_memo.probe.statements;
    unget_char(c);
    as.list_mode = as.skip_depth != 0 ? LIST_SOURCE : LIST_CODE;
    if (as.skip_depth != 0)
        return false;
    if (form_recording())
        form_begin_statement(m, as.line_pos);
    if (m.kind == DIR_DATA)
        measured<data_statement>(m);
    else
        measured<machine_statement>(m);
    return true;
}

// Passes 1 and 2, a macro call replayed from its form: its expansion is left to
// handle_deferred_expansion, after the call line, when the forms stand for every line of it
// (forms_known_expansion), no expansion is open and no .define may change its lines; false when
// it is to be opened as usual. Its lines then need neither the expansion, which reports name
// from each line's origin, nor the call's arguments, which only join lines the forms do not
// stand for, and the lines a listing shows, each of which must then fit the line unchecked. A
// call with more arguments than parameters is opened as usual, for its error. Kept out of
// replay_line.
[[gnu::noinline]] bool defer_known_call(const FormReader &form) {
    const Macro &m = *as.macro_of_definition[form.at[0]];
    if (form.at[1] > m.params.size() || as.expansion_depth != 0 || as.active_defines != 0)
        return false;
    const std::size_t count = m.body.size();
    if (as.expanded_lines + count >= expanded_lines_limit)
        return false;
    if (as.forms.list_stepped && !call_lines_fit(m, form.at + 1))
        return false;
    const std::uint64_t site = memo_call_site(m);
    if (site == 0)
        return false;
    const std::uint8_t *entry = forms_known_expansion(site, count);
    if (!entry)
        return false;
    as.forms.deferred = DeferredExpansion{&m, site, entry, form.at + 1};
    as.list_mode = LIST_CODE;
    return true;
}

// The labels a form begins with, defined as the line read defines them; returns how many. Inlined
// in both callers, as the labels read are.
[[gnu::always_inline]] inline int replay_labels(FormReader &form) {
    int count = 0;
    for (;; ++count) {
        const std::uint8_t op = form.peek();
        if (!is_form_label(op))
            return count;
        form.byte();
        if (op >= FORM_TEMP_LABEL16)
            define_temp_label(static_cast<std::int32_t>(form.sized(op, FORM_TEMP_LABEL16)));
        else if (op >= FORM_GLOBAL_LABEL16)
            define_label(as.symbol_by_ordinal[form.sized(op, FORM_GLOBAL_LABEL16)], true);
        else
            define_label(as.symbol_by_ordinal[form.sized(op, FORM_LABEL16)], false);
        as.list_mode = LIST_ADDRESS;
    }
}

// The statement of a line replay_measured_line takes from its form, run by measured() as the
// statement read is run, with what its reading notes for the line memo.
FormReader *measured_form = nullptr;

void replay_data_statement(const Mnemonic &m) {
    note_data_sized_by_text();
    replay_data(m, *measured_form);
}

void replay_text_statement(const Mnemonic &) {
    note_data_sized_by_text();
    replay_text(*measured_form);
}

void replay_machine_statement(const Mnemonic &m) { machine_statement_from(m, measured_form); }

} // namespace

void assign_symbol(std::string_view name, int kind) {
    Expr e;
    eval_expr(e, 0);
    store_assignment(name, kind, e);
}

void store_assignment(std::string_view name, int kind, const Expr &e) {
    Symbol *s = lookup_or_create(name);
    if (s == as.dot) {
        flush_pending();
        if (e.external || e.area != as.current_area)
            raise_error('.');
        location() = e.value;
    } else {
        if (kind == ASSIGN_GLOBAL)
            set_scope_flag(s, SYM_GLOBAL);
        else if (kind == ASSIGN_LOCAL)
            set_scope_flag(s, SYM_LOCAL);
        if (e.external)
            raise_r();
        else
            s->area = e.area;
        s->flags |= SYM_ASSIGNED;
        s->type = SYM_DEFINED;
        s->value = e.value;
    }
    as.list_value = e.value;
    as.list_mode = LIST_VALUE;
}

void assemble_measured_line() {
    as.list_value = location();
    skip_measured_statement();
}

namespace {

// The statements of the line from the read position on. Its one call of statement() keeps
// statement, operation and the statement's run inlined here.
[[gnu::noinline]] void assemble_rest_of_line() {
    int c;
    // A comment ends the line's statements, and so may a statement: the rest is not read.
    while ((c = skip_blanks()) != 0) {
        if (c == ';')
            return;
        if (as.line_memo.probe.kind != MEMO_NONE)
            as.line_memo.probe.faults |= PROBE_TRAILING;
        if (!statement(c))
            return;
    }
    // The statements read on to the end of a line the reader cut short (of text, not blanks or
    // a comment): the cut went through them.
    if (as.line_rest == LINE_REST_TEXT && as.line_buffer[as.line_pos] == '\0')
        raise_q();
}

// A replayed statement that reads its own operands, and what follows it on the line. Passes 1
// and 2 measure nothing.
void read_on_from_here(const Mnemonic &m, std::size_t operands) {
    as.line_pos = operands;
    run_operation(m);
    assemble_rest_of_line();
}

} // namespace

void assemble_line() {
    as.list_value = location();
    as.list_mode = LIST_SOURCE;
    // An expanded line's text is its body line's unless a .define may have changed it.
    if (as.known_line_serial == as.lines_read && as.known_line->mnemonic &&
        as.active_defines == 0 && !known_statement(*as.known_line))
        return;
    assemble_rest_of_line();
}

void replay_line(FormReader &form) {
    ++as.forms.lines_replayed;
    as.list_value = location();
    as.list_mode = LIST_SOURCE;
    replay_labels(form);
    const std::uint8_t op = form.byte();
    if (op == FORM_END) // labels only
        return;
    if (op == FORM_CALL) [[unlikely]] {
        if (!defer_known_call(form))
            replay_call(form);
        return;
    }
    if (as.line_memo.skip != 0) {
        skip_measured_statement();
        return;
    }
    const Mnemonic &m = *as.mnemonic_by_index[form.u16()];
    as.list_mode = LIST_CODE;
    switch (op) {
    case FORM_DATA: replay_data(m, form); break;
    case FORM_TEXT: replay_text(form); break;
    case FORM_MACHINE:
        assemble_machine(m, &form);
        add_instruction_line_symbols();
        break;
    default: // FORM_STATEMENT
        read_on_from_here(m, form.byte());
        break;
    }
}

void replay_measured_line(FormReader &form) {
    LineProbe &probe = as.line_memo.probe;
    as.list_value = location();
    as.list_mode = LIST_SOURCE;
    probe.labels = static_cast<std::uint8_t>(probe.labels + replay_labels(form));
    const std::uint8_t op = form.byte();
    if (op == FORM_END) // labels only
        return;
    ++probe.statements;
    const Mnemonic &m = *as.mnemonic_by_index[form.u16()];
    as.list_mode = LIST_CODE;
    measured_form = &form;
    switch (op) {
    case FORM_DATA: measured<replay_data_statement>(m); break;
    case FORM_TEXT: measured<replay_text_statement>(m); break;
    default: measured<replay_machine_statement>(m); break; // FORM_MACHINE
    }
}
