// The relocatable object file: its header, and the pending text and relocation records that
// collect the emitted bytes of the final pass into T and R lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "asm_state.h"

// The header: format line, counts, module, merge modes, banks, global symbols and areas. Gives
// every global symbol its object index.
void write_object_header();

// Writes the pending pair with `letter` on its relocation line when it holds data; empties it.
void flush_records(char letter);
// Makes room for `text_count` value bytes and `reloc_count` relocation bytes, writing the
// pending pair first when they would not fit; opens a pair at the location counter if none is.
void reserve_record_room(int text_count, int reloc_count);
// The location counter jumps: the pending pair is written (final pass, object file open).
void flush_pending();
// Writes the pending pair as it stands, even empty, and empties it (after a listed address line).
void write_records_now();
// Empties both records (pass start).
void reset_records();

// The object data of emitted values (final pass, object file open): the low `count` bytes of an
// absolute value; a value the linker relocates with `mode`, with its R entry; and the page
// record of .setdp. A record holds at most 15 bytes: the location and 13 data bytes, or the
// area header and two 4-byte relocation entries.
inline constexpr int OBJECT_RECORD_FULL = 16;
void object_absolute_in_new_pair(std::uint32_t value, int count);
// Mostly a byte or two go into an open pair with room left: they are put there at once.
inline void object_absolute(std::uint32_t value, int count) {
    int at = as.text_length;
    if (count <= 0 || count > 4 || at <= as.value_bytes || at + count >= OBJECT_RECORD_FULL ||
        as.reloc_length >= OBJECT_RECORD_FULL) {
        object_absolute_in_new_pair(value, count);
        return;
    }
    for (int i = count - 1; i >= 0; --i)
        as.text_record[static_cast<std::size_t>(at++)] =
            static_cast<std::uint8_t>(value >> (8 * i));
    as.text_length = at;
}
// As many of `count` bytes as object_absolute(byte, 1) would put one by one into the open record
// without writing or opening one, put there at once; returns how many (0 when the next byte
// needs object_absolute).
std::size_t object_absolute_run(const std::uint8_t *bytes, std::size_t count);
void object_relocated(const Expr &e, int mode);
void object_page_record(const Area &area, const Expr &e, int mode);
