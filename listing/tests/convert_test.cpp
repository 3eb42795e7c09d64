/*
 * Checks the listing converter at two levels. Single lines go through convert, which cleans a line
 * and hands it to convert_line, so each is judged without its neighbours. Whole listings go
 * through convert_listing by way of temporary files, because joining a call with its expansion,
 * and tracking open definitions, depends on the lines before and after. Input lines come from the
 * listing_lines builders where a case has to hold in several layouts, and are spelled out where
 * exact columns matter; spelled-out lines fit only the radix and width they are converted with.
 */
#include "file_handle.h"
#include "listing_convert.h"
#include "listing_lines.h"
#include "text_lines.h"

#include <gtest/gtest.h>

using listing_lines::Byte;

namespace {

struct LayoutCase {
    int radix, width;
};
// Three radixes with three widths. Loops over this table name the pair in their failure messages,
// since the same expectation runs nine times.
const LayoutCase all_layouts[] = {{16, 2}, {16, 3}, {16, 4}, {8, 2}, {8, 3},
                                  {8, 4},  {10, 2}, {10, 3}, {10, 4}};

// Cleans and converts one line; "<dropped>" when the converter drops it.
std::string convert(std::string line, int radix = 16, int width = 2) {
    // convert_line expects a cleaned line. The parameter is a copy, so the caller's string is left
    // alone.
    clean_line(line);
    std::string out;
    // A kept line with no text gives "", so a dropped line needs a result of its own to be told
    // apart from it.
    return convert_line(line, listing_layout(radix, width), out) ? out : "<dropped>";
}

} // namespace

TEST(Convert, EveryKindOfListedLineInEveryLayout) {
    // Each byte is a marker character and a value; the marker is listed in the column before the
    // digits.
    const std::vector<Byte> three = {{' ', 0x8E}, {' ', 0x12}, {' ', 0x34}};
    const std::vector<Byte> marked = {{' ', 0xBD}, {'s', 0x01}, {'r', 0x02}};
    for (const LayoutCase &k : all_layouts) {
        SCOPED_TRACE(testing::Message() << "radix " << k.radix << " width " << k.width);
        const auto code = [&](const std::vector<Byte> &bytes, int cycles, const std::string &text,
                              const std::string &errors = "") {
            return listing_lines::code_lines(k.radix, k.width, 0x1234, bytes, cycles, 7, text,
                                             errors)[0];
        };
        const std::string cols = listing_lines::byte_columns(k.radix, three);

        // The text without its comment is 20 columns wide, blank included, so two tabs take it to
        // 24 and then 32. The blank before the old ";" stays.
        EXPECT_EQ(convert(code(three, -1, "start:  ldx #0x1234 ; load x"), k.radix, k.width),
                  "start:  ldx #0x1234 \t\t;" + cols);
        // The cycle count is not copied.
        EXPECT_EQ(convert(code(three, 4, "\tldx\t#0x1234"), k.radix, k.width),
                  "\tldx\t#0x1234\t\t;" + cols);
        // The markers s and r must come through as listed, because the scanner may compare them
        // too.
        EXPECT_EQ(convert(code(marked, 8, "\tjsr\tfar"), k.radix, k.width),
                  "\tjsr\tfar\t\t;" + listing_lines::byte_columns(k.radix, marked));
        // Error letters are not the converter's business.
        EXPECT_EQ(convert(code(three, -1, "\tnop", "ua"), k.radix, k.width), "\tnop\t\t\t;" + cols);

        // Only a line with bytes loses its comment; a plain source line is copied from the text
        // column on, unchanged.
        EXPECT_EQ(
            convert(listing_lines::source_line(k.width, 3, "\t.area\tDATA ; c"), k.radix, k.width),
            "\t.area\tDATA ; c");
        // An empty source line is kept as an empty line, so the blank lines of the source survive.
        EXPECT_EQ(convert(listing_lines::source_line(k.width, 4, ""), k.radix, k.width), "");
        // The value stands in the listing's columns but does not fill the first byte slot, so the
        // line counts as source and gets no expected code.
        EXPECT_EQ(convert(listing_lines::value_line(k.radix, k.width, 0x2A, 5, "x = 42"), k.radix,
                          k.width),
                  "x = 42");
        EXPECT_EQ(convert(listing_lines::address_line(k.radix, k.width, 0x100, 6, "buf: .blkb 4"),
                          k.radix, k.width),
                  "buf: .blkb 4");
        // An instruction that generated no bytes lists as an address without code.
        EXPECT_EQ(convert(code({}, -1, "here:"), k.radix, k.width), "here:");
    }
}

