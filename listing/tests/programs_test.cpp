// kavcnv and kavscn run as a user runs them: command lines, messages, statuses and files.
#include "harness/harness.h"
#include "listing_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace kav_test;

namespace {

// The programs run inside a temporary directory, where a bare fixture name would not be found, so
// the path starts from the source directory.
std::string fixture(const std::string &name) {
    return std::string(KAV_SOURCE_DIR) + "/listing/tests/fixtures/" + name;
}

// The temporary directory becomes the working directory, so bare names in args and the a.out that
// kavcnv writes resolve there and test runs can't overwrite each other's output.
RunResult run_in(const TempDir &dir, const std::string &program,
                 const std::vector<std::string> &args) {
    RunOptions opts;
    opts.cwd = dir.path;
    opts.stdin_closed = true;
    return run_program(program, args, opts);
}

// Compared in full with standard error, blanks and newlines included. The single newline printed
// on standard output is checked apart from it.
const std::string CNV_USAGE = "\nKavrix Assembler Listing Converter V05.00"
                              "\nThis program comes with ABSOLUTELY NO WARRANTY.\n\n"
                              "Usage: [-dqx234] file\n"
                              "  d    decimal listing\n"
                              "  q    octal   listing\n"
                              "  x    hex     listing (default)\n"
                              "  2    16-Bit  address (default)\n"
                              "  3    24-Bit  address\n"
                              "  4    32-Bit  address\n"
                              "\n";

// Differs from the converter's text in the title, the i in the option list and the line that
// explains it.
const std::string SCN_USAGE = "\nKavrix Assembler Listing Scanner V05.00"
                              "\nThis program comes with ABSOLUTELY NO WARRANTY.\n\n"
                              "Usage: [-dqx234i] file\n"
                              "  d    decimal listing\n"
                              "  q    octal   listing\n"
                              "  x    hex     listing (default)\n"
                              "  2    16-Bit  address (default)\n"
                              "  3    24-Bit  address\n"
                              "  4    32-Bit  address\n"
                              "  i    ignore relocation flags\n"
                              "\n";

} // namespace

TEST(Kavcnv, ConvertsListingFixtures) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The first two cases share one expected file because hex and width 2 are the defaults. In -dq
    // the later letter wins, so the listing is read as octal, just as with the upper-case -Q.
    const Case cases[] = {
        {{fixture("hex16.lst")}, "hex16.out"},
        {{"-x2", fixture("hex16.lst")}, "hex16.out"},
        // Options after the file name still apply; a lone "-" does nothing.
        {{"-", fixture("oct16_cycles.lst"), "-Q"}, "oct16_cycles.out"},
        {{"-dq", fixture("oct16_cycles.lst")}, "oct16_cycles.out"},
    };
    for (const Case &k : cases) {
        // A fresh directory per case, so an a.out left by an earlier case can't satisfy the
        // comparison.
        TempDir dir;
        RunResult r = run_in(dir, KAV_PROG_KAVCNV, k.args);
        EXPECT_EQ(r.status, 0) << k.expected;
        EXPECT_EQ(r.out, "\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file(dir / "a.out"), read_file(fixture(k.expected))) << k.expected;
    }
}

TEST(Kavcnv, CommandLineFailures) {
    TempDir dir;
    // A bare command is answered with the usage text and status 1; the failures further down end
    // with status 3.
    RunResult r = run_in(dir, KAV_PROG_KAVCNV, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n");
    EXPECT_EQ(r.err, CNV_USAGE);

    // The valid x in front doesn't save the group: the unknown z rejects the command before a.out
    // is created.
    r = run_in(dir, KAV_PROG_KAVCNV, {"-xz", fixture("hex16.lst")});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, CNV_USAGE);
    EXPECT_FALSE(file_exists(dir / "a.out"));

    // File errors go to standard output with \r\n line ends, unlike the usage text, which goes to
    // standard error.
    r = run_in(dir, KAV_PROG_KAVCNV, {"nosuch.lst"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "\n\r\nFile nosuch.lst not found\r\n");
    EXPECT_FALSE(file_exists(dir / "a.out"));

    // A directory named a.out can't be opened for writing, which forces the output failure while
    // the input is good. It needs its own TempDir, as the checks above rely on a.out being absent.
    TempDir blocked;
    std::filesystem::create_directory(blocked / "a.out");
    r = run_in(blocked, KAV_PROG_KAVCNV, {fixture("hex16.lst")});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "\n\r\nFile a.out not opened\r\n");
}

