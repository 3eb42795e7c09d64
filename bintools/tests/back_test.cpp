// back run as a user runs it: the console echo, the DB listing and the statuses.
#include "harness/harness.h"

#include <gtest/gtest.h>

using namespace kav_test;

namespace {

// Rebuilds the line back prints before anything else. The two spaces after "Calling" are intended:
// one ends the word, the other precedes the program name as it precedes each argument.
std::string echo(const std::vector<std::string> &args) {
    std::string text = std::string("\nCalling  ") + KAV_PROG_BACK;
    for (const std::string &a : args)
        text += " " + a;
    return text + "\n\n";
}

// Runs the program inside the temporary directory, so the tests can pass bare file names and find
// the same names in the listing and messages.
RunResult run_back(const TempDir &dir, const std::vector<std::string> &args) {
    RunOptions options;
    options.cwd = dir.path;
    return run_program(KAV_PROG_BACK, args, options);
}

// Each byte equals its position counted from 1, so the expected listing can be read as a plain
// countdown from n.
std::string bytes_1_to(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += static_cast<char>(i);
    return s;
}

} // namespace

TEST(Back, WritesTheBytesBackwardsElevenToALine) {
    struct Case {
        const char *what;
        std::string input;
        std::string listing; // after the first line
    };
    // The sizes sit around the line length of eleven: a short line has no count comment, a full
    // one ends with it, and a twelfth value opens a new line. The input of two NUL bytes is built
    // by length, since a literal would end at the first NUL.
    const Case cases[] = {
        {"empty", "", ""},
        {"three bytes", "\x01\x02\x03", "\n\tDB 3, 2, 1"},
        {"0xFF is unsigned", "\xff\x80\x7f", "\n\tDB 127, 128, 255"},
        {"eleven", bytes_1_to(11), "\n\tDB 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1\t; 11 "},
        {"twelve", bytes_1_to(12), "\n\tDB 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2\t; 11 \n\tDB 1"},
        {"twenty-two", bytes_1_to(22),
         "\n\tDB 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12\t; 11 "
         "\n\tDB 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1\t; 22 "},
        {"NUL bytes", std::string(2, '\0'), "\n\tDB 0, 0"},
    };
    for (const Case &c : cases) {
        // A fresh directory for each case keeps an earlier out.asm from hiding a run that wrote
        // nothing.
        TempDir dir;
        write_file(dir / "in.bin", c.input);
        RunResult r = run_back(dir, {"in.bin", "out.asm"});
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, echo({"in.bin", "out.asm"})) << c.what;
        EXPECT_EQ(read_file(dir / "out.asm"),
                  "; Backward data for binary file\"in.bin\"" + c.listing)
            << c.what;
    }
}

TEST(Back, AcceptsUpTo99998Bytes) {
    TempDir dir;
    write_file(dir / "ok.bin", std::string(99'998, '\x07'));
    RunResult r = run_back(dir, {"ok.bin", "ok.asm"});
    EXPECT_EQ(r.status, 0);
    const std::string out = read_file(dir / "ok.asm");
    // 99,998 = 9,090 * 11 + 8: full lines up to the comment for 99,990, then eight values.
    EXPECT_TRUE(out.ends_with("7\t; 99990 \n\tDB 7, 7, 7, 7, 7, 7, 7, 7"))
        << out.substr(out.size() - 60);
    // Counts line starts, resuming one character after each hit. The 9,090 full lines and the last
    // one of eight values make 9,091.
    std::size_t lines = 0;
    for (std::size_t at = out.find("\n\tDB "); at != std::string::npos;
         at = out.find("\n\tDB ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 9'091u);

    // 99,999 is the first refused size, one above the file accepted earlier; 250,000 lies well
    // past the point where reading stops.
    for (std::size_t size : {99'999u, 250'000u}) {
        write_file(dir / "big.bin", std::string(size, '\x07'));
        // The old content shows that a refusal still empties the output: it is opened for writing
        // before the input's length is known.
        write_file(dir / "big.asm", "old");
        r = run_back(dir, {"big.bin", "big.asm"});
        EXPECT_EQ(r.status, 1) << size;
        EXPECT_EQ(r.out, echo({"big.bin", "big.asm"}) + "Error, file to long!\n") << size;
        EXPECT_EQ(read_file(dir / "big.asm"), "") << size;
    }
}

TEST(Back, RefusalsAndFileErrors) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Usage errors end with 0, equal names with 1 and file errors with 2.
    const Case cases[] = {
        {"no arguments", {}, 0, "Usage: back <infile> <outfile>\n"},
        {"one argument", {"in.bin"}, 0, "Usage: back <infile> <outfile>\n"},
        {"three arguments", {"in.bin", "a", "b"}, 0, "Usage: back <infile> <outfile>\n"},
        {"same name", {"in.bin", "in.bin"}, 1, "<infile> == <outfile>, NOT ALLOWED\n"},
        {"missing input", {"none.bin", "out.asm"}, 2, "A file error occured with none.bin!\n"},
        {"output in a missing directory",
         {"in.bin", "no/dir/out.asm"},
         2,
         "A file error occured with no/dir/out.asm!\n"},
        {"input that cannot be read", {"sub", "out.asm"}, 2, "A file error occured with sub!\n"},
    };
    for (const Case &c : cases) {
        TempDir dir;
        write_file(dir / "in.bin", "\x01\x02");
        // The directory serves the unreadable input: it opens like a file, but reading from it
        // fails.
        std::filesystem::create_directory(dir / "sub");
        RunResult r = run_back(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.out, echo(c.args) + c.message) << c.what;
        EXPECT_EQ(r.err, "") << c.what;
        // Checked in every case, above all for equal names, where opening the output would have
        // destroyed the input.
        EXPECT_EQ(read_file(dir / "in.bin"), "\x01\x02") << c.what;
    }
    // Two spellings of one file are not detected: the input is truncated before it is read.
    TempDir dir;
    write_file(dir / "in.bin", "\x01\x02");
    RunResult r = run_back(dir, {"in.bin", "./in.bin"});
    EXPECT_EQ(r.status, 0);
    // The truncated input supplies no bytes, so only the first line is written, without any DB
    // line.
    EXPECT_EQ(read_file(dir / "in.bin"), "; Backward data for binary file\"in.bin\"");
}
