// The listing's cycle count of an instruction, read from the bytes the line listed: the opcode
// (after a 0x10/0x11 prefix), plus the indexed postbyte's extra cycles or one per register of a
// push/pull mask.
#include <bit>

#include "cycle_tables.h"
#include "encoder.h"
#include "operand_syntax.h"

// A table entry without a count is stored as the line's "no count".
static_assert(CYCLES_NONE == CYCLE_NO_COUNT);

namespace {

// Bytes beyond what the line listed read as 0.
int listed_byte(int position) {
    if (position < 0 || position >= as.list_byte_count ||
        position >= static_cast<int>(LIST_BYTES_MAX))
        return 0;
    return as.list_bytes[static_cast<std::size_t>(position)];
}

} // namespace

void compute_cycle_count() {
    // A line that listed no bytes (an error line, or an earlier pass) shows no count.
    if (as.list_byte_count <= 0)
        return;
    int entry = cycles_page0[static_cast<std::size_t>(listed_byte(0))];
    int postbyte_position = 1;
    if (entry == CYCLES_PAGE10 || entry == CYCLES_PAGE11) {
        const CycleTable &page = entry == CYCLES_PAGE10 ? cycles_page10 : cycles_page11;
        entry = page[static_cast<std::size_t>(listed_byte(1))];
        postbyte_position = 2;
    }
    if (entry == CYCLES_NONE) {
        as.cycle_info = entry;
        return;
    }
    if (entry & CYCLES_INDEXED) {
        int post = listed_byte(postbyte_position);
        int extra = (post & POSTBYTE_INDEXED)
                        ? indexed_extra_cycles[static_cast<std::size_t>(post & 0x1F)]
                        : 1;
        entry = (entry & CYCLES_BASE_MASK) + extra;
    } else if (entry & CYCLES_STACK) {
        entry = (entry & CYCLES_BASE_MASK) + std::popcount(static_cast<unsigned>(listed_byte(1)));
    }
    as.cycle_info = entry;
}
