// The column readers must find what the listing writer's formats put on a line, for every radix
// and value width.
#include "listing_columns.h"
#include "listing_lines.h"

#include <gtest/gtest.h>

using listing_lines::Byte;

namespace {

struct LayoutCase {
    int radix, width;
};
// Each radix is paired with each width because both move the columns: a hex byte takes three
// columns with its marker, an octal or decimal one four, and widths 3 and 4 start the byte field
// further right than width 2.
const LayoutCase all_layouts[] = {{16, 2}, {16, 3}, {16, 4}, {8, 2}, {8, 3},
                                  {8, 4},  {10, 2}, {10, 3}, {10, 4}};

// Columns count from 1 and both ends are included, so columns 4 to 7 become substr(3, 4). A first
// column of 0 would wrap to a huge offset and make substr throw.
std::string columns(const std::string &line, int first, int last) {
    return line.substr(static_cast<std::size_t>(first) - 1,
                       static_cast<std::size_t>(last - first + 1));
}

} // namespace

TEST(ListingColumns, FieldsStandWhereTheWriterPutsThem) {
    for (const LayoutCase &k : all_layouts) {
        SCOPED_TRACE(testing::Message() << "radix " << k.radix << " width " << k.width);
        const ListingLayout l = listing_layout(k.radix, k.width);
        // 0xABCD brings letters into the hex address. Octal 07654 prints at width 2 as 007654 in
        // octal and 04012 in decimal, so leading zeros are checked as well.
        const unsigned long address = k.radix == 16 ? 0xABCD : 07654;
        std::vector<Byte> bytes;
        for (int i = 0; i < l.bytes_per_line; ++i)
            bytes.push_back({'`', static_cast<unsigned>(0xA0 + i)});
        std::string line =
            listing_lines::code_lines(k.radix, k.width, address, bytes, -1, 12345, "text")[0];

        // The address ends right before the first marker, whatever the radix pads it with.
        const std::string address_text = columns(line, l.address_first, l.address_last);
        for (char c : address_text)
            EXPECT_TRUE(is_radix_digit(static_cast<unsigned char>(c), k.radix)) << address_text;
        EXPECT_EQ(column_char(line, l.address_first - 1), ' ');
        for (int i = 0; i < l.bytes_per_line; ++i) {
            EXPECT_EQ(column_char(line, l.byte_digit_column(i) - 1), '`') << "slot " << i;
            // The expected byte gets a blank marker that substr(1) drops again, leaving only
            // digits: 0xA0 in slot 0 reads A0, 240 or 160 by radix.
            EXPECT_EQ(columns(line, l.byte_digit_column(i),
                              l.byte_digit_column(i) + l.digits_per_byte - 1),
                      listing_lines::byte_columns(k.radix, {{' ', 0xA0u + i}}).substr(1));
        }
        // In hex at width 2 the digits start at columns 9, 12 and so on up to 24. A seventh slot
        // would start at 27, one past the field's end at 26.
        EXPECT_EQ(l.byte_digit_column(l.bytes_per_line), l.code_field_end + 1);
        EXPECT_EQ(columns(line, l.number_first, l.number_last), "12345");
        EXPECT_EQ(line.substr(static_cast<std::size_t>(l.text_column) - 1), "text");

        // The cycle count takes the place of the last slot, so the last byte moves to a
        // continuation line, which [0] leaves out.
        std::string with_cycles =
            listing_lines::code_lines(k.radix, k.width, address, bytes, 7, 12345, "text")[0];
        EXPECT_EQ(columns(with_cycles, l.open_bracket, l.close_bracket), "[ 7]");
        EXPECT_EQ(with_cycles.size(), line.size()) << "same columns with a cycle count";
    }
}

TEST(ListingColumns, DigitAndBlankClasses) {
    struct Case {
        int c;
        bool hex, octal, decimal, blank;
    };
    // Masking -1 with 0x7F would give 0x7F, which is in the blank class, so the end of the line
    // must be told apart before bit 7 is dropped. 0xB5 masks to 0x35, the digit 5.
    const Case cases[] = {
        {'0', true, true, true, false},    {'7', true, true, true, false},
        {'8', true, false, true, false},   {'a', true, false, false, false},
        {'F', true, false, false, false},  {'g', false, false, false, false},
        {' ', false, false, false, true},  {'\t', false, false, false, true},
        {'`', false, false, false, true},  {';', false, false, false, true},
        {'[', false, false, false, true},  {0x7F, false, false, false, true},
        {'$', false, false, false, false}, {'*', false, false, false, false},
        {0, false, false, false, false},   {0xB5, true, true, true, false}, // bit 7 ignored
        {-1, false, false, false, false}, // past the end of the line
    };
    for (const Case &k : cases) {
        EXPECT_EQ(is_radix_digit(k.c, 16), k.hex) << k.c;
        EXPECT_EQ(is_radix_digit(k.c, 8), k.octal) << k.c;
        EXPECT_EQ(is_radix_digit(k.c, 10), k.decimal) << k.c;
        EXPECT_EQ(is_blank_class(k.c), k.blank) << k.c;
    }
}
