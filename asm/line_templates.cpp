#include "line_templates.h"

#include <array>
#include <cstring>
#include <string_view>

#include "char_class.h"
#include "expr.h"
#include "line_forms.h"
#include "line_memo.h"
#include "m6809/operand_syntax.h"
#include "tables.h"

namespace {

// The line watched: its expansion's depth (1: the outermost) and its body line.
struct TemplateWatch {
    std::size_t depth = 0;
    std::size_t line = 0;
};
TemplateWatch watch;

// A template's slots in order: the sum of the lengths of the arguments before each.
std::array<std::uint16_t, 130> slot_offsets;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }

// Decimal numbers of up to nine digits (no sum of them wraps), names of up to 32 characters.
std::uint8_t arg_class(const char *text, std::size_t length) {
    if (length == 0 || length > 32)
        return ARG_OTHER;
    const std::size_t first = text[0] == '-' ? 1 : 0;
    if (first < length && is_digit(text[first])) {
        if (length - first > 9)
            return ARG_OTHER;
        for (std::size_t i = first; i < length; ++i)
            if (!is_digit(text[i]))
                return ARG_OTHER;
        return first != 0 ? std::uint8_t{ARG_NEGATIVE_NUMBER} : std::uint8_t{ARG_NUMBER};
    }
    if (!is_name_start(text[0]))
        return ARG_OTHER;
    for (std::size_t i = 1; i < length; ++i)
        if (!is_name_char(text[i]))
            return ARG_OTHER;
    return names_a_register(text, length) ? ARG_OTHER : ARG_NAME;
}

// What a slot takes: a name, or a number with or without a minus. Where the digits of a number
// are read as a term, a minus before them is read as its negation at once (unary operators bind
// before every binary one, and nothing else reads a minus there), and the other way round.
std::uint8_t slot_kind(std::uint8_t arg_class) {
    return arg_class == ARG_NEGATIVE_NUMBER ? std::uint8_t{ARG_NUMBER} : arg_class;
}

// The value read_number gives decimal digits.
std::int32_t decimal_value(const char *digits, std::size_t count) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < count; ++i)
        n = n * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    return normalise(n);
}

[[gnu::noinline]] void classify_arguments(Expansion &e) {
    const std::size_t count = e.args.size();
    e.arg_terms.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const char *text = e.arg_text.data() + e.args[k].start;
        const std::size_t length = e.args[k].length;
        TemplateArgument &a = e.arg_terms[k];
        a.arg_class = arg_class(text, length);
        a.symbol = nullptr;
        if (a.arg_class == ARG_NUMBER)
            a.value = decimal_value(text, length);
        else if (a.arg_class == ARG_NEGATIVE_NUMBER)
            a.value = decimal_value(text + 1, length - 1);
    }
    e.arg_classes_known = true;
}

// `count` bytes moved in blocks of 16: both sides have room for the blocks' excess.
inline void move_blocks(std::uint8_t *to, const std::uint8_t *from, std::size_t count) {
    std::memcpy(to, from, 16);
    for (std::size_t i = 16; i < count; i += 16)
        std::memcpy(to + i, from + i, 16);
}

// The bytes of the operation at `op`, 0 for one a template does not take.
std::size_t op_length(const std::uint8_t *op) {
    switch (*op) {
    case FORM_NUMBER8: return 2;
    case FORM_NUMBER16:
    case FORM_NUMBER16_NEGATIVE:
    case FORM_SYMBOL16:
    case FORM_TEMP16:
    case FORM_LABEL16:
    case FORM_GLOBAL_LABEL16:
    case FORM_TEMP_LABEL16: return 3;
    case FORM_NUMBER32:
    case FORM_SYMBOL32:
    case FORM_TEMP32:
    case FORM_LABEL32:
    case FORM_GLOBAL_LABEL32:
    case FORM_TEMP_LABEL32: return 5;
    case FORM_NEGATE:
    case FORM_COMPLEMENT:
    case FORM_LOW_BYTE:
    case FORM_HIGH_BYTE:
    case FORM_ITEM: return 1;
    case FORM_DATA:
    case FORM_MACHINE:
    case FORM_TEXT:
    case FORM_SPAN: return 3;
    case FORM_OPERAND: return 4;
    case FORM_BYTE: return 2;
    case FORM_BYTES: return 2 + std::size_t{op[1]};
    default: return *op >= ' ' ? 1 : 0; // a binary operator; FORM_STATEMENT, FORM_CALL: none
    }
}