TEST(Convert, LongByteListKeepsTheFirstLineAndDropsContinuations) {
    for (const LayoutCase &k : all_layouts) {
        SCOPED_TRACE(testing::Message() << "radix " << k.radix << " width " << k.width);
        std::vector<Byte> bytes;
        for (unsigned i = 0; i < 20; ++i)
            bytes.push_back({' ', i});
        const ListingLayout layout = listing_layout(k.radix, k.width);
        const auto lines =
            listing_lines::code_lines(k.radix, k.width, 0x10, bytes, -1, 9, "\t.db\tmany");
        // At least two continuation lines are needed to show that the later ones are dropped as
        // well as the first; the assertion also guards lines[0].
        ASSERT_GT(lines.size(), 2u);
        // The first line carries bytes_per_line bytes, and those alone become its expected code.
        // The bytes of continuation lines are used only when an expansion follows the held line.
        const std::vector<Byte> first(bytes.begin(), bytes.begin() + layout.bytes_per_line);
        EXPECT_EQ(convert(lines[0], k.radix, k.width),
                  "\t.db\tmany\t\t;" + listing_lines::byte_columns(k.radix, first));
        // A continuation line has digits in the first byte slot like a code line, but it ends
        // before the text column, and that is what drops it.
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(convert(lines[i], k.radix, k.width), "<dropped>") << lines[i];
    }
}

TEST(Convert, TabsBringTheCommentToColumn32) {
    struct Case {
        std::string text, expected;
    };
    // Tab stops are 8 apart. A width of 23 needs two tabs (24, 32), 24 and 31 need one, and from
    // 32 on the ";" follows the text directly.
    const Case cases[] = {
        {";comment only", "\t\t\t\t;"},
        {"nop", "nop\t\t\t\t;"},
        {"a\tb", "a\tb\t\t\t;"}, // width 9
        {std::string(23, 'x'), std::string(23, 'x') + "\t\t;"},
        {std::string(24, 'x'), std::string(24, 'x') + "\t;"},
        {std::string(31, 'x'), std::string(31, 'x') + "\t;"},
        {std::string(32, 'x'), std::string(32, 'x') + ";"},
        {"\t\t\t\tx", "\t\t\t\tx;"},          // width 33
        {"lda #';' ; c", "lda #';' \t\t\t;"}, // ';' is a constant, then ' another
        {"x  ;", "x  \t\t\t\t;"},             // blanks before the ";" stay
    };
    for (const Case &k : cases) {
        const std::string line =
            listing_lines::code_lines(16, 2, 0, {{' ', 0x12}}, -1, 1, k.text)[0];
        // The expected code is the blank marker and the two digits of the single byte 0x12.
        EXPECT_EQ(convert(line), k.expected + " 12") << k.text;
    }
}

