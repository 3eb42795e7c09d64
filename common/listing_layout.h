// The columns of an assembler listing line, for each radix and value width. kavasm writes its
// listing by this table and kavcnv and kavscn read listings back by it, so a column changes here
// and nowhere else. Columns are counted from 1, as a user counts them in an editor.
//
// A line: error letters in columns 1-2, the address (or a value), the byte slots (a relocation
// marker, then two hexadecimal or three octal or decimal digits each), the line number and the
// source text. Every line that carries a line number has it in the same columns.
#pragma once

struct ListingLayout {
    int radix = 16;        // 16, 8 or 10
    int value_width = 2;   // bytes of an address: 2, 3 or 4
    int address_first = 4; // address columns
    int address_last = 7;
    int digits_per_byte = 2;
    int bytes_per_line = 6;
    int first_byte_digit = 9; // first digit of byte slot 0; its marker stands just before
    int slot_stride = 3;      // marker plus digits of one byte
    int open_bracket = 23;    // cycle count "[nn]", in place of the last byte slot
    int close_bracket = 26;
    int value_last = 25;   // a value line's value ends here
    int number_first = 27; // line number
    int number_last = 31;
    int text_column = 33;    // source text
    int code_field_end = 26; // first column after the byte slots

    constexpr int marker_column() const { return address_last + 1; }
    // Between the line number and the text: a blank, or the mark of a line of an expansion.
    constexpr int expansion_mark_column() const { return number_last + 1; }
    constexpr int byte_digit_column(int slot) const {
        return first_byte_digit + slot * slot_stride;
    }
    constexpr int address_digits() const { return address_last - address_first + 1; }
};

// Written after the line number of a line that a macro or block expansion produced.
inline constexpr char EXPANSION_MARK = '+';

namespace listing_layout_detail {

// Everything follows from the radix, the width, where the address stands and how many bytes a
// line holds: the byte slots start right after the address and end where the line number's
// column block begins.
constexpr ListingLayout make(int radix, int value_width, int address_first, int address_last,
                             int bytes_per_line) {
    const bool wide = value_width != 2;
    ListingLayout l;
    l.radix = radix;
    l.value_width = value_width;
    l.address_first = address_first;
    l.address_last = address_last;
    l.digits_per_byte = radix == 16 ? 2 : 3;
    l.slot_stride = l.digits_per_byte + 1;
    l.bytes_per_line = bytes_per_line;
    l.first_byte_digit = address_last + 2;
    l.number_first = wide ? 35 : 27;
    l.number_last = l.number_first + 4;
    l.text_column = l.number_last + 2;
    l.code_field_end = l.number_first - 1;
    l.value_last = l.number_first - 2;
    l.close_bracket = l.code_field_end;
    l.open_bracket = l.close_bracket - 3;
    return l;
}

} // namespace listing_layout_detail

// Indexed by radix (hexadecimal, octal, decimal) and value width (2, 3, 4 bytes).
inline constexpr ListingLayout LISTING_LAYOUTS[3][3] = {
    {
        listing_layout_detail::make(16, 2, 4, 7, 6),
        listing_layout_detail::make(16, 3, 7, 12, 7),
        listing_layout_detail::make(16, 4, 5, 12, 7),
    },
    {
        listing_layout_detail::make(8, 2, 4, 9, 4),
        listing_layout_detail::make(8, 3, 6, 13, 5),
        listing_layout_detail::make(8, 4, 3, 13, 5),
    },
    {
        listing_layout_detail::make(10, 2, 5, 9, 4),
        listing_layout_detail::make(10, 3, 6, 13, 5),
        listing_layout_detail::make(10, 4, 4, 13, 5),
    },
};

// The byte slots fill the room between the address and the line number exactly.
constexpr bool slots_fill_the_code_field() {
    for (const auto &row : LISTING_LAYOUTS)
        for (const ListingLayout &l : row)
            if (l.byte_digit_column(l.bytes_per_line) != l.code_field_end + 1)
                return false;
    return true;
}
static_assert(slots_fill_the_code_field());

// The layout for a radix (16, 8 or 10) and a value width (2, 3 or 4); anything else is taken as
// the default (radix 16, width 2).
inline const ListingLayout &listing_layout(int radix, int value_width) {
    const int r = radix == 8 ? 1 : radix == 10 ? 2 : 0;
    const int w = value_width == 3 ? 1 : value_width == 4 ? 2 : 0;
    return LISTING_LAYOUTS[r][w];
}
