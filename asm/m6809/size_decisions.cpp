/*
 * Moves a single cursor, kept in the shared assembler state, over a table of decision bits.
 * Writing and reading both advance it by one bit, so each pass must ask for its decisions in the
 * same order after machine_pass_start rewinds it.
 */
#include "size_decisions.h"

#include "machine.h"

namespace {

bool cursor_at_end() { return as.size_bits_word >= SIZE_BITS_WORDS; }

// Lowest bit of each word first, then the next word.
void advance_cursor() {
    as.size_bits_mask = static_cast<std::uint16_t>(as.size_bits_mask << 1);
    if (as.size_bits_mask == 0) {
        ++as.size_bits_word;
        as.size_bits_mask = 1;
    }
}

} // namespace

void machine_pass_start() {
    as.size_bits_word = 0;
    as.size_bits_mask = 1;
}

bool record_size_bit(bool bit) {
    if (cursor_at_end())
        return true;
    // A false bit stores nothing, so its place must already be zero.
    if (bit)
        as.size_bits[static_cast<std::size_t>(as.size_bits_word)] |= as.size_bits_mask;
    advance_cursor();
    return bit;
}

bool next_size_bit() {
    if (cursor_at_end())
        return true;
    bool bit = (as.size_bits[static_cast<std::size_t>(as.size_bits_word)] & as.size_bits_mask) != 0;
    advance_cursor();
    return bit;
}
