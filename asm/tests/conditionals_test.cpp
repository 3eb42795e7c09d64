// Conditional assembly and .define substitution.
#include <gtest/gtest.h>

#include "assemble_helper.h"

namespace {

using Lines = std::vector<std::string>;

// One table row: a source and the three results checked against it. An empty bytes string means
// that no data is put out, and empty letters mean that no error is reported.
struct CondCase {
    const char *what;
    std::string source;
    std::string bytes;   // data bytes of the object file, concatenated from its T lines
    std::string letters; // letters of the first error report
    // It is 0 in the rows without error letters and 2 in the rows with them, even where bytes are
    // still put out.
    int status;
};

// The fixture holds nothing: a row's input is its source alone, and each row runs as a test of its
// own, so one failing row does not hide the others.
class Conditionals : public ::testing::TestWithParam<CondCase> {};

TEST_P(Conditionals, BytesAndErrors) {
    const CondCase &c = GetParam();
    Assembled a = assemble(c.source);
    EXPECT_EQ(a.status, c.status) << c.what << "\n" << a.err;
    // Bytes are compared in failing rows too, because errors do not stop the output: the row with
    // a second .else has status 2 and still gives 01 04.
    EXPECT_EQ(data_bytes(a), c.bytes) << c.what;
    EXPECT_EQ(first_error_letters(a.err), c.letters) << c.what << "\n" << a.err;
}

// Some rows need a trace. In "test directives", 0xFFFF counts as -1 in 16 bits, so .ifle holds,
// while .ifgt -1, .iflt 0 and .ifne 0 fail: 02 03 05. In the eleventh-level row the refused .if 0
// hides nothing, and the ten .endif lines close just the ten open levels. The row on .ifdef over
// defines and symbols expects .ifdef X to hold even after .undefine X, and Y to count as defined
// before its label is reached, which leaves only 01. Redefining N with the same text is accepted;
// another text gives m but takes effect.
INSTANTIATE_TEST_SUITE_P(
    Table, Conditionals,
    ::testing::Values(
        CondCase{"if false, else", " .if 0\n .byte 1\n .else\n .byte 2\n .endif\n", "02", "", 0},
        CondCase{"if true, else", " .if 1\n .byte 1\n .else\n .byte 2\n .endif\n", "01", "", 0},
        CondCase{"nested inside a false level",
                 " .if 0\n .ifeq 0\n .byte 1\n .else\n .byte 2\n .endif\n .endif\n .byte 3\n", "03",
                 "", 0},
        CondCase{"test directives",
                 " .ifgt -1\n .byte 1\n .endif\n .ifge 0\n .byte 2\n .endif\n"
                 " .ifle 0xFFFF\n .byte 3\n .endif\n .iflt 0\n .byte 4\n .endif\n"
                 " .ifeq 0\n .byte 5\n .endif\n .ifne 0\n .byte 6\n .endif\n",
                 "02 03 05", "", 0},
        CondCase{"skipped lines are not assembled at all",
                 " .if 0\nlab: frob zap ( .byte\n .endif\n .byte lab\n", "00", "u", 2},
        CondCase{"ten levels are accepted",
                 " .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n"
                 " .byte 1\n .endif\n .endif\n .endif\n .endif\n .endif\n .endif\n .endif\n"
                 " .endif\n .endif\n .endif\n",
                 "01", "", 0},
        CondCase{"the eleventh level opens nothing",
                 " .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n .if 1\n"
                 " .if 0\n .byte 1\n .endif\n .endif\n .endif\n .endif\n .endif\n .endif\n .endif\n"
                 " .endif\n .endif\n .endif\n",
                 "01", "i", 2},
        CondCase{"second else",
                 " .if 1\n .byte 1\n .else\n .byte 2\n .else\n .byte 3\n .endif\n"
                 " .byte 4\n",
                 "01 04", "i", 2},
        CondCase{"stray else skips the rest", " .else\n .byte 1\n", "", "i", 2},
        CondCase{"stray endif", " .endif\n .byte 1\n", "01", "i", 2},
        CondCase{"open conditional at the end", " .if 1\n .byte 1\n", "01", "i", 2},
        CondCase{"relocatable test value", "l: .if l\n .byte 1\n .endif\n", "", "r", 2},
        CondCase{"text after a conditional is ignored", " .if 1 .byte 9\n .endif\n", "", "", 0},
        CondCase{"ifdef over defines and symbols",
                 " .define X\n .undefine X\n .ifdef X\n .byte 1\n .endif\n"
                 " .ifndef Y\n .byte 2\n .endif\nY:\n .ifdef nothing\n .byte 3\n .endif\n",
                 "01", "", 0},
        CondCase{"ifdef of an active define",
                 " .define DEBUG\n .ifdef DEBUG\n .byte 1\n .endif\n"
                 " .ifndef DEBUG\n .byte 2\n .endif\n",
                 "01", "", 0},
        CondCase{"ifdef without a name", " .ifdef\n .endif\n", "", "q", 2},
        CondCase{"define substitution", " .define NAME /.byte 5/\n NAME\n", "05", "", 0},
        CondCase{"nested defines", " .define A /B/\n .define B /1/\n .byte A\n", "01", "", 0},
        CondCase{"define with comma and other delimiter", " .define V, \"7+1\"\n .byte V\n", "08",
                 "", 0},
        CondCase{"define growing without end", " .define X /X+X/\n .byte 1\n .byte X\n", "01 00",
                 "su", 2},
        CondCase{"define reproducing its own name", " .define X /X/\n .byte 1\n .byte X\n", "01 00",
                 "su", 2},
        CondCase{"not in comments, but in quotes", " .define Q /R/\n .ascii /Q/ ; Q\n", "52", "",
                 0},
        CondCase{"numbers and temporary labels are passed over whole",
                 " .define x1F /2/\n .define x /3/\n .byte 0x1F, x\n", "1F 03", "", 0},
        CondCase{"undefine stops substitution", " .define N /1/\n .undefine N\nN = 4\n .byte N\n",
                 "04", "", 0},
        CondCase{"redefinition with another text while active",
                 " .define N /1/\n .define N /1/\n .byte N\n .define N /2/\n .byte N\n", "01 02",
                 "m", 2},
        CondCase{"redefinition after undefine",
                 " .define N /1/\n .undefine N\n .define N /2/\n"
                 " .byte N\n",
                 "02", "", 0},
        CondCase{"define only applies to later lines of the pass",
                 "N = 9\n .byte N\n .define N /1/\n .byte N\n", "09 01", "", 0},
        CondCase{"unclosed define text", " .define N /1\n", "", "q", 2},
        CondCase{"define without a name", " .define\n", "", "q", 2}));

// The table checks only the letter i for an open conditional. Here the whole text is pinned,
// including that it names the end of the assembly and not a source line.
TEST(Conditionals, EndOfAssemblyReport) {
    Assembled a = assemble(" .if 1\n .byte 1\n");
    EXPECT_EQ(a.status, 2);
    // An exact comparison: one line with the letter, one with its meaning, and nothing else on
    // standard error.
    EXPECT_EQ(a.err, "?Kavrix-Error-<i> at end of assembly\n"
                     "              <i> .include file error or an .if/.endif mismatch\n");
}

// The same source is assembled twice and only the options differ. As read, Name and NAME are two
// names; with -z they are one, so the define applies and 5 is put out.
TEST(Conditionals, DefineNamesFollowTheCaseOption) {
    std::string source = " .define Name /5/\n .byte NAME\n";
    EXPECT_EQ(assemble(source).status, 2); // NAME is an undefined symbol
    Assembled z = assemble(source, {"-z", "-o"});
    EXPECT_EQ(z.status, 0) << z.err;
    EXPECT_EQ(data_bytes(z), "05");
}

TEST(Conditionals, SubstitutionStopsAtTheLineLimit) {
    // 70 characters of text per use: the fourth use passes 255 characters
    std::string text(70, '1');
    Assembled a = assemble(" .define L /" + text + "/\n .byte L\n .byte L,L,L,L\n");
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(first_error_letters(a.err), "su"); // the unreplaced L left on the line
    EXPECT_NE(a.err.find("in line 3 of"), std::string::npos);
}

} // namespace

