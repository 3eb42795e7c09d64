// Expression evaluator: 16-bit values with their relocation base.
#pragma once

#include <array>
#include <cstdint>

#include "asm_state.h"
#include "line_forms.h"

// A relocatable value has a base: an area, or an external symbol.
inline bool has_base(const Expr &e) {
    return e.external != 0 || e.area != nullptr || e.symbol != nullptr;
}
inline bool is_absolute(const Expr &e) { return !has_base(e); }

inline void clear_expr(Expr &e) { e = Expr{}; }
// Reads an expression, stopping before the first binary operator whose priority is not
// above `limit` (0 reads a whole expression).
void eval_expr(Expr &e, int limit);
// The same for the expression a line's form holds at `form` (line_forms.h), which is read past
// it; `e` is left as it is when the form holds none there. A lone small number, the commonest
// expression, is taken inline.
void eval_form_expr_in_full(FormReader &form, Expr &e);
inline void eval_form_expr(FormReader &form, Expr &e) {
    const std::uint8_t *at = form.at;
    if (at[0] == FORM_NUMBER8 && !is_expression_op(at[2])) {
        e = Expr{};
        e.mode = 1;
        e.value = at[1];
        form.at = at + 2;
        return;
    }
    eval_form_expr_in_full(form, e);
}
std::int32_t eval_absolute();
void require_absolute(Expr &e);
// The value of each character as a digit of any radix up to 16; 16 for no digit.
inline constexpr std::array<std::uint8_t, 128> digit_values = [] {
    std::array<std::uint8_t, 128> values{};
    for (int c = 0; c < 128; ++c)
        values[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(c >= '0' && c <= '9'   ? c - '0'
                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                             : 16);
    return values;
}();
// The value of the digit c in `radix` (2, 8, 10 or 16), or -1 when c is no digit of it.
inline int digit_value(int c, int radix) {
    if (radix != 2 && radix != 8 && radix != 10 && radix != 16)
        return -1;
    const int value = static_cast<unsigned>(c) < 128 ? digit_values[static_cast<unsigned>(c)] : 16;
    return value < radix ? value : -1;
}
void select_value_width(int bytes);
// The low value_bytes bytes sign-extended to 32 bits.
std::int32_t normalise(std::int64_t value);
