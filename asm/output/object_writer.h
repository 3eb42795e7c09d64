// The emit layer and the relocatable object file writer.
#pragma once

#include <cstdint>

#include "asm_state.h"

// Relocation mode bits.
enum : std::uint16_t {
    R_BYTE_SELECT = 0x0C,   // one byte selected out of a relocated value
    R_PAGE = 0x20,          // direct-page reference
    R_PCR = 0x40,           // program-counter relative
    R_SYMBOL = 0x80,        // the index names a symbol
};

void write_object_header();
void emit_abs(int count, std::int32_t value);
void emit_rel(int count, const Expr &e, int mode);
inline void emit_abs1(std::int32_t v) { emit_abs(1, v); }
inline void emit_abs2(std::int32_t v) { emit_abs(2, v); }
inline void emit_rel1(const Expr &e, int mode) { emit_rel(1, e, mode); }
inline void emit_rel2(const Expr &e, int mode) { emit_rel(2, e, mode); }
void emit_page_record(Area *area, const Expr &e, int mode);
void reserve_record_room(int text_count, int reloc_count);
void flush_records(char letter);
void flush_pending();
void write_records_now();
// Empties both records (pass start).
void reset_records();
// Appends a listed byte with its relocation marker word (at most 128 per line).
void list_byte(std::uint8_t byte, std::uint16_t marker);
// Advances the location counter by `count` bytes and marks the current area as used.
void advance_location(int count);
