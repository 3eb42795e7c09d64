// dzip: the byte-oriented LZ stream every cartridge bank is compressed into.
//
// Tokens, chosen by the first byte (b0) and, for matches, the second (b1):
//   b0 < 0x80                 literal run of 0x80 - b0 bytes (1..128), the bytes follow
//   b0 >= 0x80, b1 < 0x80     short match: distance 0x100 - b0, length 0x80 - b1
//   b0 >= 0x80, b1 >= 0x80    long match, third byte b2: distance
//                             0x4000 - ((b0 & 0x7F) * 128 + (b1 & 0x7F)), length (0x80 - b2) mod
//                             256 with 0 meaning 256
// A match copies byte by byte from `distance` bytes back in the output, so it may overlap itself.
// There is no header and no end marker: the stream length is kept beside it.
#pragma once

#include <cstdint>

constexpr std::int32_t DZIP_MAX_DISTANCE = 4096;
constexpr std::int32_t DZIP_SHORT_DISTANCE = 128; // farthest distance a 2-byte token can hold
constexpr std::int32_t DZIP_SHORT_LENGTH = 128;   // longest match a 2-byte token can hold
constexpr std::int32_t DZIP_MAX_MATCH = 256;
constexpr std::int32_t DZIP_MAX_RUN = 128;

// Most bytes `mydzip` can write for `size` input bytes: one extra byte per literal run.
constexpr std::int32_t dzip_bound(std::int32_t size) {
    return size + (size + DZIP_MAX_RUN - 1) / DZIP_MAX_RUN;
}

// Compresses `size` bytes of `in` into `out`, which must have room for dzip_bound(size) bytes,
// and returns the number of bytes written (0 for a size of 0 or below). Matches never reach
// before `in`. The choices are fixed: at each position the longest match within 4096 bytes
// (at most 256 bytes, never past the end), the nearest of equally long ones; a 2-byte match is
// used only at distance 128 or less and a 3-byte one at a longer distance only when no literals
// are waiting. The same input always gives the same bytes.
std::int32_t mydzip(std::uint8_t *out, const std::uint8_t *in, std::int32_t size);