bool is_number_op(std::uint8_t op) { return op >= FORM_NUMBER8 && op <= FORM_NUMBER32; }
bool is_symbol_op(std::uint8_t op) { return op == FORM_SYMBOL16 || op == FORM_SYMBOL32; }

// Where an argument stands in the line read, and the term it was read as.
struct Occurrence {
    std::uint8_t param = 0;
    std::uint8_t arg_class = ARG_OTHER;
    std::uint16_t start = 0;
    std::uint16_t length = 0;
    std::size_t op = 0; // the term's offset among the form's operations
    std::size_t op_bytes = 0;
};

constexpr std::size_t SLOTS_MAX = 128; // a line of 255 characters has no more parameters

// The value of the number operation at `op`.
std::int32_t number_value(const std::uint8_t *op) {
    switch (op[0]) {
    case FORM_NUMBER8: return op[1];
    case FORM_NUMBER16: return static_cast<std::int32_t>(form_read16(op + 1));
    case FORM_NUMBER16_NEGATIVE:
        return static_cast<std::int32_t>(form_read16(op + 1) | 0xFFFF0000u);
    default: return static_cast<std::int32_t>(form_read32(op + 1));
    }
}

// The term read from exactly the argument's text (a negated number: its digits, then the
// negation at once, which the minus before them applied to them alone). No name character
// stands next to a parameter in its body line, and names and numbers are read as runs of them:
// a symbol named by the argument whose reading ended where the argument ends was read from it;
// so was a number of the argument's value, unless a radix mark or a quote stood before it
// (whose numbers end there too).
bool find_term(Occurrence &o, const std::uint8_t *ops, std::size_t count) {
    const WatchedOperations &w = form_watched_operations();
    const char *line = as.line_buffer.data();
    const auto name_char = [](char c) { return (class_of(c) & (CC_LETTER | CC_DIGIT)) != 0; };
    const std::size_t end = o.start + o.length;
    if (end >= LINE_BUFFER_SIZE || (o.start > 0 && name_char(line[o.start - 1])) ||
        name_char(line[end]))
        return false;
    const bool negative = o.arg_class == ARG_NEGATIVE_NUMBER;
    const char *text = line + o.start;
    if (o.arg_class != ARG_NAME) {
        const char before = o.start > 0 ? static_cast<char>(line[o.start - 1] & 0x7F) : ' ';
        const bool radix_mark = (before == '%' || before == '&' || before == '#') && o.start > 1 &&
                                (line[o.start - 2] & 0x7F) == '$';
        if (radix_mark || before == '\'' || before == '"')
            return false;
    }
    for (std::size_t i = 0; i < w.count; ++i) {
        const WatchedOperation &t = w.at[i];
        if (t.end != end || t.offset < 4)
            continue;
        o.op = t.offset - 4u;
        if (o.op >= count)
            return false;
        const std::uint8_t *op = ops + o.op;
        o.op_bytes = op_length(op);
        if (o.op_bytes == 0 || o.op + o.op_bytes > count)
            return false;
        if (o.arg_class == ARG_NAME) {
            if (!is_symbol_op(*op))
                continue;
            const std::uint32_t ordinal =
                *op == FORM_SYMBOL16 ? form_read16(op + 1) : form_read32(op + 1);
            return as.symbol_by_ordinal[ordinal] == find_symbol(std::string_view(text, o.length));
        }
        if (!is_number_op(*op))
            continue;
        if (number_value(op) != decimal_value(text + negative, o.length - negative))
            return false;
        if (negative) {
            if (o.op + o.op_bytes >= count || ops[o.op + o.op_bytes] != FORM_NEGATE)
                return false;
            ++o.op_bytes;
        }
        return true;
    }
    return false;
}

