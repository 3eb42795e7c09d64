// Hostile input: kavasm reports errors but never crashes, hangs or overruns a buffer.
#include <gtest/gtest.h>

#include <random>

#include "assemble_helper.h"

#include <string>

namespace {

// Status 2 means errors were reported and counts as survival. The fatal status 3 does not, so an
// input that merely makes the assembler give up also fails here. The default options ask for the
// object file, listing and symbol table together, so the hostile text also passes through the code
// that writes them.
void expect_survives(const std::string &what, const std::string &source,
                     std::vector<std::string> options = {"-o", "-l", "-s"}) {
    Assembled a = assemble(source, options);
    EXPECT_TRUE(a.status == 0 || a.status == 2) << what << ": status " << a.status;
}

TEST(Robustness, HostileSources) {
    std::string nuls = " .byte 1\n";
    // The explicit length of 12 keeps the embedded NULs. Built from the literal alone, the string
    // would end at its first character and be empty.
    nuls += std::string("\0\0 .byte\0 2\n", 12);
    expect_survives("NUL characters", nuls);
    // The shift gives 1,048,576 characters on one line, so a line buffer of fixed size has to cut
    // or refuse it.
    expect_survives("megabyte line", std::string(1 << 20, 'x') + "\n .byte 1\n");
    expect_survives("megabyte of blanks and one name", std::string(1 << 20, ' ') + "a: .byte a\n");
    expect_survives("thousand parentheses",
                    " .byte " + std::string(1000, '(') + "1" + std::string(1000, ')') + "\n");
    expect_survives("huge numbers", " .word 99999999999999999999999999999, 0xFFFFFFFFFFFFFFFFFF, "
                                    "$%1111111111111111111111111111111111111111\n");
    expect_survives("many minus signs", " .byte " + std::string(120, '-') + "1\n");
    // Most of these lines stop before an operand or a closing delimiter arrives, so a scan that
    // looks for the delimiter must also stop at the end of the line.
    expect_survives("unterminated everything",
                    " .ascii /\n .define\n .if\n .include\n .area (\n"
                    " .bank (\n .msg /\n .title\n .radix\n 1\n \"\n '\n");
    // The text of B names B twice. Expanding the result again without a bound would double it at
    // every step and never finish.
    expect_survives("defines that grow", " .define A /AAAAAAAAAA/\n A\n .define B /B B/\n B\n");
    expect_survives(
        "deep nested conditionals", std::string(50 * 7, ' ') + "\n" + [] {
            std::string s;
            for (int i = 0; i < 50; ++i)
                s += " .if 1\n";
            // Sixty .endif lines face fifty open .if lines. The last ten have nothing to close,
            // and the .else after the fiftieth has no conditional left either, so the nesting
            // level must not run below its base.
            for (int i = 0; i < 60; ++i)
                s += " .endif\n .else\n";
            return s;
        }());
    // The last line has no line end, so the reader meets the end of the file in the middle of a
    // statement.
    expect_survives("only a line end at the end of file", " .byte 1");
}

// The fixed seed makes a failing round repeatable with the same library. All rounds draw from one
// generator, so they differ from each other, and the round number in the message identifies the
// input.
TEST(Robustness, RandomBytes) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 20; ++round) {
        std::string source;
        // The distribution is over int because the standard does not allow it over char types.
        // Both ends are included, so NUL and bytes above 127 occur.
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < 4000; ++i)
            source.push_back(static_cast<char>(byte(rng)));
        expect_survives("random bytes round " + std::to_string(round), source);
    }
}

TEST(Robustness, RandomStatementsFromTheLanguage) {
    // Pieces of real statements shuffled together reach far more code than random bytes.
    const char *pieces[] = {
        " .byte ", " .word ",   "lab", ":",        "::",      " = ",       ",",       "(",
        ")",       "1$",        "2$:", " .area ",  " X ",     "(ABS,OVR)", " .blkb ", "-",
        "~",       "<",         ">",   "'",        "\"",      "\\",        " .if ",   " .else",
        " .endif", " .define ", "/D/", " .ascii ", " .org ",  ". ",        "0x1F",    "$$",
        "$%",      " .globl ",  ";",   "\n",       " .bank ", "(BASE=1)",  " .end ",  " .radix ",
        "q",       "*",         "%",   "<<",       ">>",      "|",         "^",       "&"};
    std::mt19937 rng(777);
    // The upper bound is included, hence the count minus one. One piece in 48 is a line end, so
    // 2000 pieces make roughly 40 lines, long enough for many pieces to meet in one statement.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(pieces) / sizeof(pieces[0]) - 1);
    for (int round = 0; round < 20; ++round) {
        std::string source;
        for (int i = 0; i < 2000; ++i)
            source += pieces[pick(rng)];
        expect_survives("statement soup round " + std::to_string(round), source);
    }
}

} // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true; // the sanitizer's shadow memory needs more than the limit
#else
constexpr bool SANITIZED = false;
#endif