// The whole command line and the input are checked before a.out is created: a mistyped command
// leaves the last conversion as it was.
TEST(Kavcnv, WrongCommandLineLeavesAnExistingOutputAlone) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        std::string out;
        std::string err;
    };
    const std::string listing = fixture("hex16.lst");
    // The order of the checks shows here. b.lst doesn't exist, yet it is reported as one file too
    // many, so a second name is refused without being looked up. A missing first file is reported
    // ahead of the surplus second name. Repeating the same name still counts as two files.
    const Case cases[] = {
        {"second file name", {listing, "b.lst"}, "\n\r\nToo many files.\r\n", ""},
        {"second file name that exists", {listing, listing}, "\n\r\nToo many files.\r\n", ""},
        {"bad option after the file", {listing, "-z"}, "\n", CNV_USAGE},
        {"input missing", {"nosuch.lst", listing}, "\n\r\nFile nosuch.lst not found\r\n", ""},
        {"input is a directory", {"sub"}, "\n\r\nFile sub not found\r\n", ""},
    };
    for (const Case &k : cases) {
        TempDir dir;
        // Known content that a conversion would replace, so even an a.out opened and left empty is
        // noticed.
        write_file(dir / "a.out", "the last conversion\n");
        // Opening a directory can succeed on some platforms, so this case checks that it is still
        // reported as not found.
        std::filesystem::create_directory(dir / "sub");
        RunResult r = run_in(dir, KAV_PROG_KAVCNV, k.args);
        EXPECT_EQ(r.status, 3) << k.what;
        EXPECT_EQ(r.out, k.out) << k.what;
        EXPECT_EQ(r.err, k.err) << k.what;
        EXPECT_EQ(read_file(dir / "a.out"), "the last conversion\n") << k.what;
    }
}

TEST(Kavcnv, LongLinesAndGarbageNeverCrashOrCut) {
    TempDir dir;
    // A code line of exactly 255 characters comes out whole; a megabyte line and binary bytes
    // are read in pieces and dropped or passed through, never a crash.
    const std::string code_prefix = "   0100 8E 12 34              4 ";
    // The prefix fills the 32 columns before the text, which leaves 223 characters of text. The
    // line end is not part of the 255.
    const std::string long_text(255 - code_prefix.size(), 'w');
    std::string binary;
    // Newline is left out to keep the binary bytes on one line. Zero is left out too and gets a
    // line of its own in the input below.
    for (int i = 1; i < 256; ++i)
        if (i != '\n')
            binary.push_back(static_cast<char>(i));
    std::string input = code_prefix + long_text + "\r\n" + std::string(1 << 20, 'm') + "\n" +
                        binary + "\n" + std::string(3, '\0') + "\n" +
                        "                              9 \tnop\n";
    write_file(dir / "junk.lst", input);
    RunResult r = run_in(dir, KAV_PROG_KAVCNV, {"junk.lst"});
    EXPECT_EQ(r.status, 0);
    // Only the first and last input lines leave output. The long text already runs past the
    // comment column, so the semicolon follows it without a tab.
    EXPECT_EQ(read_file(dir / "a.out"), long_text + "; 8E 12 34\n\tnop\n");
}

