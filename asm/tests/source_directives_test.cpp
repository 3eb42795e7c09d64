// Areas, banks, includes and the other source-control directives.
#include <gtest/gtest.h>

#include <algorithm>

#include "assemble_helper.h"

using namespace kav_test;

namespace {

using Lines = std::vector<std::string>;

// The whole line must match, so a wrong size or flag counts as a missing line.
bool has_line(const Lines &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The seven areas are the five named here plus _CODE and _DATA. DATA2 has the same attributes as
// OVL but holds a byte, which adds 0x100: D0C against C0C.
TEST(Areas, AttributesNumbersAndPrintedFlags) {
    Assembled a = assemble(" .area DATA2 (ABS, OVR)\n .byte 1\n .area CODE2 (REL, CON, PAG, DSEG)\n"
                           " .area OVL (OVR)\n .area ONLYABS (ABS)\n .area PLAIN\n");
    ASSERT_EQ(a.status, 0) << a.err;
    Lines h = header_lines(a);
    EXPECT_EQ(h[1], "H 7 areas 1 global symbols 2 banks 1 modes");
    EXPECT_TRUE(has_line(h, "A DATA2 size 1 flags D0C"));
    EXPECT_TRUE(has_line(h, "A CODE2 size 0 flags 5C50"));
    EXPECT_TRUE(has_line(h, "A OVL size 0 flags C0C"));     // OVR alone: printed as ABS and OVR
    EXPECT_TRUE(has_line(h, "A ONLYABS size 0 flags C0C")); // ABS alone likewise
    EXPECT_TRUE(has_line(h, "A PLAIN size 0 flags C00"));
    // numbers follow creation: DATA2 2 ... PLAIN 6, listed in number order
    auto pos = [&](const char *prefix) {
        // Gives the index of the first header line that starts with the prefix; searching
        // backwards from position 0 can match nowhere else. A line that is not found gives
        // h.size(), which is why the has_line checks come first.
        return std::find_if(h.begin(), h.end(),
                            [&](const std::string &l) { return l.rfind(prefix, 0) == 0; }) -
               h.begin();
    };
    EXPECT_LT(pos("A DATA2"), pos("A CODE2"));
    EXPECT_LT(pos("A CODE2"), pos("A OVL"));
    EXPECT_LT(pos("A ONLYABS"), pos("A PLAIN"));
}

// One row of a table: a label for the failure message, a source text, and the letters expected in
// the first error.
struct AreaCase {
    const char *what;
    std::string source;
    // An empty string means that no error is expected.
    std::string letters;
};

// An area may be named again with the same attributes, with none, or with ones it did not have
// yet. Letter m answers a conflict, such as REL after (ABS, OVR) or a second bank. Bank names
// match without regard to case, so _cseg restates _CSEG. Unknown words give u and broken
// punctuation gives q.
TEST(Areas, RestatingAndErrors) {
    const AreaCase cases[] = {
        {"same attributes again", " .area D (ABS, OVR)\n .area D (ABS)\n .area D\n", ""},
        {"changed pair", " .area D (ABS, OVR)\n .area D (REL)\n", "m"},
        {"attributes added later", " .area D\n .area D (ABS)\n .area D (ABS)\n", ""},
        {"unknown attribute", " .area D (FAST)\n", "u"},
        {"a bank keyword is no area attribute", " .area D (BASE)\n", "u"},
        {"unclosed list", " .area D (ABS\n", "q"},
        {"bad separator", " .area D (ABS; OVR)\n", "q"},
        {"bank without =", " .area D (BANK)\n", "q"},
        {"unknown bank", " .area D (BANK=nosuch)\n", "u"},
        {"other bank", " .bank B1\n .area D (BANK=_CSEG)\n .area D (BANK=B1)\n", "m"},
        {"same bank", " .area D (BANK=_CSEG)\n .area D (BANK=_cseg)\n", ""},
        {"area without a name", " .area\n", "q"},
    };
    // Each row is assembled on its own, so the area D of one row does not conflict with that of
    // the next.
    for (const AreaCase &c : cases) {
        Assembled a = assemble(c.source);
        EXPECT_EQ(first_error_letters(a.err), c.letters) << c.what << "\n" << a.err;
        EXPECT_EQ(a.status, c.letters.empty() ? 0 : 2) << c.what;
    }
}

// An unknown bank is an error of status 2, but the area is still created and the header still
// written. Its line simply lacks the bank number.
TEST(Areas, BanksAttachAndPrint) {
    Assembled a = assemble(" .area X (BANK=_CSEG)\n .area Y (BANK=nosuch)\n");
    EXPECT_EQ(a.status, 2);
    Lines h = header_lines(a);
    EXPECT_TRUE(has_line(h, "A X size 0 flags 8C80 bank 0"));
    EXPECT_TRUE(has_line(h, "A Y size 0 flags C00")); // created without a bank
}

// Coming back to A resumes at offset 1, where it was left, and its size ends at 2. A change of
// area closes the pair, and the last byte of the R line tells which area the text belongs to: 2
// for A, 3 for B.
TEST(Areas, EachAreaKeepsItsLocation) {
    Assembled a = assemble(" .area A\n .byte 1\n .area B\n .byte 2,3\n .area A\n .byte 4\n");
    ASSERT_EQ(a.status, 0) << a.err;
    Lines h = header_lines(a);
    EXPECT_TRUE(has_line(h, "A A size 2 flags D00"));
    EXPECT_TRUE(has_line(h, "A B size 2 flags D00"));
    EXPECT_EQ(record_lines(a), (Lines{"T 00 00 01", "R 00 00 00 02", "T 00 00 02 03",
                                      "R 00 00 00 03", "T 00 01 04", "R 00 00 00 02"}));
}

// Attributes collect over repeated .bank lines: BASE is restated with the same value and MAP is
// added later. The flags record which attributes were given, so SIZE alone prints 2 and all four
// print F. The count of 4 includes _CSEG and _DSEG, whose lines stand at indexes 3 and 4.
TEST(Banks, AttributesRestatingAndHeader) {
    Assembled a = assemble(" .bank B1 (BASE=0x8000, SIZE=0x4000, FSFX=_B1)\n"
                           " .bank B1 (BASE=0x8000, MAP=3)\n .bank B2\n .bank B2 (SIZE=1)\n");
    ASSERT_EQ(a.status, 0) << a.err;
    Lines h = header_lines(a);
    EXPECT_EQ(h[1], "H 2 areas 1 global symbols 4 banks 1 modes");
    EXPECT_EQ(h[5], "B B1 base 8000 size 4000 map 3 flags F fsfx _B1");
    EXPECT_EQ(h[6], "B B2 base 0 size 1 map 0 flags 2");

    // A changed value is a conflict, but suffixes that differ only in case are equal. BASE needs a
    // constant, so a label in an area is refused with r.
    const AreaCase cases[] = {
        {"changed base", " .bank B1 (BASE=0x8000)\n .bank B1 (BASE=0x9000)\n", "m"},
        {"changed suffix", " .bank B1 (FSFX=a)\n .bank B1 (FSFX=b)\n", "m"},
        {"suffix in other case", " .bank B1 (FSFX=a)\n .bank B1 (FSFX=A)\n", ""},
        {"keyword without =", " .bank B1 (BASE 5)\n", "q"},
        {"unknown keyword", " .bank B1 (CON)\n", "u"},
        {"relocatable base", "l: .bank B1 (BASE=l)\n", "r"},
    };
    for (const AreaCase &c : cases) {
        Assembled b = assemble(c.source);
        EXPECT_EQ(first_error_letters(b.err), c.letters) << c.what << "\n" << b.err;
    }
}

// A small tree of files: src/main.asm includes others.
struct IncludeTree {
    // The assembler runs with this directory as its working directory, so names given to run are
    // relative to it.
    TempDir dir;
    IncludeTree() {
        std::filesystem::create_directories(dir / "src");
        std::filesystem::create_directories(dir / "inc");
    }
    void add(const std::string &name, const std::string &text) { write_file(dir / name, text); }
    RunResult run(const std::vector<std::string> &args) { return run_kavasm_in(dir.path, args); }
    // record_lines expects an Assembled, so one is made with just its lines filled from the object
    // file on disk.
    Lines records(const std::string &rel) {
        Assembled a;
        a.lines = split_lines(read_file(dir / rel));
        return record_lines(a);
    }
};

// The bytes show which file was opened. defs.h is found beside main.asm and gives 1. There is no
// src/inc, so inc/defs.h comes from the working directory and gives 2. Names without an extension
// get .asm, and the delimiter may be either quote or a slash. nested.s is found beside sub.asm,
// and the final 9 shows that main.asm resumes after its includes.
TEST(Include, NamesResolveAgainstTheIncludingFile) {
    IncludeTree t;
    t.add("src/main.asm", " .include \"defs.h\"\n .include \"inc/defs.h\"\n .include /abs/\n"
                          " .include 'sub'\n .byte 9\n");
    t.add("src/defs.h", " .byte 1\n");
    t.add("inc/defs.h", " .byte 2\n");
    t.add("src/abs.asm", " .byte 3\n");
    t.add("src/sub.asm", " .include 'nested.s'\n");
    t.add("src/nested.s", " .byte 4\n");
    RunResult r = t.run({"-o", "src/main"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(t.records("src/main.rel"), (Lines{"T 00 00 01 02 03 04 09", "R 00 00 00 00"}));
}

TEST(Include, ErrorsNameTheIncludeFileAndItsLines) {
    IncludeTree t;
    t.add("main.asm", " .byte 0\n .include 'part'\n .byte nosuch1\n");
    t.add("part.asm", " .byte 1\n .byte nosuch2\n");
    RunResult r = t.run({"main"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "?Kavrix-Error-<u> in line 2 of part.asm\n"
                     "              <u> undefined symbol encountered during assembly\n"
                     "?Kavrix-Error-<u> in line 3 of main.asm\n"
                     "              <u> undefined symbol encountered during assembly\n");
}

// The junk is on a line that also opens another file. The report must still carry the name and
// line of main.asm, not those of part.asm.
TEST(Include, ErrorOnTheIncludeLineNamesTheIncludingFile) {
    IncludeTree t;
    t.add("main.asm", " .byte 0\n .include 'part' junk\n");
    t.add("part.asm", " .byte 1\n");
    RunResult r = t.run({"-o", "main"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "?Kavrix-Error-<q> in line 2 of main.asm\n"
              "              <q> missing or improper operators, terminators, or delimiters\n");
}

TEST(Include, FilesThatCannotBeIncluded) {
    IncludeTree t;
    // A directory that bears the full name with its extension, so the lookup finds an entry that
    // cannot be read as a file.
    std::filesystem::create_directories(t.dir / "adir.asm");
    t.add("main.asm", " .include 'missing'\n .include 'adir'\n .include 'unclosed\n .byte 5\n");
    RunResult r = t.run({"-o", "main"});
    EXPECT_EQ(r.status, 2);
    // This helper looks at the first report, which is for the missing file. The directory and the
    // unclosed name are checked by searching the text for their lines. The byte 5 shows that
    // assembly goes on after all three.
    EXPECT_EQ(first_error_letters(r.err), "i");
    EXPECT_NE(r.err.find("<i> in line 2 of main.asm"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("<q> in line 3 of main.asm"), std::string::npos) << r.err;
    EXPECT_EQ(t.records("main.rel"), (Lines{"T 00 00 05", "R 00 00 00 00"}));
}

// main.asm is not counted, so l1 to l6 are the six permitted levels. l7.asm exists, which makes
// the depth the reason for the refusal and not a missing file. The bytes 1 to 6 come out and the 7
// does not.
TEST(Include, SeventhLevelIsRefused) {
    IncludeTree t;
    t.add("main.asm", " .include 'l1'\n");
    for (int i = 1; i <= 7; ++i)
        t.add("l" + std::to_string(i) + ".asm",
              " .byte " + std::to_string(i) + "\n .include 'l" + std::to_string(i + 1) + "'\n");
    RunResult r = t.run({"-o", "main"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(first_error_letters(r.err), "iq"); // the unread operand is a further statement
    EXPECT_NE(r.err.find("in line 2 of l6.asm"), std::string::npos) << r.err;
    EXPECT_EQ(t.records("main.rel"), (Lines{"T 00 00 01 02 03 04 05 06", "R 00 00 00 00"}));
}

// Unlike a file that cannot be found, a name of 80 characters ends the run with status 3. The
// message has no line end.
TEST(Include, TooLongNameIsFatal) {
    IncludeTree t;
    std::string name(80, 'n');
    t.add("main.asm", " .byte 1\n .include '" + name + "'\n");
    RunResult r = t.run({"-o", "main"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "File Specification " + name + " is too long.");
}

// The single byte sits at address 0, so the three directives before it took no space. The
// semicolon in the title and the .sbttl without text raise no error, and the module name appears
// in the M line right after H.
TEST(Sources, TitleSubtitleAndModuleDoNotEmitAnything) {
    Assembled a =
        assemble(" .title The title ; with comment\n .sbttl\n .module my-mod\n .byte 1\n");
    EXPECT_EQ(a.status, 0) << a.err;
    Lines h = header_lines(a);
    EXPECT_EQ(h[2], "M my-mod");
    EXPECT_EQ(record_lines(a), (Lines{"T 00 00 01", "R 00 00 00 00"}));
}

} // namespace
