// The emit layer: every byte the assembler generates passes through here. In every pass the
// location counter advances; in the final pass the bytes are recorded for the listing and, when
// the object file is open, handed to the object writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "asm_state.h"
#include "output/object_writer.h"

// Advances the location counter by `count` bytes and marks the current area as used. Byte-
// addressed areas are the rule: no division for them (it was a hot spot).
inline void advance_location(int count) {
    Area *area = as.current_area;
    const int unit = (area->flags & AREA_UNIT_MASK) + 1;
    const int units = unit == 1 ? count : (count + unit - 1) / unit;
    location() = wrap32(static_cast<std::int64_t>(location()) + units);
    area->flags |= AREA_USED;
}

// An absolute value of `count` bytes, most significant first. Only the final pass lists and
// records the bytes; the passes before it only count them.
void emit_abs_recorded(int count, std::int32_t value);
inline void emit_abs(int count, std::int32_t value) {
    if (as.pass_index != 2) {
        advance_location(count);
    } else if (!as.listing_file && as.object_file) {
        // The final pass without a listing: the bytes go to the object file only.
        object_absolute(static_cast<std::uint32_t>(value), count);
        advance_location(count);
    } else {
        emit_abs_recorded(count, value);
    }
}
// `count` bytes, as emit_abs(1, byte) for each in turn.
void emit_bytes(const std::uint8_t *bytes, std::size_t count);
// A value that may need relocation, with its relocation mode (R_NORMAL, R_PAGE or R_PCR).
void emit_rel_recorded(int count, const Expr &e, int mode);
inline void emit_rel(int count, const Expr &e, int mode) {
    if (as.pass_index == 2)
        emit_rel_recorded(count, e, mode);
    else
        advance_location(count);
}
// The page record of .setdp (final pass, object file open); emits no bytes.
void emit_page_record(const Area &area, const Expr &e, int mode);
// Appends a listed byte with its marker word (at most 128 per line).
void list_byte(std::uint8_t byte, std::uint16_t marker);

// Leaves the current area for `area`: its location counter is kept, the other's taken up, and
// the pending object records are written.
void switch_area(Area *area);
// The end of the source leaves the current area the same way.
void leave_current_area();