TEST(Kavscn, ScansListings) {
    struct Case {
        std::string file;
        std::vector<std::string> options;
        int status;
        std::string out;
    };
    // In the relisted file the comments hold the bytes of their own lines, so nothing differs. In
    // the original they are ordinary prose, which can't match the bytes.
    const std::string relisted = fixture("hex16_relisted.lst");
    const std::string original = fixture("hex16.lst");
    // Status 0 needs a clean comparison; reported lines and an unusable file both give 2. A
    // reported line is printed whole between pairs of quotes, and the file name appears in the
    // summary just as it was given.
    const Case cases[] = {
        {relisted, {}, 0, "\n0 code error(s) found in file " + relisted + "\n\n"},
        {relisted, {"-i"}, 0, "\n0 code error(s) found in file " + relisted + "\n\n"},
        // A listing with ordinary comments: those lines are reported.
        {original,
         {},
         2,
         "\n''   0100 8E 12 34              4 start:\tldx\t#0x1234\t; load x''\r\n"
         "''   0105 C6 3B                 6 \tldb\t#';\t; semicolon in a constant''\r\n"
         "''   0125 39                   13 \trts\t\t; a comment that is long enough to need no "
         "tab at all''\r\n"
         "''   0127 12                   15 long_label_name:\tnop\t\t; x''\r\n"
         "4 code error(s) found in file " +
             original + "\n\n"},
        // The octal listing read as hexadecimal has nothing to compare.
        {fixture("oct16_cycles.lst"),
         {"-q"},
         2,
         "\n''   000000 216s001r000 [ 3]    3 \tldx\t#table\t; point at the table''\r\n"
         "1 code error(s) found in file " +
             fixture("oct16_cycles.lst") + "\n\n"},
        {fixture("hex16.out"), {}, 2, "\n?KAVSCN-E-Invalid File Format\n\n"},
    };
    for (const Case &k : cases) {
        TempDir dir;
        std::vector<std::string> args = k.options;
        args.push_back(k.file);
        RunResult r = run_in(dir, KAV_PROG_KAVSCN, args);
        EXPECT_EQ(r.status, k.status) << k.file;
        EXPECT_EQ(r.out, k.out) << k.file;
        EXPECT_EQ(r.err, "");
    }
}

