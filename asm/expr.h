// Expression evaluator: 16-bit values with their relocation base.
#pragma once

#include <cstdint>

#include "asm_state.h"

// A relocatable value has a base: an area, or an external symbol.
inline bool has_base(const Expr &e) {
    return e.external != 0 || e.area != nullptr || e.symbol != nullptr;
}
inline bool is_absolute(const Expr &e) { return !has_base(e); }

void clear_expr(Expr &e);
// Reads an expression, stopping before the first binary operator whose priority is not
// above `limit` (0 reads a whole expression).
void eval_expr(Expr &e, int limit);
std::int32_t eval_absolute();
void require_absolute(Expr &e);
// The value of the digit c in `radix` (2, 8, 10 or 16), or -1 when c is no digit of it. Every
// digit of every number is read through here: it is defined in the header to be inlined.
inline int digit_value(int c, int radix) {
    if (radix != 2 && radix != 8 && radix != 10 && radix != 16)
        return -1;
    int value = radix;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    return value < radix ? value : -1;
}
void select_value_width(int bytes);
// The low value_bytes bytes sign-extended to 32 bits.
std::int32_t normalise(std::int64_t value);
