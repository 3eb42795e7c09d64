// rawtab run as a user runs it: console lines, the appended fcb table and the statuses.
#include "harness/harness.h"

#include <gtest/gtest.h>

using namespace kav_test;

namespace {

// Printed before the argument count is checked, so the expected output of failures starts with it
// as well.
const std::string BANNER = "rawtab - a utility for convert bin files to asm code.\n"
                           "Valid Syntax is: rawtab <binfilename> <asmfilename> <labelname>\n"
                           "\n";

RunResult run_rawtab(const TempDir &dir, const std::vector<std::string> &args) {
    RunOptions options;
    options.cwd = dir.path;
    return run_program(KAV_PROG_RAWTAB, args, options);
}

// The whole console output of a successful run. The length appears twice, as measured and as read,
// and `lines` counts the label line along with the fcb lines.
std::string console(const std::string &in, const std::string &out, const std::string &label,
                    std::size_t length, int lines) {
    const std::string n = std::to_string(length);
    return BANNER + "input file: " + in + "\ninput file length: " + n +
           " bytes\noutput file: " + out + "\nsoundfx label: " + label + "\nbytes read: " + n +
           "\nWriting file " + out + "\nlines written: " + std::to_string(lines) + "\n";
}

// Multiples of 17 have two equal hex digits, which makes the expected table easy to read: index 1
// gives $11 and index 10 gives 170, or $AA. This holds up to index 15, which gives 255; index 16
// would wrap to $10.
std::string counting_bytes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(i * 17);
    return s;
}

} // namespace

TEST(Rawtab, AppendsTheLabelAndFcbLines) {
    struct Case {
        const char *what;
        std::string input;
        std::string table;
        int lines;
    };
    // Ten bytes fill one fcb line and an eleventh starts another. Twenty bytes end exactly at a
    // line boundary and must not leave an empty fcb line, hence 3 lines with the label. Values
    // below 16 are printed with one digit, without a leading zero.
    const Case cases[] = {
        {"one zero byte", std::string(1, '\0'), "boom:\n  fcb $0\n", 2},
        {"ten bytes", counting_bytes(10), "boom:\n  fcb $0,$11,$22,$33,$44,$55,$66,$77,$88,$99\n",
         2},
        {"eleven bytes", counting_bytes(11),
         "boom:\n  fcb $0,$11,$22,$33,$44,$55,$66,$77,$88,$99\n  fcb $AA\n", 3},
        {"twenty bytes", std::string(20, '\xff'),
         "boom:\n  fcb $FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF\n"
         "  fcb $FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF\n",
         3},
        {"single digits", "\x0a\x01", "boom:\n  fcb $A,$1\n", 2},
    };
    for (const Case &c : cases) {
        TempDir dir;
        write_file(dir / "fx.bin", c.input);
        RunResult r = run_rawtab(dir, {"fx.bin", "fx.asm", "boom"});
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, console("fx.bin", "fx.asm", "boom", c.input.size(), c.lines)) << c.what;
        EXPECT_EQ(read_file(dir / "fx.asm"), c.table) << c.what;
    }
}

TEST(Rawtab, RepeatedRunsCollectTablesInOneFile) {
    TempDir dir;
    write_file(dir / "a.bin", "\x01");
    write_file(dir / "b.bin", "\x02\x03");
    // Existing text has to survive both runs, which shows that the file is appended to and not
    // rewritten.
    write_file(dir / "all.asm", "; sounds\n");
    EXPECT_EQ(run_rawtab(dir, {"a.bin", "all.asm", "first"}).status, 0);
    EXPECT_EQ(run_rawtab(dir, {"b.bin", "all.asm", "second"}).status, 0);
    EXPECT_EQ(read_file(dir / "all.asm"), "; sounds\nfirst:\n  fcb $1\nsecond:\n  fcb $2,$3\n");
}

// The program returns -1, but a parent process sees just the low eight bits of an exit status, so
// the expected value is 255.
TEST(Rawtab, FailuresEndWithMinusOne) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // The console text shows how far each run got. An empty input stops after its name, before the
    // length is printed; an output that cannot be opened fails only after the input has been read,
    // and then reports 0 lines.
    const Case cases[] = {
        {"no arguments", {}, 255, BANNER + "Missing parameters.\n"},
        {"two arguments", {"fx.bin", "fx.asm"}, 255, BANNER + "Missing parameters.\n"},
        {"four arguments", {"fx.bin", "fx.asm", "l", "x"}, 255, BANNER + "Missing parameters.\n"},
        {"missing input",
         {"none.bin", "fx.asm", "l"},
         255,
         BANNER + "input file: none.bin\nUnable to open file none.bin\n"},
        {"empty input", {"empty.bin", "fx.asm", "l"}, 255, BANNER + "input file: empty.bin\n"},
        {"directory as input", {"sub", "fx.asm", "l"}, 255, ""}, // checked below
        {"output cannot be opened",
         {"fx.bin", "no/dir/fx.asm", "l"},
         255,
         BANNER + "input file: fx.bin\ninput file length: 3 bytes\noutput file: no/dir/fx.asm\n"
                  "soundfx label: l\nbytes read: 3\nWriting file no/dir/fx.asm\n"
                  "Unable to open output file no/dir/fx.asm\nlines written: 0\n"},
    };
    for (const Case &c : cases) {
        TempDir dir;
        write_file(dir / "fx.bin", "abc");
        write_file(dir / "empty.bin", "");
        std::filesystem::create_directory(dir / "sub");
        RunResult r = run_rawtab(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        // Empty expected text marks the directory case. The length measured for a directory
        // depends on the system, so only the beginning of the output is compared.
        if (!c.out.empty()) {
            EXPECT_EQ(r.out, c.out) << c.what;
        } else {
            // 16 is the length of "input file: sub" with its newline.
            EXPECT_EQ(r.out.substr(0, BANNER.size() + 16), BANNER + "input file: sub\n") << c.what;
        }
        // The output is opened only once the input has been read completely, so these failures
        // must not create fx.asm.
        EXPECT_FALSE(file_exists(dir / "fx.asm")) << c.what;
    }
}
