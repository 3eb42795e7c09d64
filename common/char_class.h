// Character classes and case folding shared by the assembler family (kavasm, kavcnv, kavscn,
// kavos9). Both tables are looked up by the low 7 bits of a character.
#pragma once

#include <array>
#include <cstdint>

enum : std::uint8_t {
    CC_LETTER = 0x01,  // $ . _ A-Z a-z
    CC_DIGIT = 0x02,   // 0-9
    CC_BINOP = 0x04,   // % & * + - / < > ^ |
    CC_BINARY = 0x08,  // 0 1
    CC_OCTAL = 0x10,   // 0-7
    CC_DECIMAL = 0x20, // 0-9
    CC_HEX = 0x40,     // 0-9 A-F a-f
    CC_ILLEGAL = 0x80, // control codes except TAB and form feed
};

extern const std::array<std::uint8_t, 128> char_class;
extern const std::array<std::uint8_t, 128> fold_case;

inline std::uint8_t class_of(int c) { return char_class[static_cast<unsigned>(c) & 0x7F]; }
inline char fold(int c) { return static_cast<char>(fold_case[static_cast<unsigned>(c) & 0x7F]); }
