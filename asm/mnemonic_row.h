// One row of the built-in mnemonic table as constant data. The directive rows (asm/) come first,
// the 6809 machine rows (asm/m6809/) follow; `bsr` is the last row of all and carries flag 0x20.
#pragma once

#include <cstdint>

struct MnemonicRow {
    const char *name;   // lower case; directives keep their leading '.'
    std::uint8_t kind;  // 3..27 directives and keywords, 40 and up machine kinds, 80 .setdp
    std::uint8_t flags; // MNEMONIC_LAST_ROW on the last row of the whole table
    std::uint32_t value;
};

inline constexpr std::uint8_t MNEMONIC_LAST_ROW = 0x20;
