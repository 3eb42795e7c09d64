// The converter's work: a listing line becomes a source line, with the code bytes of a code line
// appended as the comment that kavscn later compares.
#pragma once

#include "listing_columns.h"

#include <cstdio>
#include <string>

// `line` is already cleaned (no CR/LF, no trailing blanks). Returns false when the line is
// dropped; otherwise `out` holds the source line to write (without its newline). The output line
// is never cut short, however long the input.
bool convert_line(const std::string &line, const ListingLayout &layout, std::string &out);

// Converts a whole listing, a physical line at a time however long, and writes one line to
// `output` for every line kept.
void convert_listing(std::FILE *input, std::FILE *output, const ListingLayout &layout);
