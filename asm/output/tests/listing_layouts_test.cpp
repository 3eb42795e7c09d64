// The listing writer in every radix and value width (16, 24, 32 bits), read back with the column
// rules of kavcnv and kavscn. kavasm itself always lists 16-bit values, so the wider layouts are
// driven here through the writer directly.
#include "asm_state.h"
#include "listing_columns.h"
#include "listing_convert.h"
#include "listing_scan.h"
#include "output/listing.h"
#include "tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// Puts single lines through the listing writer in nine combinations of radix and value width and
// checks them column by column. A table gives the digits and address column expected for each;
// list_one loads the global assembler state, has list_line write to a temporary file and returns
// the text, which the tests cut into columns or pass to convert_line and scan_line. The state
// outlives each call, so list_one sets it again for each line. The marker test calls reloc_marker
// directly.
struct Layout {
    int radix_option; // 0 hexadecimal, 1 octal, 2 decimal
    int width;
    // The base as listing_layout takes it; list_one uses the option number above, so the two must
    // agree within a row.
    int radix;
    const char *address; // 0x123456 masked to the width, in the address columns
    // Counted from 1, so the matching substr start is one less.
    int address_first;
    const char *bytes;        // 8E 12 34, the last two relocated (s, r under -ff)
    const char *value_digits; // 0x2A as a LIST_VALUE line shows it
};

// Two bytes of 0x123456 are 0x3456, which is 13398 or octal 032126. For one radix and either 3 or
// 4 bytes the address ends in the same column, 12 in hexadecimal and 13 otherwise, so a longer
// address starts further left and the byte columns stay put.
const Layout layouts[] = {
    {0, 2, 16, "3456", 4, " 8Es12r34", "002A"},
    {0, 3, 16, "123456", 7, " 8Es12r34", "00002A"},
    {0, 4, 16, "00123456", 5, " 8Es12r34", "0000002A"},
    {1, 2, 8, "032126", 4, " 216s022r064", "000052"},
    {1, 3, 8, "04432126", 6, " 216s022r064", "00000052"},
    {1, 4, 8, "00004432126", 3, " 216s022r064", "00000000052"},
    {2, 2, 10, "13398", 5, " 142s018r052", "00042"},
    {2, 3, 10, "01193046", 6, " 142s018r052", "00000042"},
    {2, 4, 10, "0001193046", 4, " 142s018r052", "0000000042"},
};

// Holds the text as.listed_text points to, so that pointer does not dangle once list_one has
// returned.
std::string listed_text_buffer;

// Lists one line with the writer and returns what it wrote.
std::string list_one(const Layout &k, std::uint8_t mode, std::int32_t value,
                     const std::vector<std::uint8_t> &bytes, int cycles, const char *text) {
    open_output(as.listing_file, FileHandle(std::tmpfile()));
    as.opt_listing_radix = static_cast<std::uint16_t>(k.radix_option);
    as.value_bytes = k.width;
    as.opt_paginate = 0;
    as.opt_flag_reloc = 2;
    as.opt_cycles = 1;
    as.nlist_depth = 0;
    as.include_depth = -1;
    as.source_count = 1;
    as.current_source = 0;
    as.source_files[0].line_number = 12;
    as.list_mode = mode;
    as.list_value = value;
    as.cycle_info = cycles;
    as.line_error_count = 0;
    as.list_byte_count = static_cast<int>(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        as.list_bytes[i] = bytes[i];
        // Under relocation flag 2 these words print s before the second byte and r before the
        // third, as in " 8Es12r34".
        as.list_byte_marks[i] = i == 1 ? 0x9000 : (i == 2 ? 0x8000 : 0);
    }
    listed_text_buffer = text;
    as.listed_text = listed_text_buffer.c_str();
    list_line();
    // The line may still sit in the OutputFile buffer, so it must reach the file before the
    // rewind, and the rewind must come before reading from a stream just written. Closing comes
    // last because it releases the file.
    flush_output(as.listing_file);
    std::FILE *f = as.listing_file.file.get();
    std::rewind(f);
    std::string out;
    for (int c; (c = std::getc(f)) != EOF;)
        out.push_back(static_cast<char>(c));
    close_output(as.listing_file);
    return out;
}

