// Operand syntax of the 6809: immediate, direct, extended and the indexed forms, with brackets
// for indirection. Only the mode and the postbyte's register bits are decided here; operand
// sizes are the encoder's business.
#include "operand_syntax.h"

#include <array>

#include "../errors.h"
#include "../expr.h"
#include "../lexer.h"

namespace {

// What a byte of the source is to a register name: 0 when it ends one (the end of the line, a
// blank, ',', ']' or ';'; a byte with bit 7 set never does), else the character it is compared
// as, bit 7 cleared and folded to lower case. A 0x80 byte is part of a name but no register's
// character: it reads as 0x80, which no entry holds.
constexpr std::array<std::uint8_t, 256> make_register_chars() {
    std::array<std::uint8_t, 256> chars{};
    for (int byte = 0; byte < 256; ++byte) {
        int c = byte & 0x7F;
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        chars[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(c == 0 ? 0x80 : c);
    }
    for (char c : {'\0', ' ', '\t', '\n', ',', ']', ';'})
        chars[static_cast<unsigned char>(c)] = 0;
    return chars;
}
constexpr std::array<std::uint8_t, 256> register_chars = make_register_chars();

// The name at the read position (blanks skipped) as a register table would see it. No character
// of any register name ends a name, so the only entry length that can match is the distance to
// the first character that does: the name is packed once, up to there, and every table tried at
// this position compares its entries with it as whole words. Operands are parsed several times
// per pass and most tables are tried on most operands, so this is worth the care, and the
// reading is inlined where each token is used.
struct RegisterToken {
    std::size_t saved; // the read position before the blanks: restored when nothing matches
    std::size_t end;   // the read position after the name
    std::uint32_t key; // as pack_register_name packs it; 0 when no register name is this long
};

[[gnu::always_inline]] inline RegisterToken read_register_token() {
    RegisterToken token{as.line_pos, 0, 0};
    unget_char(skip_blanks());
    const unsigned char *line = reinterpret_cast<const unsigned char *>(as.line_buffer.data());
    const std::size_t size = as.line_buffer.size();
    std::size_t pos = as.line_pos;
    std::uint32_t key = 0;
    std::uint32_t shift = 0;
    // The scan stops at the line's NUL at the latest; the bound on pos is only a safeguard.
    for (std::uint32_t c; pos < size && (c = register_chars[line[pos]]) != 0 && shift < 32;
         ++pos, shift += 8)
        key |= c << shift;
    token.end = pos;
    if (shift != 0 && shift < 32)
        token.key = key | (shift / 8) << 24;
    return token;
}

// match_register at the position `token` was read from.
int match_register_token(const RegisterToken &token, const RegisterName *table) {
    if (token.key != 0) {
        for (; table->key != 0; ++table) {
            if (table->key == token.key) {
                as.line_pos = token.end;
                as.index_postbyte |= table->code | POSTBYTE_INDEXED;
                return table->code;
            }
        }
    }
    as.line_pos = token.saved;
    return 0;
}

// After an expression and a comma: an index register, pcr or pc.
void parse_register_after_offset(Expr &e) {
    const RegisterToken token = read_register_token();
    if (match_register_token(token, index_registers)) {
        e.mode = AM_OFFSET;
    } else if (match_register_token(token, pcr_registers)) {
        e.mode = AM_PCR;
    } else if (match_register_token(token, pc_registers)) {
        e.mode = AM_PC_OFFSET;
    } else {
        raise_a(); // mode stays as it was
    }
}

// After a leading comma: ,r  ,r++  ,--r  and (not in brackets) ,r+  ,-r
void parse_register_after_comma() {
    const RegisterToken token = read_register_token();
    if (match_register_token(token, index_registers)) {
        as.index_postbyte |= 0x04;
    } else if (!match_register_token(token, auto_step2_registers)) {
        if (operand_bracketed())
            raise_a(); // the processor has no indirect single step
        else if (!match_register_token(token, auto_step1_registers))
            raise_a();
    }
}

// match_register, inlined where an operand is parsed.
[[gnu::always_inline]] inline int match_register_here(const RegisterName *table) {
    return match_register_token(read_register_token(), table);
}

} // namespace

int match_register(const RegisterName *table) { return match_register_here(table); }

bool names_a_register(const char *name, std::size_t length) {
    if (length == 0 || length > 3)
        return false;
    for (const RegisterName *table :
         {acc_offset_registers, index_registers, auto_step1_registers, auto_step2_registers,
          pc_registers, pcr_registers, transfer_registers, s_stack_registers, u_stack_registers}) {
        for (; table->key != 0; ++table) {
            const char *entry = table->name;
            std::size_t at = 0;
            for (; *entry != '\0'; ++entry) {
                if (*entry == '+' || *entry == '-')
                    continue;
                if (at == length || register_chars[static_cast<unsigned char>(name[at])] != *entry)
                    break;
                ++at;
            }
            if (*entry == '\0' && at == length)
                return true;
        }
    }
    return false;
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
    if (match_register_here(acc_offset_registers)) {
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
