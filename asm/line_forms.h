// Line forms: what pass 0 read of a line, kept so that the passes after it, meeting the very same
// line again, take the line from there instead of reading its text anew. A form holds the
// line's labels (the symbols, not their names), its statement's mnemonic, and for a data list,
// a text directive or an instruction the terms and operators of each expression in the order
// they were evaluated, with what the operand syntax decided (the bytes of a text); for a macro
// call, the macro and the arguments read; for any other statement, where its operands begin, so
// that the usual reading goes on there. Everything that depends on values (symbols, the
// location, sizes, errors) is worked out again when the form is replayed, by the same code in the
// same order: only the reading is left out.
//
// A line is known again as the line memo knows it (line_memo.h): by its place among the lines of
// the pass and where its text lies, with its text untouched by .define. Its form also holds the
// default radix its numbers were read in. Lines whose reading raised an error other than those
// of forward references, or took a way a form cannot hold, get no form. The line memo's entries
// are kept beside the forms, one store for both.
//
// Pass 0 writes a form straight into the store while the line is read, and keeps it or drops it
// when the line is done; the later passes follow the runs of lines along as they read them. A
// line whose form stands for it, or that pass 1 skips, is not even read there: the reader steps
// over its bytes, and the final pass lists it from where it lies in the block read.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "asm_state.h"

bool line_text_unchanged_by_defines(); // line_memo.h

// The operations of a form, each one byte followed by its operands. Values that usually fit in
// 16 bits come in a 16-bit and a 32-bit operation (the latter the next number). Binary operators
// are their own character ('+', '-', '*', '/', '%', '&', '|', '^', '<' and '>' for the shifts).
// A form begins with the default radix its numbers were read in (0: none was; FORM_ALONE added
// when nothing but the form is needed for its line) and the bytes its line takes in its file,
// and ends with FORM_END.
enum : std::uint8_t {
    FORM_END = 0,
    // Terms and unary operators of expressions.
    FORM_NUMBER8 = 1,       // a value of 0 to 255 read from the text, one byte
    FORM_NUMBER16,          // 0 to 65535, two bytes
    FORM_NUMBER16_NEGATIVE, // -32768 to -1, its low two bytes
    FORM_NUMBER32,          // any other value, four bytes
    FORM_SYMBOL16,          // the symbol's ordinal
    FORM_SYMBOL32,          //
    FORM_TEMP16,            // a temporary label's number
    FORM_TEMP32,            //
    FORM_NEGATE,            // unary - and ~
    FORM_COMPLEMENT,        //
    FORM_LOW_BYTE,          // unary < and >
    FORM_HIGH_BYTE,         //
    FORM_TERM_LAST = FORM_TEMP32,
    FORM_EXPRESSION_LAST = FORM_HIGH_BYTE,
    // The line.
    FORM_LABEL16,        // the symbol's ordinal
    FORM_LABEL32,        //
    FORM_GLOBAL_LABEL16, // the same for name::
    FORM_GLOBAL_LABEL32, //
    FORM_TEMP_LABEL16,   // the number
    FORM_TEMP_LABEL32,   //
    FORM_STATEMENT,      // mnemonic index (two bytes) and the read position of its operands
    FORM_DATA,           // mnemonic index, then each item's expression and FORM_ITEM
    FORM_MACHINE,        // mnemonic index, then what the instruction's kind reads
    FORM_ITEM,
    FORM_OPERAND, // after the operand's expression (if any): its mode and postbyte (two bytes)
    FORM_SPAN,    // after a branch target's expression: its first and last read position
    FORM_BYTE,    // a register list or pair, as encoded
    FORM_TEXT,    // mnemonic index, then the bytes of the text in FORM_BYTES runs
    FORM_BYTES,   // a count (1 to 255) and as many bytes
    // A macro call: the line memo's number of the macro's .macro line, the number of arguments,
    // the length of their text and the text, then each argument's start in it and length.
    FORM_CALL,
};

