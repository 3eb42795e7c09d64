// weavix run as a user runs it: argument order, piece names and contents, messages, statuses.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <map>

using namespace kav_test;

namespace {

// Expected on the error stream, both when help is requested and ahead of the message about a
// missing file name.
const std::string HELP = "\nWEAVIX 1.46 - Split a binary file into 2 or 4 interleaved pieces.\n"
                         "Syntax: WEAVIX <options> INFILE OUTFILE\n\n"
                         "-help            Show this help.\n"
                         "-2               create 2 output files (default)\n"
                         "-4               create 4 output files, not 2)\n"
                         "-q               Quiet mode\n";

// The working directory is the temporary one, so relative piece names, including those with a
// directory part, land inside it.
RunResult run_weavix(const TempDir &dir, const std::vector<std::string> &args) {
    RunOptions options;
    options.cwd = dir.path;
    return run_program(KAV_PROG_WEAVIX, args, options);
}

// Every file in the directory except the input, with its contents.
std::map<std::string, std::string> pieces_in(const TempDir &dir) {
    // The search is recursive because some cases put pieces into subdirectories. Keys are relative
    // to the directory and normalized: an output given as ./out/rom.bin appears as out/rom0.bin.
    // Comparing the whole map also catches a piece that should not exist.
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir.path))
        if (entry.is_regular_file() && entry.path().filename() != "in.bin")
            files[std::filesystem::relative(entry.path(), dir.path).string()] =
                read_file(entry.path());
    return files;
}

} // namespace