// A branch target's read position as the template keeps it; false when it lies inside an
// argument.
bool span_position(std::uint8_t position, const Occurrence *occ, std::size_t count,
                   std::uint8_t &base, std::uint8_t &slots) {
    std::size_t before = 0;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (occ[i].start + occ[i].length <= position) {
            ++before;
            taken += occ[i].length;
        } else if (occ[i].start < position) {
            return false;
        }
    }
    base = static_cast<std::uint8_t>(position - taken);
    slots = static_cast<std::uint8_t>(before);
    return true;
}

} // namespace

void watch_expanded_line(const Expansion &e, std::size_t depth, std::size_t line) {
    TemplateWatch &w = watch;
    LineForms &f = as.forms;
    f.watching = f.templates_enabled && f.enabled && e.memo_site != 0 && as.active_defines == 0 &&
                 !as.recording.active && as.skip_depth == 0;
    // What is learnt is learnt where expansions may end, after the line.
    if (f.watching)
        as.expansion_may_end = true;
    form_watch_begin();
    w.depth = depth;
    w.line = line;
}

void learn_line_template() {
    const TemplateWatch &w = watch;
    as.forms.watching = false;
    const FormRecorder &r = as.forms.recorder;
    // A line stored in a definition is not assembled, nor one that opens or ends a definition
    // (their forms are none).
    if (form_watched_operations().overflow || !r.entry || r.spoiled || r.call || r.reads_on ||
        r.out <= r.entry + 4 || as.skip_depth != 0 || as.recording.active ||
        as.active_defines != 0 || w.depth == 0 || w.depth > as.expansion_depth ||
        !line_errors_allow_learning())
        return;
    const Expansion &e = as.expansions[w.depth - 1];
    const Macro &m = *e.macro;
    if (w.line >= m.body.size())
        return;
    const BodyLine &line = m.body[w.line];
    const std::uint8_t *ops = r.entry + 4;
    const auto count = static_cast<std::size_t>(r.out - ops);

    // Where each argument stands in the line and the term it was read as, in the line's order,
    // which is the order of the form's terms.
    std::array<Occurrence, SLOTS_MAX> occ;
    std::size_t slots = 0;
    std::size_t position = 0;
    std::size_t argument_bytes = 0;
    bool number_slot = false;
    const BodyPiece *piece = m.pieces.data() + line.first_piece;
    for (std::int32_t n = line.piece_count; n > 0; --n, ++piece) {
        position += piece->length;
        if (piece->param < 0)
            continue;
        const auto k = static_cast<std::size_t>(piece->param);
        if (k >= e.args.size() || k > 0xFF || slots == SLOTS_MAX)
            return;
        const ArgSpan &a = e.args[k];
        Occurrence &o = occ[slots++];
        o.param = static_cast<std::uint8_t>(k);
        o.arg_class = arg_class(e.arg_text.data() + a.start, a.length);
        o.start = static_cast<std::uint16_t>(position);
        o.length = a.length;
        if (o.arg_class == ARG_OTHER || !find_term(o, ops, count))
            return;
        if (slots > 1 && o.op <= occ[slots - 2].op)
            return;
        number_slot |= o.arg_class != ARG_NAME;
        position += a.length;
        argument_bytes += a.length;
    }
    // A number in a slot is read in decimal when the template is used. A slot's term takes at
    // most six bytes, which the recorder has room for.
    if (position + 1 >= LINE_BUFFER_SIZE || (number_slot && r.radix != 10) ||
        count + 6 * slots + 16 > FORM_BYTES_MAX)
        return;

    if (m.templates.size() < m.body.size())
        m.templates.resize(m.body.size());
    LineTemplate &t = m.templates[w.line];
    t.ready = false;
    t.parts.clear();
    t.slots.clear();
    t.spans = false;
    std::size_t at = 0;
    std::size_t copy_from = 0;
    std::size_t next = 0;
    auto part_here = [&](std::uint8_t kind) -> TemplatePart & {
        TemplatePart &p = t.parts.emplace_back();
        p.kind = kind;
        p.copy_from = static_cast<std::uint16_t>(copy_from);
        p.copy_length = static_cast<std::uint16_t>(at - copy_from);
        return p;
    };
    while (at < count) {
        const std::size_t bytes = op_length(ops + at);
        if (bytes == 0 || at + bytes > count)
            return;
        if (next < slots && at == occ[next].op) {
            TemplatePart &p = part_here(PART_SLOT);
            p.param = occ[next].param;
            p.arg_class = slot_kind(occ[next].arg_class);
            t.slots.push_back(TemplateSlot{p.param, p.arg_class});
            at += occ[next].op_bytes;
            copy_from = at;
            ++next;
            continue;
        }
        if (next < slots && at > occ[next].op)
            return; // the term is not where an operation begins
        if (ops[at] == FORM_SPAN) {
            TemplatePart &p = part_here(PART_SPAN);
            t.spans = true;
            if (!span_position(ops[at + 1], occ.data(), slots, p.start_base, p.start_slots) ||
                !span_position(ops[at + 2], occ.data(), slots, p.end_base, p.end_slots))
                return;
            at += bytes;
            copy_from = at;
            continue;
        }
        at += bytes;
    }
    if (next != slots)
        return;
    part_here(PART_TAIL);
    t.ops.assign(ops, ops + count);
    t.ops.resize(count + 16);
    t.radix = r.radix;
    t.base_length = static_cast<std::uint16_t>(position - argument_bytes);
    t.ready = true;
}