namespace {

// The listing lines before the symbol table's page header.
std::vector<std::string> listing_body(const std::string &source, std::vector<std::string> options) {
    // The source name goes behind the options. The vector was passed by value, so the caller's
    // list is not changed.
    options.push_back("prog");
    kav_test::KavasmRun r = kav_test::run_kavasm({{"prog.asm", source}}, options);
    // An EXPECT and not an ASSERT, because the fatal form can only be used in functions that
    // return void.
    EXPECT_EQ(r.run.status, 0) << r.run.err;
    // The symbol table's header starts with a form feed. If there is none, find gives npos and
    // substr keeps the whole listing.
    return split_lines(r.lst.substr(0, r.lst.find('\f')));
}

// A becomes B and B becomes 1, so one source line passes through two substitutions, enough to tell
// the three listing modes apart.
TEST(Conditionals, TraceOfEachSubstitutionWithDoubleB) {
    std::string source = " .define A /B/\n .define B /1/\n .byte A\n";
    // The 26 columns that hold address and bytes on a line with code; the line number follows,
    // right-aligned in five columns.
    const std::string blank(26, ' ');
    EXPECT_EQ(
        listing_body(source, {"-l", "-p", "-bb"}),
        (std::vector<std::string>{blank + "    1  .define A /B/", blank + "    2  .define B /1/",
                                  blank + "    3  .byte A", blank + "    3  .byte B",
                                  "   0000 01                    3  .byte 1"}));
    // -b lists the substituted line only; without -b the line as read
    std::vector<std::string> single = listing_body(source, {"-l", "-p", "-b"});
    // Fatal on purpose: with fewer lines the index 2 below would read past the end of the vector.
    ASSERT_EQ(single.size(), 3u);
    EXPECT_EQ(single[2], "   0000 01                    3  .byte 1");
    std::vector<std::string> plain = listing_body(source, {"-l", "-p"});
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[2], "   0000 01                    3  .byte A");
    // no trace while the listing is switched off
    std::vector<std::string> off =
        listing_body(" .define A /1/\n .nlist\n .byte A\n .list\n", {"-l", "-p", "-bb"});
    // The one line left is the .define: .nlist and .list are not listed themselves, and the line
    // between them leaves neither its text nor its substitution steps.
    EXPECT_EQ(off.size(), 1u);
}

} // namespace
