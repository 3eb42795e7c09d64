// The emit layer: every byte the assembler generates passes through here. In every pass the
// location counter advances; in the final pass the bytes are recorded for the listing and, when
// the object file is open, handed to the object writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "asm_state.h"

// An absolute value of `count` bytes, most significant first.
void emit_abs(int count, std::int32_t value);
// `count` bytes, as emit_abs(1, byte) for each in turn.
void emit_bytes(const std::uint8_t *bytes, std::size_t count);
// A value that may need relocation, with its relocation mode (R_NORMAL, R_PAGE or R_PCR).
void emit_rel(int count, const Expr &e, int mode);
// The page record of .setdp (final pass, object file open); emits no bytes.
void emit_page_record(const Area &area, const Expr &e, int mode);
// Appends a listed byte with its marker word (at most 128 per line).
void list_byte(std::uint8_t byte, std::uint16_t marker);
// Advances the location counter by `count` bytes and marks the current area as used.
void advance_location(int count);

// Leaves the current area for `area`: its location counter is kept, the other's taken up, and
// the pending object records are written.
void switch_area(Area *area);
// The end of the source leaves the current area the same way.
void leave_current_area();
