/*
 * Fills two 128-entry tables in constexpr functions, so both are constants before any other static
 * initialiser can use them. One holds class bits and the other lower-case forms; class_of and fold
 * index them with a masked character.
 */
#include "char_class.h"

namespace {

constexpr std::array<std::uint8_t, 128> make_char_class() {
    std::array<std::uint8_t, 128> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = CC_ILLEGAL;
    t['\t'] = 0; // TAB and form feed are blanks, not illegal
    t['\f'] = 0;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = CC_LETTER;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = CC_LETTER;
    t['$'] = t['.'] = t['_'] = CC_LETTER;
    // OR keeps CC_LETTER, giving 0x41; run before the letter loops, this bit would be overwritten.
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] |= CC_HEX;
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] |= CC_HEX;
    // '0' gets 0x7A, '7' 0x72 and '9' 0x62.
    for (int c = '0'; c <= '9'; ++c)
        t[c] =
            CC_DIGIT | CC_DECIMAL | CC_HEX | (c <= '7' ? CC_OCTAL : 0) | (c <= '1' ? CC_BINARY : 0);
    for (char c : {'%', '&', '*', '+', '-', '/', '<', '>', '^', '|'})
        t[static_cast<unsigned char>(c)] = CC_BINOP;
    return t;
}

constexpr std::array<std::uint8_t, 128> make_fold_case() {
    std::array<std::uint8_t, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[c] = static_cast<std::uint8_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return t;
}

} // namespace

const std::array<std::uint8_t, 128> char_class = make_char_class();
const std::array<std::uint8_t, 128> fold_case = make_fold_case();