// A ";" read as the character of a constant ('c takes one character, "cc two, each with the
// assembler's escapes) does not start the comment.
TEST(Convert, CharacterConstantsHideTheirSemicolon) {
    struct Case {
        std::string text, expected;
    };
    // After an apostrophe one character is stepped over, after a double quote two, and an escape
    // counts as one. In '\073;c the escape takes the backslash and three digits, so the ";" starts
    // the comment; in '\0737 the last 7 is ordinary text. In '\; the backslash is the whole
    // constant and the ";" after it starts the comment. In "\t;;c the constant is the escape and
    // the first ";", and the second one starts the comment. A constant cut off by the end of the
    // line must not be read past that end.
    const Case cases[] = {
        {"\tldb\t#';\t; semicolon in a constant", "\tldb\t#';\t\t;"},
        {"\tldd\t#\";x ; two characters", "\tldd\t#\";x \t\t;"},
        {"\tldd\t#\"x; ; the second of two", "\tldd\t#\"x; \t\t;"},
        {"\tcmpa\t#'\" ; a quote as the constant", "\tcmpa\t#'\" \t\t;"},
        {"\tlda\t#'' ; a quote as the constant", "\tlda\t#'' \t\t;"},
        {"\tlda\t#'\\n ; escape letter", "\tlda\t#'\\n \t\t;"},
        {"\tlda\t#'\\073;c", "\tlda\t#'\\073\t\t;"}, // octal: three digits at most
        {"\tlda\t#'\\0737;c", "\tlda\t#'\\0737\t\t;"},
        {"\tlda\t#'\\;c", "\tlda\t#'\\\t\t;"}, // no escape: the backslash alone
        {"\tldd\t#\"\\t;;c", "\tldd\t#\"\\t;\t\t;"},
        {"\t.db\t';,';,'a ; c", "\t.db\t';,';,'a \t;"},
        {"\tlda\t#'", "\tlda\t#'\t\t;"}, // the line ends inside the constant
        {"\tldd\t#\";", "\tldd\t#\";\t\t;"},
    };
    for (const Case &k : cases) {
        const std::string line =
            listing_lines::code_lines(16, 2, 0, {{' ', 0x12}}, -1, 1, k.text)[0];
        EXPECT_EQ(convert(line), k.expected + " 12") << k.text;
    }
}

// The listing holds the included lines right after the .include line, so the converted source
// keeps that line only as a comment: it must not read the file a second time.
TEST(Convert, IncludeLineBecomesAComment) {
    struct Case {
        std::string text, expected;
    };
    // The ";" goes in directly before the operation, so labels ahead of it still define their
    // names; "a: b:: 1$:" shows that several labels are stepped over, with one colon or two. The
    // name matches in either case of letters. In "x = .include" the operation found is x, as no
    // colon follows it, and a line starting with ";" has no operation at all.
    const Case cases[] = {
        {"\t.include \"defs.inc\"", "\t;.include \"defs.inc\""},
        {".INCLUDE /defs.inc/ ; c", ";.INCLUDE /defs.inc/ ; c"},
        {"here:\t.include \"text.inc\"", "here:\t;.include \"text.inc\""},
        {"a: b:: 1$: \t.Include\t'x'", "a: b:: 1$: \t;.Include\t'x'"},
        // Not the directive: other names, a comment, a name that only begins alike.
        {"\t.includes \"x\"", "\t.includes \"x\""},
        {"; .include \"x\"", "; .include \"x\""},
        {"\tinclude \"x\"", "\tinclude \"x\""},
        {"\t.title\t.include", "\t.title\t.include"},
        {"x = .include", "x = .include"},
    };
    for (const LayoutCase &layout : all_layouts) {
        for (const Case &k : cases) {
            // convert_line treats its line as standing outside a definition; .include lines inside
            // one need a whole listing and are checked further down.
            const std::string line = listing_lines::source_line(layout.width, 5, k.text);
            EXPECT_EQ(convert(line, layout.radix, layout.width), k.expected)
                << k.text << " radix " << layout.radix << " width " << layout.width;
        }
    }
}