std::string chomp(std::string s) {
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

class ListingLayouts : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!as.dot)
            init_tables();
    }
    // The last row leaves the width at 4; later tests in the same process get 16-bit values back.
    static void TearDownTestSuite() { as.value_bytes = 2; }
};

} // namespace

TEST_F(ListingLayouts, ColumnsOfEveryRadixAndWidth) {
    for (const Layout &k : layouts) {
        SCOPED_TRACE(testing::Message() << "radix " << k.radix << " width " << k.width);
        const bool wide = k.width != 2;
        // Columns counted from 1. The number takes five and a marker column follows, so the text
        // starts six further on.
        const std::size_t number_col = wide ? 35 : 27;
        const std::size_t text_col = wide ? 41 : 33;

        const std::string code =
            chomp(list_one(k, LIST_CODE, 0x123456, {0x8E, 0x12, 0x34}, 5, "\tldx\t#0x1234 ; c"));
        EXPECT_EQ(code.substr(0, static_cast<std::size_t>(k.address_first) - 1),
                  std::string(static_cast<std::size_t>(k.address_first) - 1, ' '));
        EXPECT_EQ(code.substr(static_cast<std::size_t>(k.address_first) - 1,
                              std::string(k.address).size() + std::string(k.bytes).size()),
                  std::string(k.address) + k.bytes);
        EXPECT_EQ(code.substr(wide ? 30 : 22, 4), "[ 5]");
        EXPECT_EQ(code.substr(number_col - 1, 6), "   12 ");
        EXPECT_EQ(code.substr(text_col - 1), "\tldx\t#0x1234 ; c");

        const std::string value = chomp(list_one(k, LIST_VALUE, 0x2A, {}, 0x80, "x = 42"));
        const std::string digits = k.value_digits;
        // The digits are right-aligned to end in column 25, or 33 when wide, whatever their count;
        // one blank separates them from the line number.
        EXPECT_EQ(value.substr((wide ? 33 : 25) - digits.size(), digits.size() + 1), digits + " ");
        EXPECT_EQ(value.substr(number_col - 1), "   12 x = 42");

        const std::string source = chomp(list_one(k, LIST_SOURCE, 0, {}, 0x80, "\t.area\tX"));
        EXPECT_EQ(source, std::string(number_col - 1 + 3, ' ') + "12 \t.area\tX");

        const std::string block =
            chomp(list_one(k, LIST_BLOCK, 0x123456, {}, 0x80, "b:\t.blkb\t2"));
        EXPECT_EQ(block.substr(number_col - 1), "   12 b:\t.blkb\t2");
        EXPECT_EQ(block.substr(static_cast<std::size_t>(k.address_first) - 1,
                               std::string(k.address).size()),
                  k.address);
    }
}

