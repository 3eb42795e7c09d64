// Operand syntax of the 6809: immediate, direct, extended and the indexed forms, with brackets
// for indirection. Only the mode and the postbyte's register bits are decided here; operand
// sizes are the encoder's business.
#include "operand_syntax.h"

#include "../errors.h"
#include "../expr.h"
#include "../lexer.h"

namespace {

int fold(int c) {
    c &= 0x7F;
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

bool ends_register_name(char c) {
    return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == ',' || c == ']' || c == ';';
}

// After an expression and a comma: an index register, pcr or pc.
void parse_register_after_offset(Expr &e) {
    if (match_register(index_registers)) {
        e.mode = AM_OFFSET;
    } else if (match_register(pcr_registers)) {
        e.mode = AM_PCR;
    } else if (match_register(pc_registers)) {
        e.mode = AM_PC_OFFSET;
    } else {
        raise_a(); // mode stays as it was
    }
}

// After a leading comma: ,r  ,r++  ,--r  and (not in brackets) ,r+  ,-r
void parse_register_after_comma() {
    if (match_register(index_registers)) {
        as.index_postbyte |= 0x04;
    } else if (!match_register(auto_step2_registers)) {
        if (operand_bracketed())
            raise_a(); // the processor has no indirect single step
        else if (!match_register(auto_step1_registers))
            raise_a();
    }
}

} // namespace

bool match_register_name(const char *name) {
    const char *line = as.line_buffer.data();
    std::size_t pos = as.line_pos;
    while (pos < as.line_buffer.size() && line[pos] != '\0' && *name != '\0' &&
           fold(line[pos]) == fold(*name)) {
        ++pos;
        ++name;
    }
    if (*name != '\0')
        return false;
    char next = pos < as.line_buffer.size() ? line[pos] : '\0';
    if (!ends_register_name(next))
        return false;
    as.line_pos = pos;
    return true;
}

int match_register(const RegisterName *table) {
    std::size_t saved = as.line_pos;
    unget_char(skip_blanks());
    // Operands are parsed several times per pass, and most tables are tried on most operands:
    // an entry whose first letter differs is passed over at once. The rest is compared as
    // match_register_name compares it: the same characters, then one that ends a name.
    const char *line = as.line_buffer.data();
    const std::size_t size = as.line_buffer.size();
    const std::size_t start = as.line_pos;
    const int first = start < size ? fold(line[start]) : 0;
    for (; table->name[0] != '\0'; ++table) {
        if (table->name[0] != first)
            continue;
        const char *rest = table->name + 1;
        std::size_t end = start + 1;
        while (*rest != '\0' && end < size && line[end] != '\0' && fold(line[end]) == *rest) {
            ++rest;
            ++end;
        }
        if (*rest != '\0' || !ends_register_name(end < size ? line[end] : '\0'))
            continue;
        as.line_pos = end;
        as.index_postbyte |= table->code | POSTBYTE_INDEXED;
        return table->code;
    }
    as.line_pos = saved;
    return 0;
}

bool expect_comma() {
    if (skip_blanks() != ',')
        raise_q();
    return true;
}

int parse_operand(Expr &e) {
    as.index_postbyte = 0;
    int c = skip_blanks();
    if (c == '#') {
        eval_expr(e, 0);
        e.mode = AM_IMMEDIATE;
    } else if (c == '[') {
        as.index_postbyte = POSTBYTE_INDEXED | POSTBYTE_INDIRECT;
        parse_operand_body(e);
        if (skip_blanks() != ']')
            raise_a();
    } else {
        unget_char(c);
        parse_operand_body(e);
    }
    return e.mode;
}

int parse_operand_body(Expr &e) {
    if (match_register(acc_offset_registers)) {
        expect_comma();
        if (!match_register(index_registers))
            raise_a();
        e.mode = AM_INDEXED;
        return e.mode;
    }
    int c = skip_blanks();
    if (c == ',') {
        parse_register_after_comma();
        e.mode = AM_INDEXED;
        return e.mode;
    }
    bool direct = c == '*';
    if (!direct)
        unget_char(c);
    eval_expr(e, 0);
    if (direct)
        e.mode = AM_DIRECT;
    c = skip_blanks();
    if (c == ',') {
        parse_register_after_offset(e);
    } else {
        unget_char(c);
        if (!direct)
            e.mode = AM_EXTENDED;
    }
    return e.mode;
}
