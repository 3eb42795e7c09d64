/*
 * Checks how the code bytes of an assembler listing line are compared with the expected bytes
 * written after the first ";" on it. Single lines go through the scan helper, which builds a
 * layout from radix and width and turns the outcome into text. Whole listings are written to a
 * temporary file, rewound and given to scan_listing, whose counts are checked. Two of the three
 * listing tests then rewind the report file as well and compare the echoed text exactly. The tests
 * share no state, since each run makes its own files.
 */
#include "file_handle.h"
#include "listing_lines.h"
#include "listing_scan.h"

#include <gtest/gtest.h>

#include <cstdio>

using listing_lines::Byte;

namespace {

// The left operand is taken by value, so joining a listing from shared pieces such as header
// leaves those pieces unchanged for the other cases.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char *outcome_name(ScanOutcome o) {
    switch (o) {
    case ScanOutcome::skipped: return "skipped";
    case ScanOutcome::matches: return "matches";
    case ScanOutcome::code_error: return "code error";
    }
    // A value outside the three enumerators yields "?", which equals no expected outcome, so the
    // test fails with a readable mismatch.
    return "?";
}

// Returning std::string rather than the const char * makes EXPECT_EQ compare the characters and
// not two pointers. The defaults are the layout that the literal lines in the other tests are
// written in.
std::string scan(const std::string &line, int radix = 16, int width = 2, bool ignore = false) {
    return outcome_name(scan_line(line, listing_layout(radix, width), ignore));
}

} // namespace

TEST(Scan, ExpectedCodeAgainstListedBytesInEveryLayout) {
    struct LayoutCase {
        int radix, width;
    };
    const LayoutCase layouts[] = {{16, 2}, {16, 3}, {16, 4}, {8, 2}, {8, 3},
                                  {8, 4},  {10, 2}, {10, 3}, {10, 4}};
    // The three lists differ in one respect each: changed has another last digit (0x35 for 0x34),
    // while unmarked has the same values with blanks in place of the s and r markers.
    const std::vector<Byte> bytes = {{' ', 0x8E}, {'s', 0x12}, {'r', 0x34}};
    const std::vector<Byte> changed = {{' ', 0x8E}, {'s', 0x12}, {'r', 0x35}};
    const std::vector<Byte> unmarked = {{' ', 0x8E}, {' ', 0x12}, {' ', 0x34}};
    for (const LayoutCase &k : layouts) {
        SCOPED_TRACE(testing::Message() << "radix " << k.radix << " width " << k.width);
        const auto listed = [&](const std::vector<Byte> &b, const std::string &comment_bytes,
                                const std::string &errors = "") {
            // Only the first line that code_lines returns is scanned, because scan_line judges one
            // line on its own.
            return listing_lines::code_lines(k.radix, k.width, 0x100, b, 5, 4,
                                             "\tldx\t#0x1234\t\t;" + comment_bytes, errors)[0];
        };
        // The expected text is rendered in the same radix as the listed bytes, so one set of
        // values serves all nine layouts.
        const std::string expected = listing_lines::byte_columns(k.radix, bytes);
        EXPECT_EQ(scan(listed(bytes, expected), k.radix, k.width), "matches");
        EXPECT_EQ(scan(listed(changed, expected), k.radix, k.width), "code error");
        // Ignoring markers must not hide a changed digit, so this stays an error with the flag
        // set.
        EXPECT_EQ(scan(listed(changed, expected), k.radix, k.width, true), "code error");
        // A new listing made without -ff differs only in the markers.
        EXPECT_EQ(scan(listed(unmarked, expected), k.radix, k.width), "code error");
        EXPECT_EQ(scan(listed(unmarked, expected), k.radix, k.width, true), "matches");
        // A hand-written comment that begins with a digit is compared from the first digit.
        const std::string plain = listing_lines::byte_columns(k.radix, unmarked);
        EXPECT_EQ(scan(listed(unmarked, plain.substr(1)), k.radix, k.width), "matches");
        EXPECT_EQ(scan(listed(changed, plain.substr(1)), k.radix, k.width), "code error");
        // An error letter takes the line out of the comparison even though its bytes agree with
        // the comment.
        EXPECT_EQ(scan(listed(bytes, expected, "u"), k.radix, k.width), "skipped");
        // This line and the next have "8E" in the comment but no code bytes to hold it against, so
        // both are skipped rather than reported.
        EXPECT_EQ(scan(listing_lines::source_line(k.width, 3, "x ; 8E"), k.radix, k.width),
                  "skipped");
        EXPECT_EQ(scan(listing_lines::address_line(k.radix, k.width, 0x100, 3, "x ; 8E"), k.radix,
                       k.width),
                  "skipped");
    }
}

