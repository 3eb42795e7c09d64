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
int digit_value(int c, int radix);
void select_value_width(int bytes);
// The low value_bytes bytes sign-extended to 32 bits.
std::int32_t normalise(std::int64_t value);
