// Statements and directives of the core, checked through the object file they produce.
#include <gtest/gtest.h>

#include <algorithm>

#include "assemble_helper.h"

namespace {

using Lines = std::vector<std::string>;

// One row of the table below: a complete source text and what assembling it must give. In these
// rows a row that expects error letters also expects status 2, and a row without letters expects
// 0, so a new row has to set both fields in step.
struct StatementCase {
    // Printed with a failure. googletest names the instances of a parameterised test by their
    // position, so inserting a row shifts the numbers of those after it, and this text is what
    // still identifies the case.
    const char *what;
    std::string source;
    // A T line holds a two-byte address, high byte first, and then the data; the R line after it
    // holds the relocations. A relocatable byte takes two data bytes but one location. For `.byte
    // lab2`, "T 00 00 00 00" is address 0 and the value 00 00, and the group "00 02 00 00" at the
    // end of the R line points at index 2 of the T line, counted from the address. An R line with
    // just four bytes relocates nothing.
    Lines records;       // T/R lines of the object file
    // A report shows at most two letters, so "mp" is two errors on the same line. Reports after
    // the first are not compared here.
    std::string letters; // letters of the first error report ("" for none)
    int status;
};

// Instances run as suite Table/Statements, while the plain TEST(Statements, ...) cases further
// down form a suite of their own and do not use this fixture.
class Statements : public ::testing::TestWithParam<StatementCase> {};

// Assembles the row's source once and makes three independent checks on that run. They are EXPECT
// checks, so a wrong status does not hide wrong records or letters of the same row.
TEST_P(Statements, ObjectRecordsAndErrors) {
    const StatementCase &c = GetParam();
    Assembled a = assemble(c.source);
    EXPECT_EQ(a.status, c.status) << c.what << "\n" << a.err;
    // Compares the whole list, so the point where the assembler starts a new record matters too.
    // In the row with a text over two records, 13 data bytes fill the first T line and the second
    // one starts at address 00 0D.
    EXPECT_EQ(record_lines(a), c.records) << c.what;
    EXPECT_EQ(first_error_letters(a.err), c.letters) << c.what << "\n" << a.err;
}

// The expected bytes can be worked out by hand. With `.blkw 3` and `.blkb -1` the location goes to
// 6 and back to 5, hence "T 00 05 09". In the forward reference row the word covers 0 and 1, the
// byte is at 2, here is 3 and later is 4: the word is 00 04 and relocated, while later-here is a
// plain 01, because the difference of two labels in one area needs no relocation. In the radix row
// 17 is 0F in octal and 11 in decimal, and 10 is 10 in hexadecimal and 08 in octal.
INSTANTIATE_TEST_SUITE_P(
    Table, Statements,
    ::testing::Values(
        StatementCase{"labels before data, two labels on one line",
                      "lab: lab2:: .byte lab2\n",
                      {"T 00 00 00 00", "R 00 00 00 00 00 02 00 00"},
                      "",
                      0},
        StatementCase{"several assignments on one line",
                      "a = 1 b = 2\n .byte a, b\n",
                      {"T 00 00 01 02", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"both forms of .equ",
                      "x .equ 5\n .equ y, 6\n .lclequ w, 7\n .byte x, y, w\n",
                      {"T 00 00 05 06 07", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"forward references resolve",
                      " .word later\n .byte later-here\nhere: .byte 0\nlater: .byte 0\n",
                      {"T 00 00 00 04 01 00 00", "R 00 00 00 00 01 02 00 00"},
                      "",
                      0},
        StatementCase{"unknown word alone", "frob\n", {}, "q", 2},
        StatementCase{"unknown word and another name", "frob zap\n", {}, "o", 2},
        StatementCase{"statement starting with an operator", " +\n", {}, "q", 2},
        StatementCase{"temporary label without $:", "1$ .byte 1\n", {}, "q", 2},
        StatementCase{"label named dot", ".: .byte 1\n", {}, "q", 2},
        StatementCase{"location counter moved forward",
                      " . = . + 4\n .byte 1\n",
                      {"T 00 04 01", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"location counter set to an absolute value",
                      " . = 0x100\n .byte 1\n",
                      {"T 01 00 01", "R 00 00 00 00"},
                      ".",
                      2},
        StatementCase{"org in a relocatable area",
                      " .org 0x100\n .byte 1\n",
                      {"T 00 00 01", "R 00 00 00 00"},
                      "oq",
                      2}, // operand left unread
        StatementCase{"org in an absolute area",
                      " .area A (ABS)\n .org 0x100\n .byte 1\n",
                      {"T 01 00 01", "R 00 00 00 02"},
                      "",
                      0},
        StatementCase{"blkw and negative blkb",
                      " .blkw 3\n .blkb -1\n .byte 9\n",
                      {"T 00 05 09", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"ascii family",
                      " .ascii /AB/\n .asciz //\n .ascis /AB/\n .fcc 'xy'\n .ascis //\n"
                      " .strz \"\\101\"\n",
                      {"T 00 00 41 42 00 41 C2 78 79 41 00", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"a text over two records",
                      " .byte 1\n .ascii /ABCDEFGHIJKLMNOP/\n",
                      {"T 00 00 01 41 42 43 44 45 46 47 48 49 4A 4B 4C", "R 00 00 00 00",
                       "T 00 0D 4D 4E 4F 50", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"ascii clears bit 7 of escapes",
                      " .ascii /\\377/\n",
                      {"T 00 00 7F", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"unclosed ascii keeps what it emitted",
                      " .ascii /AB\n",
                      {"T 00 00 41 42", "R 00 00 00 00"},
                      "q",
                      2},
        StatementCase{"ascii without text", " .ascii\n", {}, "q", 2},
        StatementCase{"byte without operand", " .byte\n", {}, "q", 2},
        StatementCase{"values are cut to the item size",
                      " .byte 300\n .word 0x12345\n",
                      {"T 00 00 2C 23 45", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{
            "error and assume", " .error 0\n .error\n .assume 0\n .assume 2\n", {}, "e", 2},
        StatementCase{"end with an operand does not end the source",
                      "start: .byte 1\n .end start\n .byte 2\n",
                      {"T 00 00 01 02", "R 00 00 00 00"},
                      "",
                      0},
        // each definition also moves the label away from where the other one left it
        StatementCase{"label defined twice",
                      "a: .byte 1\na: .byte 2\n",
                      {"T 00 00 01 02", "R 00 00 00 00"},
                      "mp",
                      2},
        // no m, but the label moves away from the value assigned on the same pass: p
        StatementCase{"assigned then labelled is no redefinition",
                      "a = 5\na: .byte a\n",
                      {"T 00 00 00 00", "R 00 00 00 00 00 02 00 00"},
                      "p",
                      2},
        StatementCase{"a scope with more temporary labels than a few",
                      "s: 1$: .byte 1$\n2$: .byte 2$\n3$: .byte 3$\n4$: .byte 4$\n"
                      "5$: .byte 5$\n6$: .byte 6$\n .byte 1$, 6$, 2$\n",
                      {"T 00 00 00 00 00 01", "R 00 00 00 00 00 02 00 00 00 04 00 00",
                       "T 00 02 00 02 00 03", "R 00 00 00 00 00 02 00 00 00 04 00 00",
                       "T 00 04 00 04 00 05", "R 00 00 00 00 00 02 00 00 00 04 00 00",
                       "T 00 06 00 00 00 05", "R 00 00 00 00 00 02 00 00 00 04 00 00",
                       "T 00 08 00 01", "R 00 00 00 00 00 02 00 00"},
                      "",
                      0},
        StatementCase{"the first of many temporary labels defined again",
                      "s: 1$: .byte 0\n2$: 3$: 4$: 5$: 6$: .byte 0\n1$: .byte 0\n",
                      {"T 00 00 00 00 00", "R 00 00 00 00"},
                      "mp",
                      2},
        StatementCase{"temporary labels per scope",
                      "one: 1$: .byte 1$\ntwo: .byte 1$\n1$: .byte 1$\n",
                      {"T 00 00 00 00 00 02", "R 00 00 00 00 00 02 00 00 00 04 00 00",
                       "T 00 02 00 02", "R 00 00 00 00 00 02 00 00"},
                      "",
                      0},
        StatementCase{"temporary label defined twice in one scope",
                      "one: 1$: .byte 0\n1$: .byte 0\n",
                      {"T 00 00 00 00", "R 00 00 00 00"},
                      "mp",
                      2},
        StatementCase{"assignment relative to an external symbol",
                      " .globl ext\nx = ext+1\n .byte x\n",
                      {"T 00 00 01", "R 00 00 00 00"},
                      "r",
                      2},
        StatementCase{"global assignment",
                      "g == 3\nl =: 4\n .byte g, l\n",
                      {"T 00 00 03 04", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"first-pass-only errors do not count",
                      " .byte fwd\nfwd = 3\n",
                      {"T 00 00 03", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"comment after statements",
                      " .byte 1 ; .byte 2\n; only a comment\n\n",
                      {"T 00 00 01", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"further statement after a directive",
                      " .byte 1 .byte 2\n",
                      {"T 00 00 01 02", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"radix letters",
                      " .radix o\n .byte 17, 0d17\n .radix\n .byte 17\n"
                      " .radix X\n .byte 10\n .radix b\n .byte 101\n .radix @\n .byte 10\n",
                      {"T 00 00 0F 11 11 10 05 08", "R 00 00 00 00"},
                      "",
                      0},
        StatementCase{"radix with a word uses its first letter", " .radix hex\n", {}, "q", 2},
        StatementCase{"radix with an unknown letter",
                      " .radix k\n .byte 10\n",
                      {"T 00 00 0A", "R 00 00 00 00"},
                      "q",
                      2},
        StatementCase{"module restated", " .module abc\n .module abc\n .module ABC\n", {}, "m", 2},
        StatementCase{"globl without a name", " .globl\n", {}, "q", 2}));

// In each pass `.blkb n` reserves the count that the pass before left in n, and n is then set one
// above l, so l never comes to rest.
TEST(Statements, PhaseErrorWhenALabelMovesBetweenPasses) {
    // n grows with every pass, so l lies elsewhere in the final pass than in the one before
    Assembled p = assemble(" .blkb n\nl:\nn = l + 1\n");
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err,
              "?Kavrix-Error-<p> in line 2 of prog.asm\n"
              "              <p> phase error: label location changing between passes 2 and 3\n");
    // a forward reference that settles after the first pass is no phase error
    Assembled ok = assemble(" .blkb n\nl:\nn = 2\n");
    // Here n is the constant 2, so l moves once, when the second pass knows n, and the last two
    // passes agree on its place.
    EXPECT_EQ(ok.status, 0) << ok.err;
}

// `.end start` gives .__.END. the value of start, which is 1 because one byte precedes it. The
// `.globl` makes the symbol visible in the object header, where the test can look it up.
TEST(Statements, EndDefinesTheStartSymbol) {
    Assembled a =
        assemble(" .globl .__.END.\n .byte 0\nstart: .byte 1\n .end start\n .end start\n");
    EXPECT_EQ(a.status, 0) << a.err; // restating .end is an assignment, not a redefinition
    Lines h = header_lines(a);
    EXPECT_NE(std::find(h.begin(), h.end(), "S .__.END. Def0001"), h.end());
    // The two globals are .__.END. and one built-in symbol; start stays local and is not counted.
    // The source opens no area or bank, so those counts are the built-in ones.
    EXPECT_EQ(h[1], "H 2 areas 2 global symbols 2 banks 1 modes");
}

// Two errors on one line share one report: the letters stand together in the brackets and each
// gets a line of explanation. For `.error` the explanation is the source line itself with its
// comment, and its leading blank makes the second space after <e>.
TEST(Statements, ErrorReportFormat) {
    Assembled a = assemble(" .byte 1\n .byte nosuch/0\n .error 1 ; why\n");
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.err, "?Kavrix-Error-<uz> in line 2 of prog.asm\n"
                     "              <u> undefined symbol encountered during assembly\n"
                     "              <z> divide by zero or mod of zero error\n"
                     "?Kavrix-Error-<e> in line 3 of prog.asm\n"
                     "              <e>  .error 1 ; why\n");
}

// The first line makes more kinds of error than a report has room for, so the division by zero and
// the undefined u1, met first, are the two shown. The second line has three undefined names and
// still gives a single u, since a letter is not repeated within a report.
TEST(Statements, ThirdLetterIsDroppedButCounts) {
    Assembled a = assemble(" .byte 1/0 + u1 + (l: 1 + l)\n .byte u2 + u3 + u4\n");
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(first_error_letters(a.err), "zu");
    EXPECT_NE(a.err.find("?Kavrix-Error-<u> in line 2 of prog.asm\n"), std::string::npos);
}

TEST(Statements, GlobalOptions) {
    // -g: referenced-only symbols become global references; .local ones stay local
    Assembled g = assemble(" .local loc\n .byte ref, loc\n", {"-g", "-o"});
    EXPECT_EQ(g.status, 2); // loc stays undefined and local
    Lines head = header_lines(g);
    EXPECT_NE(std::find(head.begin(), head.end(), "S ref Ref0000"), head.end());
    // The search is for an exact line, so this check would also pass if the header format changed.
    // The search for ref just above, in the same format, guards against that.
    EXPECT_EQ(std::find(head.begin(), head.end(), "S loc Ref0000"), head.end());

    // -a: every defined user symbol becomes global, "." excepted
    Assembled a = assemble("lab: .byte 1\nval = 7\n .lclequ hid, 1\n", {"-a", "-o"});
    EXPECT_EQ(a.status, 0) << a.err;
    Lines ah = header_lines(a);
    EXPECT_NE(std::find(ah.begin(), ah.end(), "S val Def0007"), ah.end());
    EXPECT_NE(std::find(ah.begin(), ah.end(), "S lab Def0000"), ah.end());
    // The line searched for must carry the value hid would have, 1, or the check would prove
    // nothing.
    EXPECT_EQ(std::find(ah.begin(), ah.end(), "S hid Def0001"), ah.end());
    // The three are lab, val and one built-in symbol; neither hid nor "." adds to the count.
    EXPECT_EQ(ah[1], "H 2 areas 3 global symbols 2 banks 1 modes");
}

TEST(Statements, FoldCaseOption) {
    std::string source = "Loop: .byte 1\n .word LOOP\n";
    // Without -z, Loop and LOOP are different symbols, so the reference in the second line is
    // undefined.
    EXPECT_EQ(assemble(source).status, 2);
    Assembled z = assemble(source, {"-z", "-o"});
    EXPECT_EQ(z.status, 0) << z.err;
    // mnemonics, areas and banks ignore case either way
    EXPECT_EQ(assemble(" .BYTE 1\n .AREA _code\n .Bank _cseg\n").status, 0);
}

TEST(Statements, MsgIsPrintedOnceInTheFinalPass) {
    Assembled a = assemble(" .msg /hello; world/\n .msg\n .msg /x/ .byte 1\n");
    EXPECT_EQ(a.status, 0) << a.err;
    // The semicolon between the delimiters is text and does not start a comment. A `.msg` without
    // text gives the empty line in the middle, and the statement after `/x/` does not become part
    // of the message.
    EXPECT_EQ(a.out, "\nhello; world\n\nx\n");
    Assembled bad = assemble(" .msg /unclosed\n");
    EXPECT_EQ(first_error_letters(bad.err), "q");
}

// The report lines of standard error, "<letters> in line N" each.
std::vector<std::string> reports(const std::string &err) {
    std::vector<std::string> out;
    for (const std::string &line : split_lines(err))
        if (line.rfind("?Kavrix-Error-", 0) == 0)
            out.push_back(line.substr(14, line.find(" of ") - 14));
    return out;
}

// Each case is followed by a line with an undefined name, whose reported line number shows whether
// the long line before it was counted as one line. What lies past character 127 is an error if it
// is code, but not if it is blanks, a comment, or part of a line skipped by a false conditional.
TEST(Statements, APhysicalLineIsOneLineOfAtMost127Characters) {
    struct Case {
        const char *what;
        std::string lines;                // then " .byte nosuch" on a line of its own
        std::vector<std::string> reports; // besides the u of that line
        // Left empty where the records are not compared.
        Lines records;
    };
    // 8 characters of code and 119 blanks make 127.
    const std::string blanks_to_127 = " .byte 1" + std::string(119, ' ');
    std::string list_of_ones;
    for (int i = 0; i < 70; ++i)
        list_of_ones += "1,";
    const std::string full_127 = " .byte " + list_of_ones.substr(0, 119) + "1"; // ends in "1,1"
    // 7 + 119 + 1 characters. The case with a comment right after the cut needs code that fills
    // the line exactly, so a wrong length stops the test here and not with a misleading result
    // later.
    ASSERT_EQ(full_127.size(), 127u);
    // clang-format off
    const Case cases[] = {
        {"exactly 127 characters", blanks_to_127, {}, {"T 00 00 01 00", "R 00 00 00 00"}},
        {"a comment line of 200 characters", ";" + std::string(199, 'x'), {}, {}},
        {"a comment crossing the cut", " .byte 1 ; " + std::string(190, 'c'), {},
         {"T 00 00 01 00", "R 00 00 00 00"}},
        {"only blanks cut off", " .byte 1" + std::string(300, ' '), {},
         {"T 00 00 01 00", "R 00 00 00 00"}},
        {"a comment right after the cut", full_127 + "  ; more", {}, {}},
        {"a long line in a false conditional", " .if 0\n .byte " + list_of_ones + "1\n .endif", {},
         {}},
        {"a statement cut in the middle", " .byte " + list_of_ones + "1", {"<q> in line 1"}, {}},
        {"code after a long run of blanks", blanks_to_127 + ".byte 2", {"<q> in line 1"},
         {"T 00 00 01 00", "R 00 00 00 00"}},
    };
    // clang-format on
    for (const Case &c : cases) {
        Assembled a = assemble(c.lines + "\n .byte nosuch\n");
        const auto nosuch_line = std::count(c.lines.begin(), c.lines.end(), '\n') + 2;
        std::vector<std::string> expected = c.reports;
        // Reports come in source order, so the u goes after those of the case itself.
        expected.push_back("<u> in line " + std::to_string(nosuch_line));
        EXPECT_EQ(reports(a.err), expected) << c.what << "\n" << a.err;
        EXPECT_EQ(a.status, 2) << c.what;
        if (!c.records.empty()) {
            // The second data byte, 00, is the undefined name, which still takes its place in the
            // output. After the long run of blanks no 02 appears, because the `.byte 2` beyond the
            // cut is not assembled.
            EXPECT_EQ(record_lines(a), c.records) << c.what;
        }
    }
}

// A carriage return inside a line is dropped, and bit 7 of a character is ignored: \xf4 and \xe5
// are t and e with that bit set, so the second line also reads as `.byte`.
TEST(Statements, CarriageReturnsAndHighBitsAreRead) {
    Assembled a = assemble(" .byte\r 1\r\n .by\xf4\xe5 2\n");
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(record_lines(a), (Lines{"T 00 00 01 02", "R 00 00 00 00"}));
}

} // namespace

namespace {

// The exit status and the listing text of one run. The -1 stands until a run has filled it in.
struct Listed {
    int status = -1;
    std::string text;
};

// Takes the options by value because the source name is appended to them, after the options. An
// inc.asm holding one byte is supplied with each run, so a source can include 'inc' without
// further setup.
Listed listing_of(const std::string &source, std::vector<std::string> options) {
    options.push_back("prog");
    kav_test::KavasmRun r =
        kav_test::run_kavasm({{"prog.asm", source}, {"inc.asm", " .byte 7\n"}}, options);
    return {r.run.status, r.lst};
}

// Source lines of a listing (the text after the line number), before the symbol table.
std::vector<std::string> listed_sources(const std::string &listing) {
    // The listing is cut at the symbol table, whose lines could otherwise be taken for source. If
    // that heading is absent, find returns npos and the whole text is searched.
    std::vector<std::string> out;
    for (const std::string &line : split_lines(listing.substr(0, listing.find("Symbol Table")))) {
        // The line number ends in column 30, counted from 0, a blank follows, and the source text
        // starts at 32. Lines without a digit there, such as page headers, are passed over, and so
        // is an empty source line, as nothing follows column 31. The size test comes first because
        // it keeps the two index reads in range.
        if (line.size() > 32 && line[31] == ' ' && line[30] >= '0' && line[30] <= '9')
            out.push_back(line.substr(32));
    }
    return out;
}

// The directives count up and down. Two `.nlist` need two `.list` before lines show again, so
// `.byte 3`, after the first `.list`, is still hidden and `.byte 4` is listed. One `.list` too
// many does no harm to `.byte 5`.
TEST(ListingControl, ListAndNlistNest) {
    Listed l = listing_of(" .byte 1\n .nlist\n .byte 2\n .nlist\n .list\n .byte 3\n .list\n"
                          " .byte 4\n .list\n .byte 5\n",
                          {"-l", "-p"});
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(listed_sources(l.text),
              (std::vector<std::string>{" .byte 1", " .byte 4", " .byte 5"}));
    // -u lists everything but the directives themselves
    Listed u = listing_of(" .nlist\n .byte 2\n .list\n", {"-l", "-p", "-u"});
    EXPECT_EQ(listed_sources(u.text), (std::vector<std::string>{" .byte 2"}));
}

TEST(ListingControl, ListDirectivesInsideFalseConditionals) {
    // without an argument nothing happens there; with a true argument they still count
    Listed l =
        listing_of(" .if 0\n .nlist\n .endif\n .byte 1\n .if 0\n .nlist 1\n .endif\n .byte 2\n"
                   " .list\n .byte 3\n",
                   {"-l", "-p"});
    // The plain `.nlist` in the first block has no effect, so its `.endif` and `.byte 1` are
    // listed. `.nlist 1` in the second block takes effect though its block is false: its `.endif`
    // and `.byte 2` are missing until `.list` turns the listing on again.
    EXPECT_EQ(listed_sources(l.text),
              (std::vector<std::string>{" .if 0", " .endif", " .byte 1", " .if 0", " .byte 3"}));
}

TEST(ListingControl, PageBreaks) {
    // Each page, the first included, starts with a form feed, so counting them counts pages.
    auto pages = [](const std::string &text) { return std::count(text.begin(), text.end(), '\f'); };
    // one page for the source, one for the symbol table, one for the area table
    EXPECT_EQ(pages(listing_of(" .byte 1\n .byte 2\n", {"-l"}).text), 3);
    EXPECT_EQ(pages(listing_of(" .byte 1\n .page\n .byte 2\n", {"-l"}).text), 4);
    // `.page` breaks the page even inside a false conditional, hence 3 + 1.
    EXPECT_EQ(pages(listing_of(" .byte 1\n .if 0\n .page\n .endif\n .byte 2\n", {"-l"}).text), 4);
    // An argument of 0 does not hold the break back.
    EXPECT_EQ(pages(listing_of(" .byte 1\n .page 0\n .byte 2\n", {"-l"}).text), 4);
    // an include starts a new page, and so does the line after it ends, unless .nlist is on
    EXPECT_EQ(pages(listing_of(" .byte 1\n .include 'inc'\n .byte 2\n", {"-l"}).text), 5);
    // With `.nlist` in force neither the start nor the end of the include breaks the page, and the
    // later `.list` does not make up for it, so the basic three remain.
    EXPECT_EQ(
        pages(listing_of(" .byte 1\n .nlist\n .include 'inc'\n .byte 2\n .list\n .byte 3\n", {"-l"})
                  .text),
        3);
    // without pagination only the tables begin with a header
    EXPECT_EQ(pages(listing_of(" .byte 1\n .page\n .byte 2\n", {"-l", "-p"}).text), 2);
}

} // namespace