// The number in each name makes all 200,000 symbols distinct, so none can reuse a table entry. The
// names alone come to about 13 million characters.
TEST(Robustness, MemoryExhaustionIsFatal) {
    if (SANITIZED)
        GTEST_SKIP() << "address space limits do not combine with the address sanitizer";
    kav_test::TempDir dir;
    std::string source;
    for (int i = 0; i < 200000; ++i)
        source += "s" + std::string(60, 'x') + "_" + std::to_string(i) + " = 1\n";
    kav_test::write_file(dir / "mem.asm", source);
    kav_test::write_file(dir / "small.asm", " .byte 1\n");
    kav_test::RunOptions run;
    run.cwd = dir.path;
    run.stdin_closed = true;
    // 30 MB of address space: enough for a small program, not for 200,000 long names
    std::string limited = "ulimit -v 30000; exec '" + std::string(KAV_PROG_KAVASM) + "' ";
    // The control run: since the small program succeeds under the same limit, status 3 below comes
    // from the size of the source and not from a failure to start.
    kav_test::RunResult small = kav_test::run_program("/bin/sh", {"-c", limited + "small"}, run);
    EXPECT_EQ(small.status, 0) << small.err;
    kav_test::RunResult r = kav_test::run_program("/bin/sh", {"-c", limited + "mem"}, run);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "Out of space!\n");
}

// kavasm run under an address-space limit (in KB) in `dir`.
kav_test::RunResult run_limited(const kav_test::TempDir &dir, long limit_kb,
                                const std::string &args) {
    kav_test::RunOptions run;
    run.cwd = dir.path;
    run.stdin_closed = true;
    // Old outputs are removed first, so a run that writes nothing cannot be compared with files
    // left by the run before. The removal stands ahead of ulimit, which keeps rm itself outside
    // the limit.
    const std::string command = "rm -f mem.lst mem.rel mem.sym; ulimit -v " +
                                std::to_string(limit_kb) + "; exec '" + KAV_PROG_KAVASM + "' " +
                                args;
    return kav_test::run_program("/bin/sh", {"-c", command}, run);
}

// Whatever the limit, the run either ends as it does without one (a sort may fall back to less
// memory), or ends with one "Out of space!" and status 3: never with a table cut short, a crash,
// or status 0 after "Out of space!". The limits step through the whole range where memory runs
// out, from the least a tiny program needs to well past what this one needs.
TEST(Robustness, EveryMemoryLimitEndsCleanly) {
    if (SANITIZED)
        GTEST_SKIP() << "address space limits do not combine with the address sanitizer";
    kav_test::TempDir dir;
    std::string source;
    for (int i = 0; i < 30000; ++i)
        source +=
            "s" + std::string(20, 'x') + "_" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    kav_test::write_file(dir / "mem.asm", source);
    kav_test::write_file(dir / "tiny.asm", " .byte 1\n");
    const kav_test::RunResult unlimited = kav_test::run_kavasm_in(dir.path, {"-los", "mem"});
    ASSERT_EQ(unlimited.status, 0) << unlimited.err;
    // The reference outputs are read into memory here because the first call of run_limited
    // deletes them.
    const std::string lst = kav_test::read_file(dir / "mem.lst");
    const std::string rel = kav_test::read_file(dir / "mem.rel");
    const std::string sym = kav_test::read_file(dir / "mem.sym");

    constexpr long STEP_KB = 128;
    long limit = 1024;
    // Finds the floor by trying the tiny program from 1024 KB upward in steps of 128 KB. Below it
    // a failure would say nothing about the handling of memory. The 1 GB cap ends the search if no
    // limit works.
    while (limit < 1024 * 1024 && run_limited(dir, limit, "tiny").status != 0)
        limit += STEP_KB;
    int exhausted = 0;
    int completed_in_a_row = 0;
    // Eight complete runs in a row end the search. An exhausted run sets the count back to zero,
    // so one lucky success between failures does not stop it early.
    for (; completed_in_a_row < 8 && limit < 1024 * 1024; limit += STEP_KB) {
        const kav_test::RunResult r = run_limited(dir, limit, "-los mem");
        SCOPED_TRACE("limit " + std::to_string(limit) + " KB");
        // A hang or a signal ends the test at once, since the status examined below means
        // something just for a run that exited by itself.
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.signal, 0);
        if (r.status == 3) {
            EXPECT_EQ(r.err, "Out of space!\n");
            ++exhausted;
            completed_in_a_row = 0;
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // Comparing inside EXPECT_TRUE keeps the contents of these large files out of the failure
        // message.
        EXPECT_TRUE(kav_test::read_file(dir / "mem.sym") == sym) << "symbol file differs";
        EXPECT_TRUE(kav_test::read_file(dir / "mem.lst") == lst) << "listing differs";
        EXPECT_TRUE(kav_test::read_file(dir / "mem.rel") == rel) << "object file differs";
        ++completed_in_a_row;
    }
    // Without these two checks the test could pass having seen no exhaustion at all, or having
    // reached the cap before eight good runs.
    EXPECT_GT(exhausted, 0) << "no limit was tight enough";
    EXPECT_EQ(completed_in_a_row, 8) << "no limit was loose enough";
}

} // namespace
