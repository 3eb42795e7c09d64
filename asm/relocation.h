// Relocation modes of emitted values and the marker words of listed bytes: the one set of names
// the expression evaluator, the encoder, the emit layer and the writers share.
#pragma once

#include <cstdint>

// The mode of a value the linker relocates. The low byte becomes the mode byte of an R entry in
// the object file; bits 8-11 go into the high nibble of the entry's position byte.
enum : std::uint16_t {
    R_NORMAL = 0x00,      // a plain value (data, immediate and extended operands)
    R_SIZE_MASK = 0x03,   // bytes of the value - 1, or the number of the byte selected
    R_FORM_MASK = 0x0C,   // how the kept bytes are read:
    R_UNSIGNED = 0x08,    //   unsigned (never produced here; the listing still names it)
    R_BYTE_SELECT = 0x0C, //   one byte selected out of the value (the > operator)
    R_PAGED_MASK = 0x30,  // paged references:
    R_PAGE = 0x20,        //   a direct-page reference, relocated even when absolute
    R_PCR = 0x40,         // program-counter relative
    R_KIND_MASK = 0x70,   // the paged and pc-relative bits together
    R_SYMBOL = 0x80,      // the entry's index names a symbol instead of an area
    R_MODE_BYTE = 0xFF,
    R_MERGE_MODE = 0x0F00, // the linker's merge mode number (always 0 here)
};

// A plain direct-page reference: the only mode written as a relocation for an absolute value.
constexpr bool is_direct_page_mode(int mode) { return (mode & R_KIND_MASK) == R_PAGE; }

// A listed byte's marker word: the value's relocation mode, and which byte of the value this is.
enum : std::uint16_t {
    MARK_BYTE1 = 0x1000,     // bits 8-15 of the value
    MARK_BYTE2 = 0x2000,     // bits 16-23
    MARK_BYTE3 = 0x4000,     // bits 24-31
    MARK_RELOCATED = 0x8000, // the byte is relocated: -f and -ff show a marker
};
