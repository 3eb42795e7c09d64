#include "os9_crc.h"

// The byte step works on the accumulator as three bytes, most significant first; it is the
// bit-serial division by 0x800063 unrolled for a whole byte, so no table is needed.
std::uint32_t os9_crc24(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    std::uint8_t a0 = static_cast<std::uint8_t>(crc >> 16);
    std::uint8_t a1 = static_cast<std::uint8_t>(crc >> 8);
    std::uint8_t a2 = static_cast<std::uint8_t>(crc);
    for (std::uint8_t d : bytes) {
        const std::uint8_t t = d ^ a0;
        a0 = a1;
        a1 = static_cast<std::uint8_t>(a2 ^ (t >> 7) ^ (t >> 2));
        a2 = static_cast<std::uint8_t>((t << 1) ^ (t << 6));
        std::uint8_t u = static_cast<std::uint8_t>(t ^ (t << 1));
        u = static_cast<std::uint8_t>(u ^ (u << 2));
        u = static_cast<std::uint8_t>(u ^ (u << 4));
        if (u & 0x80) {
            a0 ^= 0x80;
            a2 ^= 0x21;
        }
    }
    return (std::uint32_t{a0} << 16) | (std::uint32_t{a1} << 8) | a2;
}
