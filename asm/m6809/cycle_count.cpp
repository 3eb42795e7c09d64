// The listing's cycle count of an instruction, read from the bytes the line listed: the opcode
// (after a 0x10/0x11 prefix), plus the indexed postbyte's extra cycles or one per register of a
// push/pull mask.
#include <bit>

#include "cycle_tables.h"
#include "encoder.h"

namespace {

// Bytes beyond what the line listed read as 0.
int listed_byte(int position) {
    if (position < 0 || position >= as.list_byte_count || position >= static_cast<int>(LIST_BYTES_MAX)) return 0;
    return as.list_bytes[static_cast<std::size_t>(position)];
}

} // namespace

void compute_cycle_count() {
    // A line that listed no bytes (an error line, or an earlier pass) shows no count.
    if (as.list_byte_count <= 0) return;
    int entry = cycles_page0[static_cast<std::size_t>(listed_byte(0))];
    int postbyte_position = 1;
    if ((entry & 0x80) && (entry & 0x7F)) {
        const CycleTable &page = (entry & 0x7F) == 1 ? cycles_page10 : cycles_page11;
        entry = page[static_cast<std::size_t>(listed_byte(1))];
        postbyte_position = 2;
    }
    if (entry & 0x80) {
        as.cycle_info = entry;
        return;
    }
    if (entry & CYCLES_INDEXED) {
        int post = listed_byte(postbyte_position);
        int extra = (post & 0x80) ? indexed_extra_cycles[static_cast<std::size_t>(post & 0x1F)] : 1;
        entry = (entry & CYCLES_BASE_MASK) + extra;
    } else if (entry & CYCLES_STACK) {
        entry = (entry & CYCLES_BASE_MASK) + std::popcount(static_cast<unsigned>(listed_byte(1)));
    }
    as.cycle_info = entry;
}
