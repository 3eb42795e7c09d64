// Loading S1 records into the module image.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

// The image covers the 48 KB an OS-9 module may occupy; addresses at or above it are dropped.
inline constexpr std::size_t MODULE_IMAGE_SIZE = 0xC000;
// A line is one record however long it is. Its fields end within the first 514 characters ("S1",
// then a count of at most 255 bytes as two digits each, counting itself); what follows is
// ignored, so only that much of a line is kept.
inline constexpr std::size_t S19_LINE_KEEP = 2 + 2 * 256;

struct ModuleImage {
    std::array<std::uint8_t, MODULE_IMAGE_SIZE> module_image{};
    // One more than the highest address loaded (or the address of a dropped byte above the image).
    std::uint16_t module_size = 0;
    // Where the data of the last S1 record read ended: the CRC placeholder lies just below it.
    std::uint16_t load_address = 0;
    // Every line read counts, S1 or not; wraps like the 16-bit counter it is.
    std::uint16_t line_number = 0;
};

// Handles one line as read (line ends included). Returns the error message, or "" when the line
// was loaded or ignored.
std::string load_s19_line(std::string line, ModuleImage &image);

// Reads every line of `input`. Returns the first error message, or "" when all lines loaded.
std::string load_s19(std::FILE *input, ModuleImage &image);
