#include "listing_columns.h"

#include "char_class.h"

bool is_radix_digit(int c, int radix) {
    if (c < 0)
        return false;
    const std::uint8_t bit = radix == 8 ? CC_OCTAL : (radix == 10 ? CC_DECIMAL : CC_HEX);
    return (class_of(c) & bit) != 0;
}

bool is_blank_class(int c) { return c >= 0 && class_of(c) == 0; }
