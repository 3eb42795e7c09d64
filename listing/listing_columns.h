// Where kavcnv and kavscn find things in an assembler listing: the shared layout table, and the
// character tests applied to its columns.
#pragma once

#include "listing_layout.h"

#include <cstddef>
#include <string>

// A listing line is read whole: kavasm writes none longer than a few hundred characters, and
// text past this many is dropped so that a file without line ends cannot exhaust memory.
inline constexpr std::size_t LISTING_LINE_MAX = 1 << 20;

// The character in 1-based `column` of `line` as 0..255, or -1 past the end of the line.
inline int column_char(const std::string &line, int column) {
    if (column < 1 || static_cast<std::size_t>(column) > line.size())
        return -1;
    return static_cast<unsigned char>(line[static_cast<std::size_t>(column) - 1]);
}

// Digit of the radix by the shared class table (low 7 bits); -1 (past the end) is no digit.
bool is_radix_digit(int c, int radix);

// The blank class: characters with no class bit (TAB, form feed, space, DEL and most
// punctuation). -1 (past the end) is not blank.
bool is_blank_class(int c);