TEST(Scan, CommentsAndCase) {
    struct Case {
        std::string line;
        bool ignore;
        std::string outcome;
    };
    // On a single line the expected code may be shorter than the listed code: ";8E" matches 8E 12
    // 34, and ";8" matches 8E. It may not be longer, so eight expected bytes against three listed
    // ones are an error. An empty comment is skipped, as is a line whose address is missing or
    // malformed or whose first byte lacks a digit.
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
    // The page heading and the 300 z's must not be counted, which leaves the lines at 0100, 0103
    // and 0105 as the three compared. Only 0103 differs, 42 against 41. Its trailing blanks and
    // line end are absent from the echo, which gets its own quotes and "\r\n".
    const std::string listing = "\fKavrix Assembler V04.11  (Motorola 6809), page 1.\r\n"
                                "   0100 8E 12 34              4 a\t\t; 8E 12 34\r\n"
                                "   0103 86 42                 5 b\t\t; 86 41   \r\n" +
                                std::string(300, 'z') + "\n" +
                                "   0105 12                    6 c\t\t; 12\n";
    std::fwrite(listing.data(), 1, listing.size(), in);
    // A stream open for both writing and reading needs a repositioning call between the two, and
    // the scan has to start at the first byte.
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
    // The 240 letters put the expected code past column 255. If the line were cut there, the
    // comment would be lost and compared_lines would be 0 instead of 1.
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

// A call is compared with every byte of its expansion: its expected code must match them
// exactly, continued on ";+" lines after the expansion when it did not fit on the call's line.
TEST(Scan, CallsAgainstAllTheBytesOfTheirExpansion) {
    // The call has an address but no bytes of its own. It ends in ";" so that each case can append
    // its expected code.
    const std::string call = "   0000                       7 \tm\t\t\t;";
    const std::string one = "   0000 34 06                 7+\tpshs\ta,b ; an old comment";
    // Six bytes fill this line's columns and the seventh, BC, stands on cont. With 34 06 from the
    // first expanded line the expansion has nine bytes, the nine in all.
    const std::string two =
        "   0002 8E 12 34 56 78 9A     7+\t.db\t0x8E,0x12,0x34,0x56,0x78,0x9A,0xBC";
    const std::string cont = "        BC";
    // This ordinary line follows the expansion and matches in each case, so it adds one to the
    // compared count and shows that normal comparison resumes.
    const std::string plain = "   0010 12                    8 \tnop\t\t\t; 12";
    const std::vector<std::string> header = {"\fKavrix Assembler V04.11  (Motorola 6809), page 2.",
                                             "Hexidecimal [16-Bits]", "", "", ""};
    const std::string all = " 34 06 8E 12 34 56 78 9A BC";
    struct Case {
        const char *what;
        std::vector<std::string> listing;
        bool ignore;
        long compared, errors;
    };
    // A compared count of 2 means the call and the nop; 1 means the call was left out. Unlike a
    // single line, a call accepts no shorter expected code: eight of the nine bytes are an error.
    // In the continued case, 34 06 8E, 12 34 56 and 78 9A BC add up to the nine.
    const Case cases[] = {
        {"the same bytes", {call + all, one, two, cont, plain}, false, 2, 0},
        {"in lower case, from the first digit",
         {call + "34 06 8e 12 34 56 78 9a bc", one, two, cont, plain},
         false,
         2,
         0},
        {"a byte changed",
         {call + " 34 06 8E 12 34 56 78 9A BD", one, two, cont, plain},
         false,
         2,
         1},
        {"a byte more in the expansion",
         {call + " 34 06 8E 12 34 56 78 9A", one, two, cont, plain},
         false,
         2,
         1},
        {"a byte fewer in the expansion", {call + all + " 00", one, two, cont, plain}, false, 2, 1},
        {"the rest on lines of their own",
         {call + " 34 06 8E", one, two, cont, "                              8 \t\t\t\t;+ 12 34 56",
          "                              9 \t\t\t\t;+ 78 9A BC", plain},
         false,
         2,
         0},
        {"a byte changed on such a line",
         {call + " 34 06 8E", one, two, cont, "                              8 \t\t\t\t;+ 12 34 56",
          "                              9 \t\t\t\t;+ 78 9A BD", plain},
         false,
         2,
         1},
        {"a page break inside the expansion",
         std::vector<std::string>{call + all, one} + header +
             std::vector<std::string>{two, cont, plain},
         false, 2, 0},
        {"relocation markers differ: only under -i",
         {call + " 34 06 8Es12r34 56 78 9A BC", one, two, cont, plain},
         false,
         2,
         1},
        {"relocation markers differ under -i",
         {call + " 34 06 8Es12r34 56 78 9A BC", one, two, cont, plain},
         true,
         2,
         0},
        {"a call without expected code is not compared",
         {"   0000                       7 \tm", one, two, cont, plain},
         false,
         1,
         0},
        {"error letters on an expanded line: not compared",
         {call + all, one, "u" + two.substr(1), cont, plain},
         false,
         1,
         0},
        {"an expansion without bytes: the call is a line like any other",
         {"   0000                       7 \tm\t\t; xyz", "                     0002     7+n = 2",
          plain},
         false,
         1,
         0},
    };
    for (const Case &c : cases) {
        FileHandle in(std::tmpfile());
        FileHandle report(std::tmpfile());
        ASSERT_TRUE(in && report);
        for (const std::string &line : c.listing)
            std::fprintf(in.get(), "%s\n", line.c_str());
        std::rewind(in.get());
        ScanCounts counts = scan_listing(in.get(), report.get(), listing_layout(16, 2), c.ignore);
        EXPECT_EQ(counts.compared_lines, c.compared) << c.what;
        EXPECT_EQ(counts.code_errors, c.errors) << c.what;
        // A code error is reported on the call's line.
        std::rewind(report.get());
        char buf[512] = {};
        // The fread argument is evaluated before the string constructor copies from buf, so the
        // text is already there when it is read.
        const std::string echoed(buf, std::fread(buf, 1, sizeof buf - 1, report.get()));
        // The call must be the first entry of each listing, since the echo is compared with that
        // entry. Exact equality also rules out echoes of expanded or ";+" lines.
        EXPECT_EQ(echoed, c.errors ? "''" + c.listing[0] + "''\r\n" : "") << c.what;
    }
}
