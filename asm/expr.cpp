#include "expr.h"

#include <array>
#include <cstdint>
#include <string>

#include "char_class.h"
#include "errors.h"
#include "lexer.h"
#include "line_forms.h"
#include "relocation.h"
#include "tables.h"

namespace {

// A higher number binds tighter, and '^' stands above '&', unlike in C: 6&3^1 is 6&2 = 2. Every
// priority is below 100, the limit the unary operators pass, so these take one term only: -2+3 is
// 1.
int operator_priority(int c) {
    switch (c) {
    case '*':
    case '/':
    case '%': return 10;
    case '+':
    case '-': return 7;
    case '<':
    case '>': return 5;
    case '^': return 4;
    case '&': return 3;
    case '|': return 1;
    default: return 0;
    }
}

bool same_base(const Expr &a, const Expr &b) {
    return a.external == b.external && a.area == b.area && a.symbol == b.symbol;
}

void drop_base(Expr &e) {
    e.external = 0;
    e.area = nullptr;
    e.symbol = nullptr;
}

// Inlined in both evaluators: most of a binary operator's cost is its call otherwise.
[[gnu::always_inline]] inline void combine(Expr &e, Expr &r, int op) {
    e.reloc_flags |= r.reloc_flags;
    std::uint32_t a = static_cast<std::uint32_t>(e.value) & 0xFFFF;
    std::uint32_t b = static_cast<std::uint32_t>(r.value) & 0xFFFF;
    std::uint32_t v = 0;
    switch (op) {
    case '+':
        if (!has_base(e)) {
            e.area = r.area;
            e.symbol = r.symbol;
        } else if (has_base(r)) {
            raise_r();
        }
        if (e.external && r.external)
            raise_r();
        else if (r.external)
            e.external = 1;
        v = a + b;
        break;
    case '-':
        if (has_base(r)) {
            if (same_base(e, r))
                drop_base(e);
            else
                raise_r();
        }
        if (r.external)
            raise_r();
        v = a - b;
        break;
    default:
        require_absolute(e);
        require_absolute(r);
        switch (op) {
        case '*': v = a * b; break;
        case '/':
        case '%':
            if (b == 0) {
                v = 0;
                raise_error('z', {.about = ErrorAbout::division_by_zero, .value = op});
            } else {
                v = op == '/' ? a / b : a % b;
            }
            break;
        case '&': v = a & b; break;
        case '^': v = a ^ b; break;
        case '|': v = a | b; break;
        // A shift by 32 or more leaves nothing of a 16-bit operand.
        case '<': v = b >= 32 ? 0 : a << b; break;
        case '>': v = b >= 32 ? 0 : a >> b; break;
        default: break;
        }
        break;
    }
    e.value = normalise(v);
}

// The value of symbol `s`; false when it has none, which the caller reports.
[[gnu::always_inline]] inline bool symbol_term(Expr &e, Symbol *s) {
    if (s->type != SYM_UNDEFINED) {
        e.mode = s->type;
        e.value = s->value;
        e.area = s == as.dot ? as.current_area : s->area;
    } else if (s->flags & SYM_GLOBAL) {
        // an external reference is a value like any other, relative to its symbol
        e.mode = 1;
        e.external = 1;
        e.symbol = s;
        e.area = nullptr;
        e.value = 0;
    } else {
        return false;
    }
    return true;
}

void read_symbol_term(Expr &e, int first) {
    NameText name;
    read_name(name, first);
    Symbol *s = lookup_or_create(name.view());
    if (form_recording_terms())
        form_put_symbol(s);
    if (!symbol_term(e, s))
        raise_error('u', {.about = ErrorAbout::undefined_symbol, .name = name.view()});
}

void temp_label_term(Expr &e, std::int32_t number) {
    TempSymbol *t = find_temp_label(number);
    if (t) {
        e.value = t->value;
        e.area = t->area;
    } else {
        e.value = 0;
        raise_error('u', {.about = ErrorAbout::undefined_temp_label, .value = number});
    }
}

void read_temp_label_term(Expr &e, int first) {
    std::uint32_t n = static_cast<std::uint32_t>(first - '0');
    int c;
    while ((c = get_char()) >= '0' && c <= '9')
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    // c is the '$', consumed
    if (form_recording_terms())
        form_put_temp(static_cast<std::int32_t>(n));
    temp_label_term(e, static_cast<std::int32_t>(n));
}

// The scans below read the line directly, a byte by its low 7 bits as get_char reads it, with
// the read position kept in a register. Where they stop, they leave the read position as
// get_char and unget_char would: on the byte that ended the scan, or past it when that byte is
// 0x80 (read as 0, which is not put back).

// True when the digits after the first one end in '$': a temporary label.
bool temp_label_follows() {
    // Looks ahead without moving as.line_pos, so that 10 can still be read as a number when no '$'
    // follows.
    const unsigned char *line = reinterpret_cast<const unsigned char *>(as.line_buffer.data());
    std::size_t pos = as.line_pos;
    while (digit_values[line[pos] & 0x7F] < 10)
        ++pos;
    return (line[pos] & 0x7F) == '$';
}

// `c` is the first character, already read. Inlined in its two callers: most terms are numbers.
[[gnu::always_inline]] inline void read_number(Expr &e, int c, int radix) {
    std::uint32_t n = 0;
    if (radix == 2 || radix == 8 || radix == 10 || radix == 16) {
        const unsigned char *line = reinterpret_cast<const unsigned char *>(as.line_buffer.data());
        std::size_t pos = as.line_pos;
        const unsigned base = static_cast<unsigned>(radix);
        unsigned d;
        while ((d = digit_values[static_cast<unsigned>(c) & 0x7F]) < base) {
            n = n * base + d;
            const unsigned raw = line[pos];
            if (raw != 0)
                ++pos;
            c = static_cast<int>(raw & 0x7F);
        }
        as.line_pos = pos;
    }
    // Puts back the character that is no digit of the radix. When the first one is none, like the
    // '+' in 0+1, the value is 0.
    unget_char(c);
    e.value = normalise(n);
}

void read_digit_term(Expr &e, int c) {
    e.mode = 1;
    if (temp_label_follows()) {
        read_temp_label_term(e, c);
        return;
    }
    int radix = 0; // the default one
    if (c == '0') {
        c = get_char();
        switch (c) {
        case 'b':
        case 'B':
            radix = 2;
            c = get_char();
            break;
        case 'o':
        case 'O':
        case 'q':
        case 'Q':
            radix = 8;
            c = get_char();
            break;
        case 'd':
        case 'D':
            radix = 10;
            c = get_char();
            break;
        case 'h':
        case 'H':
        case 'x':
        case 'X':
            radix = 16;
            c = get_char();
            break;
        default: break;
        }
    }
    if (radix == 0) {
        radix = as.default_radix;
        if (form_recording_terms())
            form_note_default_radix();
    }
    read_number(e, c, radix);
    if (form_recording_terms())
        form_put_number(e.value);
}

// The unary operators, on the operand already evaluated into `e`.
void negate_term(Expr &e, int op) {
    require_absolute(e);
    e.value =
        op == '-' ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(e.value)) : ~e.value;
}

