// Checking a cartridge image before it is flashed: the header, every stored size and CRC, and
// every bank decoded. The file is untrusted: every field is checked before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ZmkCheck {
    std::vector<std::string> lines; // the printed lines, newline included
    unsigned faults = 0;
    std::vector<std::uint8_t> rom; // the decoded banks back to back
};

// Checks the bytes of an image file. `file_longer` says the file holds more bytes than
// `bytes`, which the caller stopped reading.
ZmkCheck check_zmk(const std::vector<std::uint8_t> &bytes, bool file_longer);

// The largest well-formed image: the full header and eight raw banks.
constexpr std::size_t ZMK_FILE_MAX = 8 + 6 * 8 + 8 * 32768;
