/*
 * Reads the fixed columns of an assembler listing line: decides which kind of line it is and cuts
 * out the text of its bytes. Columns are 1-based and read through column_char, whose -1 past the
 * end fails the digit and blank tests alike, so a line that is too short is turned down without a
 * length check of its own. The functions keep no state: a caller that joins a call with its
 * expansion has to hold the lines itself.
 */
#include "listing_columns.h"

#include "char_class.h"

#include <algorithm>
#include <string_view>

bool is_radix_digit(int c, int radix) {
    if (c < 0)
        return false;
    // A radix other than 8 or 10 is tested as hexadecimal.
    const std::uint8_t bit = radix == 8 ? CC_OCTAL : (radix == 10 ? CC_DECIMAL : CC_HEX);
    return (class_of(c) & bit) != 0;
}

bool is_blank_class(int c) { return c >= 0 && class_of(c) == 0; }

namespace {

bool is_blank(int c) { return c == ' ' || c == '\t'; }

bool columns_are_blank(const std::string &line, int first, int last) {
    // Only a space counts here: a TAB, or a column past the end of the line, makes the range not
    // blank.
    for (int col = first; col <= last; ++col)
        if (column_char(line, col) != ' ')
            return false;
    return true;
}

bool digits_at(const std::string &line, int first, int count, int radix) {
    for (int d = 0; d < count; ++d)
        if (!is_radix_digit(column_char(line, first + d), radix))
            return false;
    return true;
}

// The first column after the byte slots: a shown cycle count takes the last slot (octal and
// decimal listings write a blank before its bracket).
int code_field_end(const std::string &line, const ListingLayout &layout) {
    // With "]" in column 26, octal and decimal give 22, the blank before the bracket; hexadecimal
    // gives the bracket's own column, 23, since its last byte may touch it.
    if (column_char(line, layout.open_bracket) == '[' &&
        column_char(line, layout.close_bracket) == ']')
        return layout.radix == 16 ? layout.open_bracket : layout.close_bracket - 4;
    return layout.code_field_end;
}

} // namespace

bool has_line_number(const std::string &line, const ListingLayout &layout) {
    bool digit_seen = false;
    // The number must end in the field's last column: "    7" passes, "7    " and "1x2" fail.
    for (int col = layout.number_first; col <= layout.number_last; ++col) {
        const int c = column_char(line, col);
        if (c >= '0' && c <= '9')
            digit_seen = true;
        else if (c != ' ' || digit_seen)
            return false;
    }
    return digit_seen;
}

bool is_expanded_line(const std::string &line, const ListingLayout &layout) {
    return column_char(line, layout.expansion_mark_column()) == EXPANSION_MARK &&
           has_line_number(line, layout);
}

bool is_continuation_line(const std::string &line, const ListingLayout &layout) {
    return columns_are_blank(line, 1, layout.address_last) &&
           digits_at(line, layout.first_byte_digit, layout.digits_per_byte, layout.radix) &&
           !has_line_number(line, layout);
}

std::string byte_columns(const std::string &line, const ListingLayout &layout) {
    if (!digits_at(line, layout.first_byte_digit, layout.digits_per_byte, layout.radix))
        return {};
    const int end = std::min(code_field_end(line, layout) - 1, static_cast<int>(line.size()));
    int last_digit = 0;
    for (int col = layout.first_byte_digit; col <= end; ++col)
        if (is_radix_digit(column_char(line, col), layout.radix))
            last_digit = col;
    // A marker in column 8 and a last digit in column 16 give 9 characters, three hexadecimal
    // bytes.
    const int first = layout.marker_column();
    return line.substr(static_cast<std::size_t>(first) - 1,
                       static_cast<std::size_t>(last_digit + 1 - first));
}

bool more_expected_code(const std::string &line, const ListingLayout &layout, std::string &code) {
    if (!has_line_number(line, layout) || !columns_are_blank(line, 1, layout.code_field_end - 1))
        return false;
    std::size_t at = static_cast<std::size_t>(layout.text_column) - 1;
    while (at < line.size() && is_blank(line[at]))
        ++at;
    const std::string_view prefix = MORE_EXPECTED_CODE;
    // A line that ends before the text column leaves `at` past its end, where substr would throw;
    // min makes that an empty view, which does not match.
    if (std::string_view(line).substr(std::min(at, line.size())).substr(0, prefix.size()) != prefix)
        return false;
    const std::string rest = line.substr(at + prefix.size());
    // Byte columns only: a marker and the digits of each byte.
    const std::size_t stride = static_cast<std::size_t>(layout.slot_stride);
    if (rest.empty() || rest.size() % stride != 0)
        return false;
    // The first character of each stride is the marker and is not tested.
    for (std::size_t i = 0; i < rest.size(); i += stride)
        for (std::size_t d = 1; d < stride; ++d)
            if (!is_radix_digit(static_cast<unsigned char>(rest[i + d]), layout.radix))
                return false;
    code = rest;
    return true;
}