void select_byte(Expr &e, int op) {
    if (is_absolute(e)) {
        if (op == '>')
            e.value >>= 8 * as.msb_select;
        e.value &= 0xFF;
    } else if (op == '>') {
        e.reloc_flags |= R_BYTE_SELECT;
    }
}

void read_term(Expr &e) {
    int c = skip_blanks();
    while (c == '+' || c == '#')
        c = skip_blanks();
    switch (c) {
    case '(':
        eval_expr(e, 0);
        if (skip_blanks() != ')')
            raise_q();
        return;
    case '-':
    case '~':
        eval_expr(e, 100);
        negate_term(e, c);
        if (form_recording_terms())
            form_put_operator(c == '-' ? FORM_NEGATE : FORM_COMPLEMENT);
        return;
    case '\'':
        e.mode = 1;
        e.value = read_quoted_char(-1) & 0xFF;
        if (form_recording_terms())
            form_put_number(e.value);
        return;
    case '"': {
        e.mode = 1;
        int c1 = read_quoted_char(-1) & 0xFF;
        int c2 = read_quoted_char(-1) & 0xFF;
        e.value = normalise(c1 * 256 + c2);
        if (form_recording_terms())
            form_put_number(e.value);
        return;
    }
    case '<':
    case '>':
        eval_expr(e, 100);
        select_byte(e, c);
        if (form_recording_terms())
            form_put_operator(c == '>' ? FORM_HIGH_BYTE : FORM_LOW_BYTE);
        return;
    default: break;
    }
    if (class_of(c) & CC_DIGIT) {
        read_digit_term(e, c);
        return;
    }
    if (c == '$') {
        int next = get_char();
        int radix = next == '#' ? 10 : next == '$' ? 16 : next == '%' ? 2 : next == '&' ? 8 : 0;
        if (radix) {
            e.mode = 1;
            read_number(e, get_char(), radix);
            if (form_recording_terms())
                form_put_number(e.value);
            return;
        }
        unget_char(next);
    }
    if (class_of(c) & CC_LETTER) {
        read_symbol_term(e, c);
        return;
    }
    raise_q();
}

} // namespace

