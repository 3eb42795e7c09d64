// Input families for comparing the compressor with the exhaustive search and for measuring it.
// Every generator is deterministic for a given seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

Bytes random_bytes(std::size_t size, std::uint32_t seed);
// Random bytes from the first `alphabet` values: many matches of every length, many ties.
Bytes small_alphabet(std::size_t size, unsigned alphabet, std::uint32_t seed);
// Words, spaces and line ends, like assembler source or messages in a ROM.
Bytes text_like(std::size_t size, std::uint32_t seed);
// 6809-style instruction bytes: a few opcodes with operands from a small set of addresses.
Bytes code_like(std::size_t size, std::uint32_t seed);
// Runs of one byte, 1 to 600 long.
Bytes byte_runs(std::size_t size, std::uint32_t seed);
// One random pattern of `period` bytes repeated.
Bytes periodic(std::size_t size, std::size_t period, std::uint32_t seed);
// Bytes in which no two-byte sequence occurs twice (a prefix of a de Bruijn sequence), so nothing
// ever matches; at most 65,536 bytes.
Bytes without_repeats(std::size_t size);
// Random bytes with a copy of `length` bytes from `distance` back planted at `at`.
Bytes planted_match(std::size_t size, std::size_t at, std::size_t distance, std::size_t length,
                    std::uint32_t seed);
// The mixed image of a ROM: code, text, zero runs and random data in 4 KB to 16 KB pieces.
Bytes mixed_image(std::size_t size, std::uint32_t seed);