TEST(Convert, LinesThatFailTheColumnTests) {
    // Most of these have a character that is neither digit nor blank in a tested column, or end
    // inside the byte slots. The line with six bytes and no text passes the slot tests and is
    // dropped only because it ends before the text column.
    const char *dropped[] = {
        "",
        "\fKavrix Assembler V04.11  (Motorola 6809), page 1.",
        "Hexidecimal [16-Bits]",
        "Symbol Table",
        "    answer         =   002A     | buf              0115",
        "   0100 8E",                          // slots past the end of the line
        "       07 08 09",                     // continuation line
        "   0100 8E 12 34 56 78 9A",           // code without source text
        "   01G0 8E                    1 x",   // not an address
        "   0100 8E 1Z                 1 x",   // not a byte
        "                           1x2 text", // line number field
    };
    for (const char *line : dropped)
        EXPECT_EQ(convert(line), "<dropped>") << line;
    // A NUL inside the byte columns is neither digit nor blank.
    std::string with_nul = "   0100 8E 12                 1 x";
    // Index 12 is column 13, the second digit of the second byte; the line would be converted
    // without this change.
    with_nul[12] = '\0';
    EXPECT_EQ(convert(with_nul), "<dropped>");
}

TEST(Convert, CodeLineReachesOnlyToTheLastDigitBeforeTheCycleCount) {
    // Octal and decimal listings put a space before the opening bracket; the copied byte columns
    // stop at the last digit of the last byte.
    EXPECT_EQ(convert("   000017 020 256 231 [10]    8 \tldy\t[x]", 8),
              "\tldy\t[x]\t\t; 020 256 231");
    // The five blanks between the last byte and the bracket are not copied: the copy ends at the 4
    // of 174, in column 17.
    EXPECT_EQ(convert("    00015 016 174     [ 2]    8 \tlda\t#", 10), "\tlda\t#\t\t; 016 174");
    // In hexadecimal the bracket touches the fifth byte. The scan has to stop before it, or the 4
    // of the cycle count would be taken for the last digit of the code.
    EXPECT_EQ(convert("   0100 8E 12 34 56 78[ 4]    8 x"), "x\t\t\t\t; 8E 12 34 56 78");
    // A bracket pair alone does not make a code line of a source line.
    EXPECT_EQ(convert("                      [ 4]    8 x"), "x");
}

TEST(Convert, GarbageAndVeryLongLinesNeverCutTheOutput) {
    const std::string text(5000, 'y');
    const std::string line = listing_lines::code_lines(16, 2, 0, {{' ', 0xAB}}, -1, 1, "z")[0];
    // The one-character text "z" is replaced by 5000 characters. They are already past column 32,
    // so the ";" follows them with no tab.
    EXPECT_EQ(convert(line.substr(0, line.size() - 1) + text), text + "; AB");

    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary.push_back(static_cast<char>(i));
    EXPECT_EQ(convert(binary), "<dropped>");
    std::string cleaned = binary;
    clean_line(cleaned);
    // The same bytes are kept once they stand in the text column, after a valid line number. The
    // expected text is cleaned as well, because convert cleans its input.
    EXPECT_EQ(convert("                              1 " + binary), cleaned);
}

// A listing line longer than the old 255-character reads is one line: the text past 255 belongs
// to it and is converted with it, never as a line of its own.
TEST(Convert, APhysicalLineIsOneLineHoweverLong) {
    const std::string long_text(300, 'w');
    const std::string code_line = "   0100 8E 12 34              4 lda ";
    struct Case {
        const char *what;
        std::string listing;
        std::string converted;
    };
    // In the last case the part that looks like a code line starts after 32 + 230 = 262
    // characters. Were the line read in pieces of 255, that part could be taken for a line with
    // code; read whole, it is plain text and gets no ";".
    const Case cases[] = {
        {"a long source line", "                              1 " + long_text + "\n",
         long_text + "\n"},
        {"a long code line", code_line + long_text + " ; old\n",
         "lda " + long_text + " ; 8E 12 34\n"},
        {"line numbers in the text past 255",
         "                              1 " + std::string(230, ' ') +
             "   0100 8E 12 34              4 x\n",
         std::string(230, ' ') + "   0100 8E 12 34              4 x\n"},
    };
    for (const Case &c : cases) {
        FileHandle in(std::tmpfile());
        FileHandle out(std::tmpfile());
        // Stops the test before a null stream is used, should no temporary file be had.
        ASSERT_TRUE(in && out);
        std::fwrite(c.listing.data(), 1, c.listing.size(), in.get());
        // C requires a repositioning call between writing and reading the same stream; the rewind
        // also puts the converter at the first line.
        std::rewind(in.get());
        convert_listing(in.get(), out.get(), listing_layout(16, 2));
        std::rewind(out.get());
        std::string written;
        // getc returns an int, so a byte of 0xFF stays distinct from EOF; it is narrowed only
        // after the test.
        for (int ch; (ch = std::getc(out.get())) != EOF;)
            written.push_back(static_cast<char>(ch));
        EXPECT_EQ(written, c.converted) << c.what;
    }
}

