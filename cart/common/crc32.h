// The seeded CRC-32 carried by every stored bank of a cartridge image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Reflected CRC-32 (polynomial 0xEDB88320), one entry per byte value.
extern const std::array<std::uint32_t, 256> crc32_tab;

// CRC-32 of `length` bytes continued from `seed` as if the seed were the CRC of earlier data:
// a seed of 0 gives the ordinary CRC-32, an empty area returns the seed unchanged.
std::uint32_t mycrc32(std::uint32_t seed, const std::uint8_t *data, std::size_t length);
