// The OS-9 module CRC: 24 bits, generator 0x800063, preset 0xFFFFFF, most significant bit first,
// no reflection. A module stores the one's complement of the CRC of everything before it, so the
// CRC run over a whole, valid module always ends at OS9_CRC_GOOD.
#pragma once

#include <cstdint>
#include <span>

inline constexpr std::uint32_t OS9_CRC_PRESET = 0xFFFFFF;
inline constexpr std::uint32_t OS9_CRC_GOOD = 0x800FE3;

// Feeds `bytes` into the accumulator `crc` (24 bits) and returns the new accumulator.
std::uint32_t os9_crc24(std::span<const std::uint8_t> bytes, std::uint32_t crc = OS9_CRC_PRESET);