const LineTemplate *next_line_template(Expansion &e) {
    LineForms &f = as.forms;
    if (!f.templates_enabled || !f.enabled || as.recording.active || as.active_defines != 0 ||
        as.skip_depth != 0)
        return nullptr;
    if (e.include_depth != as.include_depth || e.next_line >= e.line_count || e.memo_site == 0)
        return nullptr;
    const Macro &m = *e.macro;
    if (e.next_line >= m.templates.size())
        return nullptr;
    const LineTemplate &t = m.templates[e.next_line];
    if (!t.ready || (t.radix != 0 && t.radix != as.default_radix))
        return nullptr;
    if (!e.arg_classes_known)
        classify_arguments(e);
    for (const TemplateSlot &slot : t.slots)
        if (slot.param >= e.arg_terms.size() ||
            slot_kind(e.arg_terms[slot.param].arg_class) != slot.arg_class)
            return nullptr;
    // The exact length only when the line might not fit.
    if (!t.spans && t.base_length + t.slots.size() * static_cast<std::size_t>(e.longest_arg) + 1 <
                        LINE_BUFFER_SIZE)
        return &t;
    std::size_t sum = 0;
    slot_offsets[0] = 0;
    for (std::size_t k = 0; k < t.slots.size(); ++k) {
        sum += e.args[t.slots[k].param].length;
        slot_offsets[k + 1] = static_cast<std::uint16_t>(sum);
    }
    if (t.base_length + sum + 1 >= LINE_BUFFER_SIZE)
        return nullptr;
    return &t;
}

void write_templated_form(const LineTemplate &t, Expansion &e) {
    LineForms &f = as.forms;
    FormRecorder &r = f.recorder;
    // The template was learnt with room for the longest term in every slot (learn_line_template),
    // and the bytes moved past a part stay in the room a line's form has.
    for (const TemplatePart &p : t.parts) {
        move_blocks(r.out, t.ops.data() + p.copy_from, p.copy_length);
        r.out += p.copy_length;
        if (p.kind == PART_SLOT) {
            TemplateArgument &arg = e.arg_terms[p.param];
            if (arg.arg_class == ARG_NAME) {
                Symbol *&s = arg.symbol;
                if (!s) {
                    const ArgSpan &a = e.args[p.param];
                    s = lookup_or_create(std::string_view(e.arg_text.data() + a.start, a.length));
                }
                form_put_sized(FORM_SYMBOL16, s->ordinal);
            } else {
                form_put_number(arg.value);
                if (arg.arg_class == ARG_NEGATIVE_NUMBER)
                    form_put(FORM_NEGATE);
            }
        } else if (p.kind == PART_SPAN) {
            r.out[0] = FORM_SPAN;
            r.out[1] = static_cast<std::uint8_t>(p.start_base + slot_offsets[p.start_slots]);
            r.out[2] = static_cast<std::uint8_t>(p.end_base + slot_offsets[p.end_slots]);
            r.out += 3;
        }
    }
    *r.out = FORM_END;
    r.radix = t.radix;
    r.statement = true;
    r.on = false;
    r.terms = false;
    ++f.lines_templated;
}