inline bool is_form_term(std::uint8_t op) {
    return static_cast<std::uint8_t>(op - FORM_NUMBER8) <= FORM_TERM_LAST - FORM_NUMBER8;
}
inline bool is_form_label(std::uint8_t op) {
    return static_cast<std::uint8_t>(op - FORM_LABEL16) <= FORM_TEMP_LABEL32 - FORM_LABEL16;
}
inline bool is_expression_op(std::uint8_t op) {
    return static_cast<std::uint8_t>(op - FORM_NUMBER8) <= FORM_EXPRESSION_LAST - FORM_NUMBER8 ||
           op >= ' ';
}

inline std::uint32_t form_read16(const std::uint8_t *p) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline std::uint32_t form_read32(const std::uint8_t *p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Reads a form, up to its FORM_END. A form is the assembler's own writing, read back the way it
// was written: its operations are where they were put.
struct FormReader {
    const std::uint8_t *at = nullptr;

    std::uint8_t peek() const { return *at; }
    std::uint8_t byte() { return *at++; }
    std::uint32_t u16() {
        const std::uint32_t v = form_read16(at);
        at += 2;
        return v;
    }
    std::uint32_t u32() {
        const std::uint32_t v = form_read32(at);
        at += 4;
        return v;
    }
    // The value of an operation with a 16-bit and a 32-bit form, `op` being the one read.
    std::uint32_t sized(std::uint8_t op, std::uint8_t op16) {
        const std::uint32_t v = op == op16 ? form_read16(at) : form_read32(at);
        at += op == op16 ? 2 : 4;
        return v;
    }
};

// --- pass 0: writing a line's form down while it is read ------------------------------------

// Whether the line's labels and statement are written down, and the terms and operators of its
// expressions (only while a statement whose operands a form holds is read).
inline bool form_recording() { return as.forms.recorder.on; }
inline bool form_recording_terms() { return as.forms.recorder.terms; }
void form_spoil();

// While a line is watched to learn its template (as.forms.watching, line_templates.h): where
// each operation written lies in the form (its offset from the entry) and the read position when
// it was written, which for a term is where its text ends.
struct WatchedOperation {
    std::uint16_t offset = 0;
    std::uint16_t end = 0;
};
struct WatchedOperations {
    bool overflow = false; // more operations than are kept
    std::size_t count = 0;
    std::array<WatchedOperation, 128> at;
};
void form_watch_begin();
const WatchedOperations &form_watched_operations();

// Room for one more operation (a form's operations take at most six bytes); none when the form
// would grow too long, which then is dropped. A watched line takes the other way for each
// operation, which notes it.
std::uint8_t *form_room_past_limit();
inline std::uint8_t *form_room() {
    FormRecorder &r = as.forms.recorder;
    if (r.out <= r.limit)
        return r.out;
    return form_room_past_limit();
}

inline void form_put(std::uint8_t op) {
    if (std::uint8_t *p = form_room()) {
        *p = op;
        as.forms.recorder.out = p + 1;
    }
}

// An operation with a 16-bit and a 32-bit form.
inline void form_put_sized(std::uint8_t op16, std::uint32_t value) {
    std::uint8_t *p = form_room();
    if (!p)
        return;
    if (value <= 0xFFFF) {
        p[0] = op16;
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(p + 1, &v, sizeof v);
        as.forms.recorder.out = p + 3;
    } else {
        p[0] = static_cast<std::uint8_t>(op16 + 1);
        std::memcpy(p + 1, &value, sizeof value);
        as.forms.recorder.out = p + 5;
    }
}

inline void form_put_number(std::int32_t value) {
    std::uint8_t *p = form_room();
    if (!p)
        return;
    const auto v = static_cast<std::uint32_t>(value);
    std::uint8_t *next;
    if (v <= 0xFF) {
        p[0] = FORM_NUMBER8;
        p[1] = static_cast<std::uint8_t>(v);
        next = p + 2;
    } else if (v <= 0xFFFF || v >= 0xFFFF8000u) {
        p[0] = v <= 0xFFFF ? FORM_NUMBER16 : FORM_NUMBER16_NEGATIVE;
        const auto low = static_cast<std::uint16_t>(v);
        std::memcpy(p + 1, &low, sizeof low);
        next = p + 3;
    } else {
        p[0] = FORM_NUMBER32;
        std::memcpy(p + 1, &v, sizeof v);
        next = p + 5;
    }
    as.forms.recorder.out = next;
}

// A report names a symbol as this line writes it: the symbol's own name only when case counts.
// Without the words of --diagnostics=gnu no report names it.
inline void form_put_symbol(const Symbol *s) {
    if (as.opt_fold_case && as.diagnostics_gnu)
        form_spoil();
    else
        form_put_sized(FORM_SYMBOL16, s->ordinal);
}

inline void form_put_temp(std::int32_t number) {
    form_put_sized(FORM_TEMP16, static_cast<std::uint32_t>(number));
}

// A unary operator (FORM_NEGATE ... FORM_HIGH_BYTE) or a binary one (its character).
inline void form_put_operator(std::uint8_t op) { form_put(op); }

// The end of an expression that is one item of a data list.
inline void form_put_item() { form_put(FORM_ITEM); }

inline void form_note_default_radix() {
    as.forms.recorder.radix = static_cast<std::uint8_t>(as.default_radix);
}

void form_note_label(const Symbol *s, bool global);
void form_note_temp_label(std::int32_t number);
// The statement `m`, whose operands begin at `rest`: a data list or an instruction is written
// down as it is read from here on; any other statement by where its reading goes on.
void form_begin_statement(const Mnemonic &m, std::size_t rest);
// Bytes of a text directive (.ascii and its kin), as it emits them.
void form_put_bytes(const std::uint8_t *bytes, std::size_t count);
// What an instruction's operand syntax decided, after its expression.
void form_note_operand(std::uint8_t mode, std::uint16_t postbyte);
void form_note_span(std::size_t start, std::size_t end);
void form_note_byte(int byte);
// A call of `m` with the arguments read (spans in the line).
void form_note_call(const Macro &m, const std::vector<ArgSpan> &args);

// --- every pass -----------------------------------------------------------------------------

// Passes 1 and 2: whether the form from `op` on, a macro call's, may stand for its line: the
// macro's .macro line has defined the macro of its call again (the text of the call names it,
// and a name has one macro).
bool known_call(const std::uint8_t *op);

void forms_start_pass();
// Once a line is read: pass 0 starts its form (and follows it for the line memo); the later
// passes find the form pass 0 kept of the line there, if any, and pass 1 its line memo entry.
void forms_begin_recording();
void forms_find_line();
// The same for a line known to lie where the next entry's line must.
void forms_take_line();
// After the current line, whose entry ends at `after`: the entry of the next line to come.
void forms_expect_after(const std::uint8_t *after);
// What the current line takes from the short entry whose payload is at `payload`: its form,
// and its line memo entry when `skips` (pass 1 takes them, in the area they were learnt in).
inline void forms_take_entry(const std::uint8_t *payload, bool skips) {
    as.forms.form = as.forms.take_forms && payload[3] != FORM_END ? payload + 1 : nullptr;
    as.line_memo.skip = skips ? payload[0] : 0;
}
inline bool forms_take_skips() {
    return as.forms.take_memo && as.forms.next_area == as.current_area->number;
}
// forms_take_line for a line stepped over, whose entry forms_text_free_line found short.
inline void forms_take_stepped_line() {
    LineForms &f = as.forms;
    LineMemo &m = as.line_memo;
    const std::uint8_t *payload = f.next_entry + 1;
    f.form = f.take_forms && payload[3] != FORM_END ? payload + 1 : nullptr;
    m.skip = f.take_memo && f.next_area == as.current_area->number ? payload[0] : 0;
    forms_expect_after(payload + f.next_entry[0]);
}
// Pass 0, after a line is handled: its form and its line memo entry are kept or dropped.
void forms_end_line(bool assembled);
// Passes 1 and 2: whether the entry of a short form, of the line the forms expect next, stands
// for the line's text (see forms_text_free_line, which checks the rest).
inline bool forms_entry_text_free(const std::uint8_t *entry) {
    const LineForms &f = as.forms;
    // The form stands for the text, or pass 1 skips the statement and the line has no label.
    const std::uint8_t radix = entry[2] & static_cast<std::uint8_t>(~FORM_ALONE);
    if (f.forms_alone && (entry[2] & FORM_ALONE) && entry[4] != FORM_END &&
        (radix == 0 || radix == as.default_radix))
        return true;
    if (f.memo_alone && (entry[1] & MEMO_ENTRY_NO_LABEL) && f.next_area == as.current_area->number)
        return true;
    return f.forms_alone && (entry[2] & FORM_CALLS) && known_call(entry + 4);
}
// An entry that never stands for its line: a long one, or one that knows nothing of its line
// or not the bytes it takes.
inline bool forms_entry_never_stepped(const std::uint8_t *entry) {
    return static_cast<std::uint8_t>(entry[0] - 1) >= FORM_LONG_LENGTH - 1 || entry[3] == 0;
}
// Both tests, for a line of an expansion whose state forms_text_free_line checks is known to
// hold.
inline bool forms_entry_steppable(const std::uint8_t *entry) {
    return !forms_entry_never_stepped(entry) && forms_entry_text_free(entry);
}
// Passes 1 and 2, before the next line is read: the bytes the line takes in its file when it is
// a line known again whose text nothing needs, its form standing for it wherever the text
// would be read; 0 when its text is to be read. The line must then also lie at next_place.
// Nothing reads a line's text in these passes but its statements and the listing (the words of
// --diagnostics=gnu and the bodies of definitions would), and its statements are the form's as
// long as no .define, conditional or expansion takes a hand. The listing takes a file line's text
// from where it lies in the block read.
inline std::size_t forms_text_free_line() {
    const LineForms &f = as.forms;
    if (as.lines_read != f.next_place.line)
        return 0;
    // The entry: its length, then its line memo entry, radix and bytes.
    const std::uint8_t *entry = f.next_entry;
    // forms_entry_never_stepped, written out: through the call GCC lays out this path, taken by
    // every line of a file, with more instructions.
    if (static_cast<std::uint8_t>(entry[0] - 1) >= FORM_LONG_LENGTH - 1 || entry[3] == 0)
        return 0;
    if (as.recording.active || as.active_defines != 0 || as.skip_depth != 0)
        return 0;
    return forms_entry_text_free(entry) ? entry[3] : 0;
}

// Passes 1 and 2, at a macro call replayed from its form, before its expansion is opened: the
// entry of the first of the `count` lines of the expansion at `site`, when the forms expect that
// expansion next, whole in one run, and each line's entry stands for the line
// (forms_entry_steppable) without being a call; null otherwise. The entries of such a run
// follow one another (forms_entry_after); once its lines are counted, forms_expansion_done.
const std::uint8_t *forms_known_expansion(std::uint64_t site, std::size_t count);
inline const std::uint8_t *forms_entry_after(const std::uint8_t *entry) {
    const std::uint8_t *at = entry + 1 + entry[0];
    if (*at == FORM_CHUNK_NEXT)
        std::memcpy(&at, at + 1, sizeof at);
    return at;
}
void forms_expansion_done();

// Passes 1 and 2, once .define substitution is done: the form the current line may be replayed
// from, false when it has none or it cannot stand for the line as it reads now.
inline bool line_form(FormReader &reader) {
    const std::uint8_t *form = as.forms.form;
    if (!form || as.skip_depth != 0 || as.line_memo.line_file == 0 ||
        (as.active_defines != 0 && !line_text_unchanged_by_defines()))
        return false;
    const std::uint8_t radix = form[0] & static_cast<std::uint8_t>(~FORM_ALONE);
    if (radix != 0 && radix != as.default_radix && !(radix == FORM_CALLS && known_call(form + 2)))
        return false;
    reader.at = form + 2;
    return true;
}
// Lets go of every form (at the end of the last pass).
void forms_release();