namespace {

// Converts a whole listing given as lines.
std::string convert_all(const std::vector<std::string> &lines, int radix = 16, int width = 2) {
    FileHandle in(std::tmpfile());
    FileHandle out(std::tmpfile());
    // ASSERT macros work only in functions returning void, so a failure is reported as a string
    // that matches no expected conversion.
    if (!in || !out)
        return "<no temporary file>";
    for (const std::string &line : lines) {
        // fputs stops at a NUL, so lines given to this helper must not hold one.
        std::fputs(line.c_str(), in.get());
        std::fputc('\n', in.get());
    }
    std::rewind(in.get());
    convert_listing(in.get(), out.get(), listing_layout(radix, width));
    std::rewind(out.get());
    std::string written;
    for (int ch; (ch = std::getc(out.get())) != EOF;)
        written.push_back(static_cast<char>(ch));
    return written;
}

// Joins two lists of lines. A bare braced list cannot be an operand of +, which is why the cases
// below spell out the vector type.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// The definition comes back as source, the call with every byte of its expansion as expected
// code (continuation lines too), and the expanded lines themselves not at all.
TEST(Convert, CallsComeBackWithTheBytesOfTheirExpansion) {
    // The four words of the .fdb line: 0x1234, the address with its markers s and r, 0x1234 again,
    // and 0xABCD, which is -0x5433 in 16 bits.
    const std::vector<Byte> words = {{' ', 0x12}, {' ', 0x34}, {'s', 0x00}, {'r', 0x10},
                                     {' ', 0x12}, {' ', 0x34}, {' ', 0xAB}, {' ', 0xCD}};
    for (const LayoutCase &k : all_layouts) {
        SCOPED_TRACE(testing::Message() << "radix " << k.radix << " width " << k.width);
        // Run without and with a cycle count, since byte_columns must leave out the count's digits
        // wherever it joins the bytes of several lines.
        for (int cycles : {-1, 3}) {
            using namespace listing_lines;
            const auto code = [&](const std::vector<Byte> &bytes, unsigned number,
                                  const std::string &text) {
                return code_lines(k.radix, k.width, 0x100, bytes, cycles, number, text);
            };
            // The expanded line and its continuation line.
            std::vector<std::string> expansion =
                code(words, 4, "\t.fdb\t0x1234, start, 0x1234, -0x5433");
            // Only the first line has a line number to carry the expansion mark. Its continuation
            // lines have none and are recognized by their blank address and number fields while
            // the call is still held.
            expansion[0] = expanded(expansion[0], k.width);
            const std::vector<std::string> listing =
                std::vector<std::string>{source_line(k.width, 1, "\t.macro\tm\tv"),
                                         source_line(k.width, 2, "\t.fdb\tv, start, v, -0x5433"),
                                         source_line(k.width, 3, "\t.endm"),
                                         code({}, 4, "start:\tm\t0x1234\t; four words")[0]} +
                expansion +
                std::vector<std::string>{
                    expanded(value_line(k.radix, k.width, 2, 4, "n = 2"), k.width),
                    code({{' ', 0x12}}, 5, "\tnop")[0]};
            // The old comment "; four words" gives way to the bytes. Eight bytes take at most 32
            // characters, so they fit on the call's line in each layout.
            EXPECT_EQ(convert_all(listing, k.radix, k.width),
                      "\t.macro\tm\tv\n\t.fdb\tv, start, v, -0x5433\n\t.endm\n"
                      "start:\tm\t0x1234\t\t;" +
                          byte_columns(k.radix, words) + "\n\tnop\t\t\t;" +
                          byte_columns(k.radix, {{' ', 0x12}}) + "\n");
        }
    }
}

TEST(Convert, CallsInTheHexadecimalListing) {
    const std::string call = "   0000                       7 \tm\t\t; two";
    const std::string plus = "   0000 12                    7+\tnop";
    // None of these lines passes the converter's column tests, so they are skipped without
    // touching the held call.
    const std::vector<std::string> header = {"\fKavrix Assembler V04.11  (Motorola 6809), page 2.",
                                             "Hexidecimal [16-Bits]", "", "", ""};
    std::string fifty;
    // The block's bytes belong to the .endm line, the last line kept before the expanded ones, and
    // not to .rept.
    std::vector<std::string> rept = {"                              9 \t.rept\t50",
                                     "                             10 \tnop",
                                     "   0002                      11 \t.endm"};
    // "\t.endm\t\t\t;" is 10 characters, which leaves 117 of the 127: exactly 39 bytes of 3
    // characters. The other 11 go on a line of their own after ";+".
    for (int i = 0; i < 50; ++i) {
        rept.push_back("   0002 12                   11+\tnop");
        fifty += " 12";
    }
    struct Case {
        const char *what;
        std::vector<std::string> listing;
        std::string converted;
    };
    // A ";+" line is dropped only while the held line has an expansion, as its bytes are then
    // written anew; after a plain nop it is ordinary source. An expansion without bytes leaves the
    // call's own comment, "; two", in place. In the last case the count of open definitions goes
    // 1, 0 for the macro, then 1, 2, 1, 0 for the nested blocks, so only b.inc and d.inc are met
    // at 0 and commented out.
    const Case cases[] = {
        {"a page break between the call and its expansion",
         std::vector<std::string>{call} + header + std::vector<std::string>{plus, plus},
         "\tm\t\t\t; 12 12\n"},
        {"an expansion without bytes leaves the call as it was",
         {call, "                     0002     7+n = 2", "                              7+\t.if 0"},
         "\tm\t\t; two\n"},
        {"lines of an expansion with no call before them", {plus, plus}, ""},
        {"bytes past 127 characters go on lines of their own, whole bytes on each", rept,
         "\t.rept\t50\n\tnop\n\t.endm\t\t\t;" + fifty.substr(0, 39 * 3) + "\n\t\t\t\t;+" +
             fifty.substr(39 * 3) + "\n"},
        {"converting a converted listing again writes those lines anew",
         rept + std::vector<std::string>{"                             12 \t\t\t\t;+ 12 12 12",
                                         "                             13 \t\t\t\t;+ 12 12 12"},
         "\t.rept\t50\n\tnop\n\t.endm\t\t\t;" + fifty.substr(0, 39 * 3) + "\n\t\t\t\t;+" +
             fifty.substr(39 * 3) + "\n"},
        {"a comment of that form after any other line is kept",
         {"   0002 12                   11 \tnop", "                             12 \t\t;+ 12"},
         "\tnop\t\t\t; 12\n\t\t;+ 12\n"},
        {"an .include inside a definition is part of its body",
         {"                              1 \t.macro\tm",
          "                              2 \t.include \"a.inc\"",
          "                              3 \t.endm",
          "                              4 \t.include \"b.inc\"",
          "                              5 \t.rept 1",
          "                              6 \t.irp x, 1",
          "                              7 x: .include \"c.inc\"",
          "                              8 \t.endm", "                              9 \t.endm",
          "                             10 l: .include \"d.inc\""},
         "\t.macro\tm\n\t.include \"a.inc\"\n\t.endm\n\t;.include \"b.inc\"\n\t.rept 1\n\t.irp x, 1\n"
         "x: .include \"c.inc\"\n\t.endm\n\t.endm\nl: ;.include \"d.inc\"\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convert_all(c.listing), c.converted) << c.what;
}
