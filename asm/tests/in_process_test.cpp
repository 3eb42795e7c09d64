// The assembler run many times in one process (as the fuzzer does): every run starts from a fresh
// state, so the same source gives the same files and status each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "harness/harness.h"
#include "source_reader.h"

using namespace kav_test;

namespace {

struct Outputs {
    int status = -1;
    std::string rel, lst, sym;
};

Outputs assemble_here(const TempDir &dir, const std::string &source, std::string options = "-los") {
    write_file(dir / "prog.asm", source);
    std::string program = "kavasm";
    std::string name = (dir / "prog.asm").string();
    std::vector<char *> argv = {program.data(), options.data(), name.data(), nullptr};
    Outputs o;
    o.status = run_assembler(3, argv.data());
    o.rel = read_file(dir / "prog.rel");
    o.lst = read_file(dir / "prog.lst");
    o.sym = read_file(dir / "prog.sym");
    return o;
}

bool refuse_all(const std::string &) { return false; }

} // namespace

TEST(InProcess, RepeatedRunsGiveTheSameFiles) {
    struct Case {
        const char *what;
        std::string source;
        int status;
    };
    // Temporary labels in several scopes, symbols, areas, banks and defines all live in tables
    // that must not leak into the next run.
    const Case cases[] = {
        {"tables of every kind",
         " .define TWO /2/\n .area DATA\nfirst: .byte TWO\n1$: .word 1$\n .area _CODE\n"
         "second: .byte 3\n1$: .word 1$, first\n .bank B1 (BASE=0x4000)\n"
         " .area BANKED (BANK=B1)\nthird: .blkb 4\n .globl ext\n .word ext\n",
         0},
        {"errors", " .byte undefined_sym\n .if\n .endif\n .endif\n", 2},
        {"empty", "", 0},
    };
    for (const Case &c : cases) {
        TempDir dir;
        const Outputs first = assemble_here(dir, c.source);
        const Outputs again = assemble_here(dir, c.source);
        EXPECT_EQ(first.status, c.status) << c.what;
        EXPECT_EQ(again.status, c.status) << c.what;
        EXPECT_FALSE(first.rel.empty()) << c.what;
        EXPECT_EQ(again.rel, first.rel) << c.what;
        EXPECT_EQ(again.lst, first.lst) << c.what;
        EXPECT_EQ(again.sym, first.sym) << c.what;
    }
}

TEST(InProcess, IncludeFilterRefusesLikeAMissingFile) {
    TempDir dir;
    write_file(dir / "inc.asm", "inc_label: .byte 7\n");
    const std::string source = " .include \"inc\"\n .word inc_label\n";
    EXPECT_EQ(assemble_here(dir, source).status, 0);
    include_filter = refuse_all;
    const Outputs refused = assemble_here(dir, source);
    include_filter = nullptr;
    EXPECT_EQ(refused.status, 2);
    // The include line carries the letter of a file that cannot be opened, in its first column.
    const std::size_t include_line = refused.lst.find(".include");
    ASSERT_NE(include_line, std::string::npos) << refused.lst;
    const std::size_t line_start = refused.lst.rfind('\n', include_line) + 1;
    EXPECT_EQ(refused.lst[line_start], 'i') << refused.lst;
}

TEST(InProcess, EachRunListsInItsOwnRadix) {
    const struct {
        const char *options;
        const char *radix_line;
    } runs[] = {{"-los", "\nHexidecimal [16-Bits]\n"},
                {"-losq", "\nOctal [16-Bits]\n"},
                {"-losd", "\nDecimal [16-Bits]\n"},
                {"-los", "\nHexidecimal [16-Bits]\n"}};
    for (const auto &run : runs) {
        TempDir dir;
        const Outputs o = assemble_here(dir, " .byte 1\n", run.options);
        EXPECT_EQ(o.status, 0) << run.options;
        EXPECT_NE(o.lst.find(run.radix_line), std::string::npos) << run.options << "\n" << o.lst;
        EXPECT_NE(o.sym.find(run.radix_line), std::string::npos) << run.options << "\n" << o.sym;
    }
}
