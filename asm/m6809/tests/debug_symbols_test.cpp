// -j and -y line symbols: one global symbol per instruction line of a command-line source file,
// and one ";!FILE" line in the object file per change of source file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_kavasm.h"

using namespace m6809_test;

namespace {

bool has_line(const Assembly &result, const std::string &line) {
    return std::find(result.rel_lines.begin(), result.rel_lines.end(), line) !=
           result.rel_lines.end();
}

std::vector<std::string> lines_starting(const Assembly &result, const std::string &prefix) {
    std::vector<std::string> found;
    for (const auto &line : result.rel_lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

const char *program = ";!copied\n"
                      " nop\n"
                      "lab: ldx #1\n"
                      " .byte 1\n"
                      "only: \n"
                      " .include \"inc.asm\"\n"
                      " bra lab\n";

TEST(DebugSymbols, NoiceLineSymbolsForInstructionLinesOnly) {
    Assembly result = run_kavasm({{"src/prog.asm", program}, {"src/inc.asm", " nop\n"}},
                                 {"-j", "src/prog"}, "src/prog");
    ASSERT_EQ(result.status, 0) << result.err;
    // ";!" copies and the FILE line come before the header, in source order
    ASSERT_GE(result.rel_lines.size(), 3u);
    EXPECT_EQ(result.rel_lines[0], ";!copied");
    EXPECT_EQ(result.rel_lines[1], ";!FILE src/prog.asm");
    EXPECT_EQ(result.rel_lines[2], "XH2");
    std::vector<std::string> symbols = lines_starting(result, "S prog.");
    std::sort(symbols.begin(), symbols.end());
    // lines 2, 3 and 7; not the data, label-only, include lines, nor the included nop
    EXPECT_EQ(symbols, (std::vector<std::string>{"S prog.2 Def0000", "S prog.3 Def0001",
                                                 "S prog.7 Def0006"}));
    EXPECT_TRUE(has_line(result, "H 2 areas 4 global symbols 2 banks 1 modes"));
}

TEST(DebugSymbols, BothFormatsShareOneFileLine) {
    Assembly result = run_kavasm({{"prog.asm", " nop\n rts\n"}}, {"-j", "-y", "prog"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(lines_starting(result, ";!FILE"), std::vector<std::string>{";!FILE prog.asm"});
    for (const char *line :
         {"S prog.1 Def0000", "S prog.2 Def0001", "S A$prog$1 Def0000", "S A$prog$2 Def0001"})
        EXPECT_TRUE(has_line(result, line)) << line;
}

// With -y alone there is no object file, so no FILE line can go anywhere.
TEST(DebugSymbols, SdccWithoutObjectFileWritesNothing) {
    Assembly result = run_kavasm({{"prog.asm", " nop\n"}}, {"-y", "prog"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.rel_lines.empty());
}

// Base names: the text after the last separator, cut at the last dot.
TEST(DebugSymbols, TwoSourceFilesAndTheirBaseNames) {
    Assembly result = run_kavasm(
        {{"dir/prog.two.asm", " nop\n"}, {"second.asm", "\n rts\n"}, {"third.asm", " nop\n"}},
        {"-o", "-y", "dir/prog.two.asm", "second", "third.asm"}, "dir/prog");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(lines_starting(result, ";!FILE"),
              (std::vector<std::string>{";!FILE dir/prog.two.asm", ";!FILE second.asm",
                                        ";!FILE third.asm"}));
    for (const char *line :
         {"S A$prog.two$1 Def0000", "S A$second$2 Def0001", "S A$third$1 Def0002"})
        EXPECT_TRUE(has_line(result, line)) << line;
}

// A line symbol takes the address of its instruction in its own area and is global.
TEST(DebugSymbols, SymbolsBelongToTheirArea) {
    Assembly result =
        run_kavasm({{"prog.asm", " nop\n .area data\n .blkb 3\n lda ,x\n"}}, {"-j", "prog"});
    ASSERT_EQ(result.status, 0) << result.err;
    auto data = std::find_if(result.rel_lines.begin(), result.rel_lines.end(),
                             [](const std::string &l) { return l.rfind("A data", 0) == 0; });
    ASSERT_NE(data, result.rel_lines.end());
    ASSERT_NE(data + 1, result.rel_lines.end());
    EXPECT_EQ(*(data + 1), "S prog.4 Def0003");
    EXPECT_TRUE(has_line(result, "S prog.1 Def0000"));
}

} // namespace