TEST(Weavix, SplitsIntoInterleavedPieces) {
    struct Case {
        const char *what;
        std::string input;
        std::vector<std::string> args;
        // Keyed by path as pieces_in reports it, which can differ from the path printed in the
        // "Create file" line.
        std::map<std::string, std::string> pieces;
        // "Create file" lines go to standard output, while the "Basename" and "Extension" lines go
        // to the error stream. Both streams stay empty with -q.
        std::string out;
        std::string err;
    };
    // The length is given because the first byte is NUL, which would otherwise end the string at
    // once. Five bytes divide evenly by neither 2 nor 4, so the pieces differ in size: 3 and 2
    // bytes, or 2, 1, 1 and 1.
    const std::string five("\x00\x01\x02\x03\x04", 5);
    // The piece number goes before the first dot of the file part, or at the end when there is
    // none; dots in directory names do not count. "Basename" and "Extension" are printed only when
    // such a dot exists, even if nothing follows it. Options may stand before or after the names,
    // and later choices replace earlier ones.
    const Case cases[] = {
        {"two pieces",
         five,
         {"in.bin", "rom.bin"},
         {{"rom0.bin", std::string("\x00\x02\x04", 3)}, {"rom1.bin", "\x01\x03"}},
         "Create file 'rom0.bin'\nCreate file 'rom1.bin'\n",
         "Basename = 'rom'\nExtension = 'bin'\n"},
        {"four pieces",
         five,
         {"-4", "in.bin", "rom.bin"},
         {{"rom0.bin", std::string("\x00\x04", 2)},
          {"rom1.bin", "\x01"},
          {"rom2.bin", "\x02"},
          {"rom3.bin", "\x03"}},
         "Create file 'rom0.bin'\nCreate file 'rom1.bin'\nCreate file 'rom2.bin'\n"
         "Create file 'rom3.bin'\n",
         "Basename = 'rom'\nExtension = 'bin'\n"},
        {"no extension",
         five,
         {"in.bin", "rom"},
         {{"rom0", std::string("\x00\x02\x04", 3)}, {"rom1", "\x01\x03"}},
         "Create file 'rom0'\nCreate file 'rom1'\n",
         ""},
        {"empty input",
         "",
         {"-4", "in.bin", "e"},
         {{"e0", ""}, {"e1", ""}, {"e2", ""}, {"e3", ""}},
         "Create file 'e0'\nCreate file 'e1'\nCreate file 'e2'\nCreate file 'e3'\n",
         ""},
        {"first dot cuts",
         "ab",
         {"in.bin", "rom.old.bin"},
         {{"rom0.old.bin", "a"}, {"rom1.old.bin", "b"}},
         "Create file 'rom0.old.bin'\nCreate file 'rom1.old.bin'\n",
         "Basename = 'rom'\nExtension = 'old.bin'\n"},
        {"name ending in a dot",
         "ab",
         {"in.bin", "rom."},
         {{"rom0.", "a"}, {"rom1.", "b"}},
         "Create file 'rom0.'\nCreate file 'rom1.'\n",
         "Basename = 'rom'\nExtension = ''\n"},
        // Only the file part is cut, so pieces go into the directory named.
        {"directory part",
         "ab",
         {"in.bin", "./out/rom.bin"},
         {{"out/rom0.bin", "a"}, {"out/rom1.bin", "b"}},
         "Create file './out/rom0.bin'\nCreate file './out/rom1.bin'\n",
         "Basename = './out/rom'\nExtension = 'bin'\n"},
        {"parent directory",
         "ab",
         {"in.bin", "out/../z.bin"},
         {{"z0.bin", "a"}, {"z1.bin", "b"}},
         "Create file 'out/../z0.bin'\nCreate file 'out/../z1.bin'\n",
         "Basename = 'out/../z'\nExtension = 'bin'\n"},
        {"dot in the directory only",
         "ab",
         {"in.bin", "./v1.2/rom"},
         {{"v1.2/rom0", "a"}, {"v1.2/rom1", "b"}},
         "Create file './v1.2/rom0'\nCreate file './v1.2/rom1'\n",
         ""},
        {"file part starting with a dot",
         "ab",
         {"in.bin", "out/.rom"},
         {{"out/0.rom", "a"}, {"out/1.rom", "b"}},
         "Create file 'out/0.rom'\nCreate file 'out/1.rom'\n",
         "Basename = 'out/'\nExtension = 'rom'\n"},
        {"a later -2 overrides -4",
         five,
         {"-4", "-2", "in.bin", "r"},
         {{"r0", std::string("\x00\x02\x04", 3)}, {"r1", "\x01\x03"}},
         "Create file 'r0'\nCreate file 'r1'\n",
         ""},
        {"quiet",
         five,
         {"-q", "in.bin", "rom.bin"},
         {{"rom0.bin", std::string("\x00\x02\x04", 3)}, {"rom1.bin", "\x01\x03"}},
         "",
         ""},
        {"quiet after the names",
         five,
         {"in.bin", "rom.bin", "-q"},
         {{"rom0.bin", std::string("\x00\x02\x04", 3)}, {"rom1.bin", "\x01\x03"}},
         "",
         ""},
        {"a second name pair wins",
         five,
         {"none.bin", "x", "in.bin", "r"},
         {{"r0", std::string("\x00\x02\x04", 3)}, {"r1", "\x01\x03"}},
         "Create file 'r0'\nCreate file 'r1'\n",
         ""},
    };
    for (const Case &c : cases) {
        TempDir dir;
        write_file(dir / "in.bin", c.input);
        // Both directories exist in every case. The path out/../z.bin needs `out` too, since the
        // system resolves that part before going back up.
        std::filesystem::create_directory(dir / "out");
        std::filesystem::create_directory(dir / "v1.2");
        RunResult r = run_weavix(dir, c.args);
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(pieces_in(dir), c.pieces) << c.what;
    }
}