// With two bytes, 0x18000 has bit 15 set and becomes -32768, while 0x17FFF loses its upper bits
// and becomes 32767.
std::int32_t normalise(std::int64_t value) {
    std::uint32_t v = static_cast<std::uint32_t>(value);
    if (v & as.sign_bit)
        v |= ~as.positive_mask;
    else
        v &= as.positive_mask;
    return static_cast<std::int32_t>(v);
}

void select_value_width(int bytes) {
    if (bytes != 3 && bytes != 4)
        bytes = 2;
    const unsigned bits = 8 * static_cast<unsigned>(bytes);
    as.value_bytes = bytes;
    // The shift is done in 64 bits because four bytes shift by 32, which a 32-bit operand does not
    // allow.
    as.value_mask = static_cast<std::uint32_t>((std::uint64_t{1} << bits) - 1);
    as.sign_bit = std::uint32_t{1} << (bits - 1);
    as.positive_mask = as.sign_bit - 1;
}

void require_absolute(Expr &e) {
    if (!is_absolute(e)) {
        drop_base(e);
        raise_r();
    }
}

std::int32_t eval_absolute() {
    Expr e;
    eval_expr(e, 0);
    require_absolute(e);
    return e.value;
}

void eval_expr(Expr &e, int limit) {
    read_term(e);
    int c = skip_blanks();
    while (class_of(c) & CC_BINOP) {
        int priority = operator_priority(c);
        if (priority <= limit)
            break;
        if (c == '<' || c == '>') {
            if (get_char() != c)
                raise_q();
        }
        Expr r;
        eval_expr(r, priority);
        combine(e, r, c);
        if (form_recording_terms())
            form_put_operator(static_cast<std::uint8_t>(c));
        c = skip_blanks();
    }
    unget_char(c);
}

namespace {

// The operands of an expression's form waiting for their operator. Kept here rather than on the
// stack: a fresh array of them would be cleared for every expression.
std::array<Expr, FORM_STACK_MAX + 1> form_stack;

// A term of a form into `term`, begun fresh as eval_expr begins every term.
[[gnu::always_inline]] inline void form_term(FormReader &form, Expr &term) {
    const std::uint8_t op = form.byte();
    term = Expr{};
    switch (op) {
    case FORM_NUMBER8:
        term.mode = 1;
        term.value = form.byte();
        return;
    case FORM_NUMBER16:
    case FORM_NUMBER16_NEGATIVE:
        term.mode = 1;
        term.value = static_cast<std::int32_t>(form.u16() |
                                               (op == FORM_NUMBER16_NEGATIVE ? 0xFFFF0000u : 0u));
        return;
    case FORM_NUMBER32:
        term.mode = 1;
        term.value = static_cast<std::int32_t>(form.u32());
        return;
    case FORM_SYMBOL16:
    case FORM_SYMBOL32: {
        Symbol *s = as.symbol_by_ordinal[form.sized(op, FORM_SYMBOL16)];
        if (!symbol_term(term, s))
            raise_error('u', {.about = ErrorAbout::undefined_symbol, .name = s->name});
        return;
    }
    default: // FORM_TEMP16, FORM_TEMP32
        term.mode = 1;
        temp_label_term(term, static_cast<std::int32_t>(form.sized(op, FORM_TEMP16)));
        return;
    }
}

} // namespace

void eval_form_expr_in_full(FormReader &form, Expr &e) {
    if (!is_form_term(form.peek()))
        return; // no expression here
    // Most expressions are one term: it goes straight into `e`.
    form_term(form, e);
    if (!is_expression_op(form.peek()))
        return;
    form_stack[0] = e;
    int depth = 1;
    do {
        const std::uint8_t op = form.peek();
        if (is_form_term(op)) {
            if (depth > FORM_STACK_MAX)
                return; // no form holds that many
            form_term(form, form_stack[static_cast<std::size_t>(depth++)]);
            continue;
        }
        form.byte();
        Expr &top = form_stack[static_cast<std::size_t>(depth - 1)];
        switch (op) {
        case FORM_NEGATE: negate_term(top, '-'); break;
        case FORM_COMPLEMENT: negate_term(top, '~'); break;
        case FORM_LOW_BYTE: select_byte(top, '<'); break;
        case FORM_HIGH_BYTE: select_byte(top, '>'); break;
        default: // a binary operator
            if (depth >= 2) {
                combine(form_stack[static_cast<std::size_t>(depth - 2)], top, op);
                --depth;
            }
            break;
        }
    } while (is_expression_op(form.peek()));
    e = form_stack[0];
}
