#include "listing_columns.h"

#include "char_class.h"

ListingLayout listing_layout(int radix, int value_width) {
    ListingLayout l;
    l.radix = (radix == 8 || radix == 10) ? radix : 16;
    l.value_width = (value_width == 3 || value_width == 4) ? value_width : 2;
    const bool wide = l.value_width != 2;
    const bool hex = l.radix == 16;

    // Address columns: the writer prints the address right after the two error columns with a
    // radix- and width-dependent lead of spaces.
    struct Span { int first, last; };
    static constexpr Span hex_address[] = {{4, 7}, {7, 12}, {5, 12}};
    static constexpr Span octal_address[] = {{4, 9}, {6, 13}, {3, 13}};
    static constexpr Span decimal_address[] = {{5, 9}, {6, 13}, {4, 13}};
    const Span *table = hex ? hex_address : (l.radix == 8 ? octal_address : decimal_address);
    const Span address = table[l.value_width - 2];
    l.address_first = address.first;
    l.address_last = address.last;

    l.digits_per_byte = hex ? 2 : 3;
    l.slot_stride = l.digits_per_byte + 1;
    l.bytes_per_line = hex ? (wide ? 7 : 6) : (wide ? 5 : 4);
    l.first_byte_digit = l.marker_column() + 1;

    l.open_bracket = wide ? 31 : 23;
    l.close_bracket = wide ? 34 : 26;
    l.number_first = wide ? 35 : 27;
    l.number_last = wide ? 39 : 31;
    l.text_column = wide ? 41 : 33;
    l.code_field_end = wide ? 34 : 26;
    return l;
}

bool is_radix_digit(int c, int radix) {
    if (c < 0)
        return false;
    const std::uint8_t bit = radix == 8 ? CC_OCTAL : (radix == 10 ? CC_DECIMAL : CC_HEX);
    return (class_of(c) & bit) != 0;
}

bool is_blank_class(int c) { return c >= 0 && class_of(c) == 0; }
