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

// Lines of macro and block expansions. kavasm lists the lines an expansion produced right after
// the line that called it, each with the call's line number followed by EXPANSION_MARK; the
// converter writes their bytes as the expected code of the call, and the scanner compares them
// there.

// The line-number field holds a number: digits, with blanks before them.
bool has_line_number(const std::string &line, const ListingLayout &layout);
// A line an expansion produced.
bool is_expanded_line(const std::string &line, const ListingLayout &layout);
// A continuation line of a long byte list: no address and no line number, bytes from slot 0.
bool is_continuation_line(const std::string &line, const ListingLayout &layout);
// The byte columns of a line that lists bytes: from the marker of its first byte up to its last
// digit before the cycle count or the line number ("" for a line without bytes). Each byte takes
// `slot_stride` characters.
std::string byte_columns(const std::string &line, const ListingLayout &layout);

// When the expected code of a call does not fit on the call's line, the converter writes the
// rest on lines of their own after it: blanks, this prefix and byte columns.
inline constexpr const char *MORE_EXPECTED_CODE = ";+";
// The byte columns of such a line, or false when the line is not one.
bool more_expected_code(const std::string &line, const ListingLayout &layout, std::string &code);
