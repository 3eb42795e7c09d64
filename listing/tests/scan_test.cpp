#include "file_handle.h"
#include "listing_lines.h"
#include "listing_scan.h"

#include <gtest/gtest.h>

#include <cstdio>

using listing_lines::Byte;

namespace {

const char *outcome_name(ScanOutcome o) {
    switch (o) {
    case ScanOutcome::skipped: return "skipped";
    case ScanOutcome::matches: return "matches";
    case ScanOutcome::code_error: return "code error";
    }
    return "?";
}

std::string scan(const std::string &line, int radix = 16, int width = 2, bool ignore = false) {
    return outcome_name(scan_line(line, listing_layout(radix, width), ignore));
}

} // namespace

TEST(Scan, ExpectedCodeAgainstListedBytesInEveryLayout) {
    struct LayoutCase { int radix, width; };
    const LayoutCase layouts[] = {{16, 2}, {16, 3}, {16, 4}, {8, 2}, {8, 3},
                                  {8, 4},  {10, 2}, {10, 3}, {10, 4}};
    const std::vector<Byte> bytes = {{' ', 0x8E}, {'s', 0x12}, {'r', 0x34}};
    const std::vector<Byte> changed = {{' ', 0x8E}, {'s', 0x12}, {'r', 0x35}};
    const std::vector<Byte> unmarked = {{' ', 0x8E}, {' ', 0x12}, {' ', 0x34}};
    for (const LayoutCase &k : layouts) {
        SCOPED_TRACE(testing::Message() << "radix " << k.radix << " width " << k.width);
        const auto listed = [&](const std::vector<Byte> &b, const std::string &comment_bytes,
                                const std::string &errors = "") {
            return listing_lines::code_lines(k.radix, k.width, 0x100, b, 5, 4,
                                             "\tldx\t#0x1234\t\t;" + comment_bytes, errors)[0];
        };
        const std::string expected = listing_lines::byte_columns(k.radix, bytes);
        EXPECT_EQ(scan(listed(bytes, expected), k.radix, k.width), "matches");
        EXPECT_EQ(scan(listed(changed, expected), k.radix, k.width), "code error");
        EXPECT_EQ(scan(listed(changed, expected), k.radix, k.width, true), "code error");
        // A new listing made without -ff differs only in the markers.
        EXPECT_EQ(scan(listed(unmarked, expected), k.radix, k.width), "code error");
        EXPECT_EQ(scan(listed(unmarked, expected), k.radix, k.width, true), "matches");
        // A hand-written comment that begins with a digit is compared from the first digit.
        const std::string plain = listing_lines::byte_columns(k.radix, unmarked);
        EXPECT_EQ(scan(listed(unmarked, plain.substr(1)), k.radix, k.width), "matches");
        EXPECT_EQ(scan(listed(changed, plain.substr(1)), k.radix, k.width), "code error");
        EXPECT_EQ(scan(listed(bytes, expected, "u"), k.radix, k.width), "skipped");
        EXPECT_EQ(scan(listing_lines::source_line(k.width, 3, "x ; 8E"), k.radix, k.width),
                  "skipped");
        EXPECT_EQ(scan(listing_lines::address_line(k.radix, k.width, 0x100, 3, "x ; 8E"), k.radix,
                       k.width),
                  "skipped");
    }
}

TEST(Scan, CommentsAndCase) {
    struct Case { std::string line; bool ignore; std::string outcome; };
    const Case cases[] = {
        {"   0100 8E 12 34              4 \tldx\t#0x1234\t\t; 8e 12 34", false, "matches"},
        {"   0100 8E 12 34              4 \tldx\t#0x1234\t\t;8E", false, "matches"},
        {"   0100 8E 12 34              4 \tldx\t#0x1234\t\t;8E 12 35", false, "code error"},
        {"   0100 8E 12 34              4 \tldx\t#0x1234\t\t;8E 12 34", false, "matches"},
        {"   0100 8E 12 34              4 \tldx\t#0x1234", false, "skipped"},
        {"   0100 8E 12 34              4 \tldx\t#0x1234 ;", false, "skipped"},
        // An ordinary comment is read as expected code and differs.
        {"   0100 8E 12 34              4 \tldx\t#0x1234 ; load x", false, "code error"},
        // Letters of a comment that are hexadecimal digits still count as digits under -i.
        {"   0100 8E 12 34              4 \tldx\t#0x1234 ; load x", true, "code error"},
        {"   0100 8E 12 34              4 \tldx\t#0x1234 ; xyz", true, "matches"},
        // The first ";" counts, even inside a character constant.
        {"   0105 C6 3B                 6 \tldb\t#';\t\t; C6 3B", false, "code error"},
        {"   0100 8E 12 34              4 \tldx\t#0x1234\t\t; 8E 12 34 56 78 90 AB CD", false,
         "code error"},
        {" u 0100 8E 12 34              4 x\t\t; 8E 12 34", false, "skipped"},
        {"   01X0 8E 12 34              4 x\t\t; 8E 12 34", false, "skipped"},
        {"        8E 12 34              4 x\t\t; 8E 12 34", false, "skipped"},
        {"   0100  E 12 34              4 x\t\t; 8E 12 34", false, "skipped"},
        {"   0100 8E;", false, "skipped"},
        {"   0100 8E;8", false, "matches"},
        {"", false, "skipped"},
        {"   0100", false, "skipped"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(scan(k.line, 16, 2, k.ignore), k.outcome) << k.line;
}

TEST(Scan, WholeListingCountsAndEchoesCodeErrors) {
    std::FILE *in = std::tmpfile();
    std::FILE *report = std::tmpfile();
    ASSERT_TRUE(in && report);
    const std::string listing =
        "\fKavrix Assembler V04.11  (Motorola 6809), page 1.\r\n"
        "   0100 8E 12 34              4 a\t\t; 8E 12 34\r\n"
        "   0103 86 42                 5 b\t\t; 86 41   \r\n"
        + std::string(300, 'z') + "\n"
        + "   0105 12                    6 c\t\t; 12\n";
    std::fwrite(listing.data(), 1, listing.size(), in);
    std::rewind(in);
    ScanCounts counts = scan_listing(in, report, listing_layout(16, 2), false);
    EXPECT_EQ(counts.compared_lines, 3);
    EXPECT_EQ(counts.code_errors, 1);
    std::rewind(report);
    char buf[256] = {};
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, report);
    EXPECT_EQ(std::string(buf, n), "''   0103 86 42                 5 b\t\t; 86 41''\r\n");
    std::fclose(in);
    std::fclose(report);
}

// A code line whose expected code stands past column 255 is still one line and is compared.
TEST(Scan, APhysicalLineIsOneLineHoweverLong) {
    const std::string code_line = "   0100 8E 12 34              4 lda " + std::string(240, 'a');
    struct Case {
        const char *what;
        std::string listing;
        long compared, errors;
    };
    const Case cases[] = {
        {"the same code", code_line + "\t; 8E 12 34\n", 1, 0},
        {"other code", code_line + "\t; 8E 12 35\n", 1, 1},
    };
    for (const Case &c : cases) {
        FileHandle in(std::tmpfile());
        FileHandle report(std::tmpfile());
        ASSERT_TRUE(in && report);
        std::fwrite(c.listing.data(), 1, c.listing.size(), in.get());
        std::rewind(in.get());
        ScanCounts counts = scan_listing(in.get(), report.get(), listing_layout(16, 2), false);
        EXPECT_EQ(counts.compared_lines, c.compared) << c.what;
        EXPECT_EQ(counts.code_errors, c.errors) << c.what;
    }
}
