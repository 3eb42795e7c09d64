#include "listing_scan.h"

#include "char_class.h"
#include "text_lines.h"

#include <string_view>

namespace {

// Error letters stand before the address.
bool columns_before_address_blank(const std::string &line, const ListingLayout &layout) {
    for (int col = 1; col < layout.address_first; ++col)
        if (column_char(line, col) != ' ')
            return false;
    return true;
}

bool is_listed_code_line(const std::string &line, const ListingLayout &layout) {
    // Lines with error letters are never compared.
    if (!columns_before_address_blank(line, layout))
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

ScanOutcome scan_call(const CallLines &call, const ListingLayout &layout, bool ignore_markers) {
    if (!call.expanded || call.bytes.empty())
        return scan_line(call.line, layout, ignore_markers);
    // Lines with error letters are not compared.
    if (call.error_letters || !columns_before_address_blank(call.line, layout))
        return ScanOutcome::skipped;
    const std::size_t semi =
        call.line.find(';', static_cast<std::size_t>(layout.marker_column()) - 1);
    if (semi == std::string::npos)
        return ScanOutcome::skipped;
    const std::string expected_code = call.line.substr(semi + 1) + call.more_expected;
    if (expected_code.empty())
        return ScanOutcome::skipped;
    // As on a single line, expected code starting with a digit leaves out the first marker; and
    // here every byte must be there, no more and no fewer.
    std::string_view listed = call.bytes;
    if (is_radix_digit(static_cast<unsigned char>(expected_code[0]), layout.radix))
        listed.remove_prefix(1);
    if (listed.size() != expected_code.size())
        return ScanOutcome::code_error;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (characters_differ(static_cast<unsigned char>(listed[i]),
                              static_cast<unsigned char>(expected_code[i]), layout.radix,
                              ignore_markers))
            return ScanOutcome::code_error;
    return ScanOutcome::matches;
}

namespace {

void count_outcome(const std::string &line, ScanOutcome outcome, std::FILE *report,
                   ScanCounts &counts) {
    if (outcome == ScanOutcome::skipped)
        return;
    ++counts.compared_lines;
    if (outcome == ScanOutcome::code_error) {
        std::fputs("''", report);
        std::fwrite(line.data(), 1, line.size(), report);
        std::fputs("''\r\n", report);
        ++counts.code_errors;
    }
}

} // namespace

ScanCounts scan_listing(std::FILE *input, std::FILE *report, const ListingLayout &layout,
                        bool ignore_markers) {
    ScanCounts counts;
    std::string line;
    std::string more;
    // Each line is held until the next one shows whether an expansion follows it.
    CallLines held;
    bool holding = false;
    while (read_line(input, line, LISTING_LINE_MAX)) {
        if (is_expanded_line(line, layout)) {
            if (holding) {
                held.expanded = true;
                held.error_letters =
                    held.error_letters || !columns_before_address_blank(line, layout);
                held.bytes += byte_columns(line, layout);
            }
            continue;
        }
        if (holding && is_continuation_line(line, layout)) {
            held.bytes += byte_columns(line, layout);
            continue;
        }
        if (holding && held.expanded && more_expected_code(line, layout, more)) {
            held.more_expected += more;
            continue;
        }
        // Page headers and the like compare nothing and do not part a call from its expansion.
        if (!has_line_number(line, layout) &&
            scan_line(line, layout, ignore_markers) == ScanOutcome::skipped)
            continue;
        if (holding)
            count_outcome(held.line, scan_call(held, layout, ignore_markers), report, counts);
        held = CallLines{line, false, false, byte_columns(line, layout), ""};
        holding = true;
    }
    if (holding)
        count_outcome(held.line, scan_call(held, layout, ignore_markers), report, counts);
    return counts;
}
