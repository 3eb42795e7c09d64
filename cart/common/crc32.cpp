/*
 * Computes CRC-32 one byte at a time from a table that holds the result of eight shift steps for
 * each byte value.
 */
#include "crc32.h"

namespace {

constexpr std::array<std::uint32_t, 256> make_crc32_tab() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

} // namespace

const std::array<std::uint32_t, 256> crc32_tab = make_crc32_tab();

std::uint32_t mycrc32(std::uint32_t seed, const std::uint8_t *data, std::size_t length) {
    // Undoes the final inversion of an earlier result, so the calculation resumes where it
    // stopped.
    std::uint32_t crc = ~seed;
    for (std::size_t i = 0; i < length; ++i)
        crc = crc32_tab[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