TEST_F(ListingLayouts, ConverterAndScannerReadWhatTheWriterWrites) {
    for (const Layout &k : layouts) {
        SCOPED_TRACE(testing::Message() << "radix " << k.radix << " width " << k.width);
        // The readers get their columns from the radix and width alone, independently of the state
        // the writer used.
        const ListingLayout layout = listing_layout(k.radix, k.width);
        std::string out;

        // With and without a cycle count, the converter copies exactly the byte columns.
        for (int cycles : {5, 0x80}) {
            const std::string code = chomp(
                list_one(k, LIST_CODE, 0x100, {0x8E, 0x12, 0x34}, cycles, "\tldx\t#0x1234 ; c"));
            ASSERT_TRUE(convert_line(code, layout, out)) << code;
            // The old comment "; c" is replaced: the text before the semicolon stays, then come a
            // tab, a semicolon and the byte columns with their markers.
            EXPECT_EQ(out, std::string("\tldx\t#0x1234 \t;") + k.bytes);
            // Listed again with that comment, the scanner finds the same code.
            const std::string again =
                chomp(list_one(k, LIST_CODE, 0x100, {0x8E, 0x12, 0x34}, cycles, out.c_str()));
            EXPECT_EQ(scan_line(again, layout, false), ScanOutcome::matches) << again;
            // The last byte is now 0x35 while the comment still says 0x34, so the scanner must
            // report the difference.
            const std::string changed =
                chomp(list_one(k, LIST_CODE, 0x100, {0x8E, 0x12, 0x35}, cycles, out.c_str()));
            EXPECT_EQ(scan_line(changed, layout, false), ScanOutcome::code_error) << changed;
        }

        // Continuation lines of a long byte list are dropped.
        std::vector<std::uint8_t> many(20, 0x11);
        std::istringstream lines(list_one(k, LIST_CODE, 0x100, many, 0x80, "\t.db\tmany"));
        std::string line;
        std::getline(lines, line);
        EXPECT_TRUE(convert_line(line, layout, out));
        int continuation = 0;
        while (std::getline(lines, line)) {
            ++continuation;
            EXPECT_FALSE(convert_line(line, layout, out)) << line;
            EXPECT_EQ(scan_line(line, layout, false), ScanOutcome::skipped);
        }
        // Without this the loop above could pass by finding no continuation line at all.
        EXPECT_GT(continuation, 1);

        // These modes list no code bytes, so the converter keeps the text with its own comment and
        // the scanner has nothing to compare.
        for (std::uint8_t mode : {LIST_VALUE, LIST_SOURCE, LIST_BLOCK}) {
            const std::string text_line = chomp(list_one(k, mode, 0x2A, {}, 0x80, "t ; c"));
            ASSERT_TRUE(convert_line(text_line, layout, out)) << text_line;
            EXPECT_EQ(out, "t ; c");
            EXPECT_EQ(scan_line(text_line, layout, false), ScanOutcome::skipped);
        }
    }
}

TEST_F(ListingLayouts, MarkerLetters) {
    struct Case {
        std::uint16_t word;
        int flag;
        char marker;
    };
    // Some rows fix which bit wins: 0x8050 gives p although 0x8010 gives *, 0x8018 gives *
    // although 0x8008 gives u, and 0x800C gives r because 0x04 cancels the u. Flag 1 shows a
    // backquote for either kind of relocatable word.
    const Case cases[] = {
        {0x0000, 2, ' '}, {0x0040, 2, ' '}, // not relocatable
        {0x8000, 0, ' '}, {0x8000, 1, '`'}, {0x9040, 1, '`'}, {0x8000, 2, 'r'}, {0x9000, 2, 's'},
        {0xA000, 2, 'R'}, {0xC000, 2, 'S'}, {0x8040, 2, 'p'}, {0x9040, 2, 'q'}, {0xA040, 2, 'P'},
        {0xC040, 2, 'Q'}, {0x8010, 2, '*'}, {0x9020, 2, 'n'}, {0xA010, 2, 'M'}, {0xC020, 2, 'N'},
        {0x8008, 2, 'u'}, {0x9008, 2, 'v'}, {0xA008, 2, 'U'}, {0xC008, 2, 'V'}, {0x800C, 2, 'r'},
        {0x8004, 2, 'r'}, {0x8050, 2, 'p'}, {0x8018, 2, '*'}, {0x9000, 3, 's'},
    };
    for (const Case &k : cases) {
        as.opt_flag_reloc = static_cast<std::uint16_t>(k.flag);
        EXPECT_EQ(reloc_marker(k.word), k.marker) << std::hex << k.word << " flag " << k.flag;
    }
}
