#include "listing_scan.h"

#include "char_class.h"
#include "text_lines.h"

namespace {


bool is_listed_code_line(const std::string &line, const ListingLayout &layout) {
    // Error letters stand before the address: such lines are never compared.
    for (int col = 1; col < layout.address_first; ++col)
        if (column_char(line, col) != ' ')
            return false;
    bool all_spaces = true;
    bool all_digits = true;
    for (int col = layout.address_first; col <= layout.address_last; ++col) {
        int c = column_char(line, col);
        all_spaces = all_spaces && c == ' ';
        all_digits = all_digits && is_radix_digit(c, layout.radix);
    }
    if (all_spaces || !all_digits)
        return false;
    return is_radix_digit(column_char(line, layout.first_byte_digit), layout.radix);
}

bool characters_differ(int listed, int expected, int radix, bool ignore_markers) {
    // Past the end of the line there is no character to match.
    if (listed < 0 || fold(listed) != fold(expected)) {
        if (!ignore_markers)
            return true;
        return is_radix_digit(listed, radix) && is_radix_digit(expected, radix);
    }
    return false;
}

} // namespace

ScanOutcome scan_line(const std::string &line, const ListingLayout &layout, bool ignore_markers) {
    if (!is_listed_code_line(line, layout))
        return ScanOutcome::skipped;
    const std::size_t marker = static_cast<std::size_t>(layout.marker_column());
    std::size_t semi = line.find(';', marker - 1);
    if (semi == std::string::npos || semi + 1 >= line.size())
        return ScanOutcome::skipped;
    const std::string expected_code = line.substr(semi + 1);

    // The converter copies the marker column too; a hand-written comment may start with a digit.
    int start = is_radix_digit(static_cast<unsigned char>(expected_code[0]), layout.radix)
                    ? layout.first_byte_digit
                    : layout.marker_column();
    for (std::size_t i = 0; i < expected_code.size(); ++i) {
        int listed = column_char(line, start + static_cast<int>(i));
        int expected = static_cast<unsigned char>(expected_code[i]);
        if (characters_differ(listed, expected, layout.radix, ignore_markers))
            return ScanOutcome::code_error;
    }
    return ScanOutcome::matches;
}

ScanCounts scan_listing(std::FILE *input, std::FILE *report, const ListingLayout &layout,
                        bool ignore_markers) {
    ScanCounts counts;
    std::string line;
    while (read_line(input, line, LISTING_LINE_MAX)) {
        ScanOutcome outcome = scan_line(line, layout, ignore_markers);
        if (outcome == ScanOutcome::skipped)
            continue;
        ++counts.compared_lines;
        if (outcome == ScanOutcome::code_error) {
            std::fputs("''", report);
            std::fwrite(line.data(), 1, line.size(), report);
            std::fputs("''\r\n", report);
            ++counts.code_errors;
        }
    }
    return counts;
}