// 300,007 bytes exceed the 65,536-byte chunk of interleave_pieces, so the split crosses chunk
// borders and ends in a partial chunk. The remainder of 3 after division by 4 makes the last of
// four pieces one byte shorter: 75,001 against 75,002.
TEST(Weavix, LargeInputGivesTheSamePiecesAsReadingPerPiece) {
    std::string input(300'007, '\0');
    // The product alone repeats every 256 bytes, so swapped chunks would look alike. The shifted
    // term grows by one every 512 bytes, which makes neighbouring 65,536-byte chunks differ by 128
    // in each byte.
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<char>(i * 31 + (i >> 9));
    for (int n : {2, 4}) {
        TempDir dir;
        write_file(dir / "in.bin", input);
        RunResult r = run_weavix(dir, {"-q", n == 4 ? "-4" : "-2", "in.bin", "p"});
        // Stops the test here, as comparing pieces after a failed run would only add noise.
        ASSERT_EQ(r.status, 0);
        for (int piece = 0; piece < n; ++piece) {
            std::string expected;
            // Builds the piece the simple way, one byte per step of n from its own offset. For n =
            // 4, piece 1 takes offsets 1, 5, 9 and so on.
            for (std::size_t k = static_cast<std::size_t>(piece); k < input.size(); k += n)
                expected += input[k];
            EXPECT_EQ(read_file(dir / ("p" + std::to_string(piece))), expected) << n << piece;
        }
    }
}

// Status 0 stands for requested help, 1 for a missing name, 2 for an input that cannot be found or
// read, and 3 for a piece that cannot be created.
TEST(Weavix, UsageAndFailures) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
        std::map<std::string, std::string> pieces;
    };
    // Any argument starting with -h asks for help, wherever it stands. The argument after an input
    // name is taken as the output name even if it looks like an option: with in.bin -4 out, `out`
    // becomes a new input name that lacks an output.
    const Case cases[] = {
        {"help", {"-h", "in.bin", "r"}, 0, "", HELP, {}},
        {"help by prefix", {"-4", "-help"}, 0, "", HELP, {}},
        {"help after the names", {"in.bin", "r", "-hx"}, 0, "", HELP, {}},
        {"no arguments", {}, 1, "", HELP + "\n** No input filename specified\n", {}},
        {"only options", {"-q", "-4"}, 1, "", HELP + "\n** No input filename specified\n", {}},
        {"no output name", {"in.bin"}, 1, "", HELP + "\n** No output filename specified\n", {}},
        {"option after the input is the output name",
         {"in.bin", "-4", "out"},
         1,
         "",
         HELP + "\n** No output filename specified\n",
         {}},
        {"unknown option is an input name", {"-x", "r"}, 2, "Input file -x not found\n", "", {}},
        {"missing input", {"none.bin", "r"}, 2, "Input file none.bin not found\n", "", {}},
        {"input that cannot be read",
         {"-q", "sub", "s"},
         2,
         "",
         "Error reading input file sub\n",
         {{"s0", ""}, {"s1", ""}}},
        {"first piece cannot be created",
         {"-q", "in.bin", "no/dir/r"},
         3,
         "",
         "Can't open output file 'no/dir/r0'\n",
         {}},
        // r1 is a directory: piece 0 is written whole, then the run stops.
        {"second piece cannot be created",
         {"in.bin", "r"},
         3,
         "Create file 'r0'\nCreate file 'r1'\n",
         "Can't open output file 'r1'\n",
         {{"r0", "ac"}}},
    };
    for (const Case &c : cases) {
        TempDir dir;
        // Four bytes split in two give "ac" and "bd"; the first is what piece 0 must hold when
        // piece 1 fails.
        write_file(dir / "in.bin", "abcd");
        // This directory takes the name of piece 1 for the output name r, so creating that piece
        // fails while r0 succeeds.
        std::filesystem::create_directory(dir / "r1");
        // As an input, a directory opens but cannot be read. By then the pieces have been created,
        // so s0 and s1 are expected to exist and be empty.
        std::filesystem::create_directory(dir / "sub");
        RunResult r = run_weavix(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        // Directories are not counted as pieces, so r1 and sub do not show up here. Cases with an
        // empty map therefore require that the failed run left no file behind.
        EXPECT_EQ(pieces_in(dir), c.pieces) << c.what;
    }
}
