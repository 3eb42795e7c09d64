// The work of back, rawtab and weavix on the bytes of their input files, apart from their command
// lines, so that it can be driven in-process.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// back: the input buffer held 100,000 bytes; a file reaching 99,999 is refused.
inline constexpr std::size_t BACK_TOO_LONG = 99'999;

enum class BackRead { complete, too_long, failed };

// Reads the whole input, stopping as soon as it reaches the refused length.
BackRead back_read_input(std::FILE *input, std::vector<unsigned char> &bytes);

// The first line naming the input, then the bytes last to first, eleven "DB" values a line.
std::string backward_listing(const std::string &input_name,
                             const std::vector<unsigned char> &bytes);

// rawtab: the label line, then up to ten "$%X" values a line, separated by commas only.
// `lines` receives the number of lines, the label line included.
std::string fcb_table(const std::string &label, const unsigned char *bytes, std::size_t length,
                      int &lines);

// weavix: one pass over the input; output i gets the bytes at offsets i, i + n, i + 2n ...
// with n the `stride` (2 or 4; there may be fewer outputs when a piece could not be created).
// Returns false when a write failed; a read error is left in the input's error indicator.
bool interleave_pieces(std::FILE *input, std::size_t stride,
                       const std::vector<std::FILE *> &outputs);
