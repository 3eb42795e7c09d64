// The listing's cycle column (-c): the base count of the opcode plus the indexed postbyte's
// extra cycles or one cycle per register of a push/pull.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "run_kavasm.h"

using namespace m6809_test;

namespace {

// Line number -> the count shown in brackets on that listing line.
std::map<int, int> cycle_column(const std::string &listing) {
    // Group 1 is the count and group 2 the line number after it. A listing line without the
    // bracketed number makes no entry, so a missing count differs from a count of zero.
    static const std::regex counted(R"(\[\s*(\d+)\]\s+(\d+) )");
    std::map<int, int> counts;
    std::istringstream lines(listing);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line))
        if (std::regex_search(line, m, counted))
            counts[std::stoi(m[2])] = std::stoi(m[1]);
    return counts;
}

struct Case {
    const char *source;
    int cycles; // -1: no count shown
};

// The counts are sums: pshs a,b,x is 5 plus 3 registers, 8, and aba is its pshs b and adda ,s+ at
// 6 each, 12. The line with two nops shows 2, the count of one of them.
TEST(CycleCount, ListingShowsTheCountOfEachInstruction) {
    // clang-format off
    constexpr Case cases[] = {
        {"lda 5,x", 5},          {"lda 200,x", 8},        {"lda [5,x]", 8},       {"ldy #1", 4},
        {"mul", 11},             {"pshs a,b,x", 8},       {"tab", 8},             {"clc", 3},
        {"wai", 20},             {"swi3", 20},            {"swi2", 20},           {"swi", 19},
        {"cmpu [,x]", 10},       {"lbne .", 6},           {"lbra .", 5},          {"bra .", 3},
        {"leax ,x++", 7},        {"puls cc,a,b,dp,x,y,u,pc", 13},                 {"ldd [0x1234]", 10},
        {"lda 5,pc", 5},         {"lda 300,pc", 9},       {"lda [.,pcr]", 8},     {"tfr a,b", 6},
        {"exg a,b", 8},          {"jsr [d,x]", 14},       {"rti", 15},            {"sync", 4},
        {"lda *0x10", 4},        {"ldx 0x1234", 6},       {"sty [,--u]", 12},     {"lda a,x", 5},
        {"aba", 12},             {"psha", 6},             {"nop nop", 2},         {"lds #0", 4},
        {".byte 1", -1},         {".setdp 0x100", -1},    {"sta #1", -1},         {"CON", -1},
    };
    // clang-format on
    std::string source;
    // One case makes one source line, so a case's position plus one is its line number; a newline
    // inside a case would shift all later ones.
    for (const auto &c : cases)
        source += std::string(" ") + c.source + "\n";
    // The exit status is not checked, because sta #1 is a deliberate error.
    Assembly result = run_kavasm({{"prog.asm", source}}, {"-lc", "prog"});
    std::map<int, int> counts = cycle_column(result.listing);
    int line = 0;
    for (const auto &c : cases) {
        ++line;
        SCOPED_TRACE(c.source);
        if (c.cycles < 0)
            EXPECT_EQ(counts.count(line), 0u);
        else
            EXPECT_EQ(counts[line], c.cycles);
    }
}

TEST(CycleCount, WithoutTheOptionNoCountIsShown) {
    Assembly result = run_kavasm({{"prog.asm", " lda 5,x\n mul\n"}}, {"-l", "prog"});
    // Shows that a listing was produced, so the empty map below means no counts rather than no
    // text.
    EXPECT_NE(result.listing.find("A6 05"), std::string::npos);
    EXPECT_TRUE(cycle_column(result.listing).empty());
}

} // namespace
