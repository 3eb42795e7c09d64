// Where kavcnv and kavscn find things in an assembler listing. The listing is a fixed-column
// format; these positions follow the listing writer's formats for each radix and value width.
// Columns are counted from 1, as a user counts them in an editor.
#pragma once

#include <string>

struct ListingLayout {
    int radix = 16;           // 16, 8 or 10
    int value_width = 2;      // bytes of an address: 2, 3 or 4
    int address_first = 4;    // address columns
    int address_last = 7;
    int digits_per_byte = 2;
    int bytes_per_line = 6;
    int first_byte_digit = 9; // first digit of byte slot 0; its marker stands just before
    int slot_stride = 3;      // marker plus digits of one byte
    int open_bracket = 23;    // cycle count "[nn]"
    int close_bracket = 26;
    int number_first = 27;    // line number
    int number_last = 31;
    int text_column = 33;     // source text
    int code_field_end = 26;  // first column after the byte slots

    int marker_column() const { return address_last + 1; }
    int byte_digit_column(int slot) const { return first_byte_digit + slot * slot_stride; }
};

// The layout for a radix (16, 8 or 10) and a value width (2, 3 or 4); anything else is taken as
// the nearest default (radix 16, width 2).
ListingLayout listing_layout(int radix, int value_width);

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