TEST(Kavscn, ReportsAChangedByte) {
    TempDir dir;
    std::string listing = read_file(fixture("hex16_relisted.lst"));
    // Both strings are 14 characters long, so the replacement moves no column and the byte is the
    // only difference. The comment at the end of that line still says 20 EE.
    const std::string good = "   0110 20 EE ";
    const std::size_t at = listing.find(good);
    // Stops the test here if the fixture lacks the line, since replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    listing.replace(at, good.size(), "   0110 20 EF ");
    write_file(dir / "new.lst", listing);
    RunResult r = run_in(dir, KAV_PROG_KAVSCN, {"new.lst"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "\n''   0110 20 EF                 9 \tbra\tstart\t\t; 20 EE''\r\n"
                     "1 code error(s) found in file new.lst\n\n");
}

TEST(Kavscn, CommandLineFailures) {
    TempDir dir;
    // A lone dash is no file name and sets no option, so the result is that of a command without a
    // file: the usage text and status 1.
    RunResult r = run_in(dir, KAV_PROG_KAVSCN, {"-"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n");
    EXPECT_EQ(r.err, SCN_USAGE);

    // The i is valid and the k is not, so the whole command is refused with the usage text. That
    // x.lst doesn't exist is never mentioned.
    r = run_in(dir, KAV_PROG_KAVSCN, {"-ik", "x.lst"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, SCN_USAGE);

    r = run_in(dir, KAV_PROG_KAVSCN, {"nosuch.lst"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "\n?KAVSCN-E-File nosuch.lst not found\n\n");

    // Neither file exists, yet the message is about their number: kavscn counts the names before
    // it opens one. kavcnv, given a missing file first, reports that file instead.
    r = run_in(dir, KAV_PROG_KAVSCN, {"a.lst", "b.lst"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "\n?KAVSCN-E-Too many input files\n\n");
}

TEST(Kavscn, GarbageIsSkipped) {
    TempDir dir;
    std::string binary;
    // Newline and zero stay in this time, so each copy of the bytes breaks into two lines and has
    // a zero inside a line.
    for (int i = 0; i < 256; ++i)
        binary.push_back(static_cast<char>(i));
    write_file(dir / "junk.lst", std::string(1 << 20, ';') + "\n" + binary + binary + "\n");
    RunResult r = run_in(dir, KAV_PROG_KAVSCN, {"junk.lst"});
    EXPECT_EQ(r.status, 2);
    // With no line that can be compared, the file counts as no listing at all, which gives the
    // format error in place of a summary with zero errors.
    EXPECT_EQ(r.out, "\n?KAVSCN-E-Invalid File Format\n\n");
}

TEST(ListingPrograms, WideValuesRoundTrip) {
    // A 32-bit decimal and a 24-bit octal listing: kavcnv writes the bytes as comments, and the
    // same lines listed again with those comments pass kavscn.
    struct Case {
        int radix, width;
        std::string option;
    };
    // The radix and width letters may come in either order, and -3 alone keeps the default hex.
    const Case cases[] = {{10, 4, "-d4"}, {8, 3, "-3q"}, {16, 3, "-3"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.option);
        // Eight bytes are more than the first line holds in these layouts, five or seven, so a
        // continuation line follows. The s and r markers must survive the round trip along with
        // the digits.
        const std::vector<listing_lines::Byte> bytes = {{' ', 0x10}, {'s', 0xCE}, {'r', 0x7F},
                                                        {' ', 0x00}, {' ', 0x01}, {' ', 0x02},
                                                        {' ', 0x03}, {' ', 0x04}};
        std::string listing;
        for (const std::string &line :
             listing_lines::code_lines(k.radix, k.width, 0x123456, bytes, -1, 1, "\t.db\tstuff"))
            listing += line + "\n";
        // The address is 0x123456 plus the eight bytes before it. The cycle count checks that the
        // brackets are not taken for a byte.
        listing += listing_lines::code_lines(k.radix, k.width, 0x12345E, {{' ', 0x4F}}, 2, 2,
                                             "\tclra")[0] +
                   "\n";
        listing += listing_lines::source_line(k.width, 3, "\t.end") + "\n";
        TempDir dir;
        write_file(dir / "wide.lst", listing);
        RunResult r = run_in(dir, KAV_PROG_KAVCNV, {k.option, "wide.lst"});
        ASSERT_EQ(r.status, 0);
        // The number of slots on a first line without a cycle count, for widths 3 and 4.
        const std::size_t first = static_cast<std::size_t>(k.radix == 16 ? 7 : 5);
        const std::vector<listing_lines::Byte> first_line(bytes.begin(), bytes.begin() + first);
        const std::string converted = read_file(dir / "a.out");
        // The comment holds only the first line's bytes; continuation bytes are dropped, and the
        // line without code gets no comment. Tabs bring the semicolon to offset 32: "stuff" ends
        // at 21, and two tabs lead to 24 and 32; "clra" ends at 12 and needs three.
        EXPECT_EQ(converted,
                  "\t.db\tstuff\t\t;" + listing_lines::byte_columns(k.radix, first_line) +
                      "\n\tclra\t\t\t;" + listing_lines::byte_columns(k.radix, {{' ', 0x4F}}) +
                      "\n\t.end\n");

        // Listed again: the first line with the same bytes, the second with a changed byte.
        std::istringstream texts(converted);
        std::string text1, text2;
        std::getline(texts, text1);
        std::getline(texts, text2);
        // text2 still carries the comment for 0x4F while the code field now shows 0x5F, in octal
        // 117 against 137.
        const std::string changed =
            listing_lines::code_lines(k.radix, k.width, 0x100, {{' ', 0x5F}}, 2, 2, text2)[0];
        // Only the bytes named in the comment are listed again. The address changes to 0x100,
        // which must not count as a difference.
        write_file(dir / "new.lst",
                   listing_lines::code_lines(k.radix, k.width, 0x100, first_line, -1, 1, text1)[0] +
                       "\n" + changed + "\n" + listing_lines::source_line(k.width, 3, "\t.end") +
                       "\n");
        // The option stands after the file name here, which kavscn accepts as well.
        r = run_in(dir, KAV_PROG_KAVSCN, {"new.lst", k.option});
        EXPECT_EQ(r.status, 2);
        // A count of exactly one also proves that the first line passed with its markers and that
        // the line without code was not counted.
        EXPECT_EQ(r.out, "\n''" + changed + "''\r\n1 code error(s) found in file new.lst\n\n");
    }
}
