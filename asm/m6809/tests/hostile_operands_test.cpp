// Hostile operands give error letters, never a crash: unbalanced brackets, registers in odd
// places, huge offsets, binary bytes, and every statement cut at every character position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_kavasm.h"

using namespace m6809_test;

namespace {

// Assembles deliberately broken 6809 source through kavasm and checks that the run ends with a
// normal status and only familiar error letters. Each test joins its fragments into one program,
// runs it once, and hands the result to a shared check before adding its own expectations. Because
// all fragments share a run, an early crash or stop would also lose the reports for the lines
// after it.
const std::string known_letters = ".abdimopqrsuz";

// Accepts 0 or 2 because the check itself doesn't demand an error; each caller then insists on 2.
// The error text is cut to 2000 characters so a failure stays readable.
void expect_survives(const Assembly &result) {
    EXPECT_TRUE(result.status == 0 || result.status == 2) << "status " << result.status << "\n"
                                                          << result.err.substr(0, 2000);
    for (const auto &letters : result.letters)
        for (char c : letters)
            EXPECT_NE(known_letters.find(c), std::string::npos) << letters;
}

// clang-format off
const std::vector<std::string> statements = {
    "lda [200,x]", "ldd [,s++]", "lda a,y", "leax [lab,pcr]", "ldy -300,pc", "cmpu #>lab",
    "pshs cc,a,b,dp,x,y,u,pc", "tfr cc,dp", "exg d,x", "andcc #0xAF", "lbne lab", "bra lab",
    "lda *0x10,x", "jmp [0x1234]", "sty [,--u]", ".setdp 0x100, _CODE", "lda [lab,pc]",
    "ldx #lab+1", "lda lab-lab,s", "aba", "lbsr ext", "stb -16,y", "cwai #0xEF",
};
// clang-format on

TEST(HostileOperands, EveryStatementCutAtEveryPosition) {
    // Defines lab and declares ext first, so the uncut statements don't fail merely for want of
    // those symbols.
    std::string source = " .globl ext\nlab: nop\n";
    // The cut runs from 0 through the full size, so "aba" gives a blank line, "a", "ab" and "aba".
    for (const auto &statement : statements)
        for (std::size_t cut = 0; cut <= statement.size(); ++cut)
            source += " " + statement.substr(0, cut) + "\n";
    // Tails start at 1 and stop before the size, which leaves out the whole statement and the
    // blank line already added above: "aba" gives "ba" and "a".
    for (const auto &statement : statements)
        for (std::size_t cut = 1; cut < statement.size(); ++cut)
            source += " " + statement.substr(cut) + "\n"; // and with its head cut off
    Assembly result = run_kavasm({{"prog.asm", source}}, {"-losc", "prog"});
    expect_survives(result);
    EXPECT_EQ(result.status, 2);
    EXPECT_FALSE(result.letters.empty());
}

TEST(HostileOperands, OddOperandsGiveLetters) {
    // clang-format off
    const std::vector<std::string> lines = {
        " lda [[[[5,x]]]]", " lda ]]]]", " lda [", " lda ]", " lda [[", " lda [,x]]", " lda ,,,,",
        " lda x,a", " lda pc,x", " lda ,pc", " lda ,pcr", " lda 5,pcr,x", " lda 5,x,y,u,s",
        " lda -x", " lda --", " lda ,+++x", " lda ,x+++", " lda ,---x", " lda [,x+", " lda d,d",
        " lda 99999999999999999999,x", " lda -99999999999999999,pcr", " lda 0x7FFFFFFF,pc",
        " lda [0xFFFFFFFF]", " lda #99999999999999999", " lda *-1", " lda *99999,pcr",
        " pshs ,,,", " pshs a,,b", " pshs pc,pc,pc", " pulu u,s,u", " tfr", " tfr ,", " tfr a,",
        " exg ,x", " tfr pcr,x", " tfr x,pcr", " andcc #", " andcc ##5", " cwai [#5]",
        " leax", " leax ,", " leax [", " bra", " bra ,x", " bra #5", " lbra [5]", " bra [,x]",
        " .setdp ,", " .setdp 5,", " .setdp ,,", " .setdp 0x100,5", " ldx #'", " ldx #\"",
        " lda 5,x;comment", " lda [ 5 , x ] ; ok", " lda\t[\t,\tx\t]", " lda 1/0,x", " lda (5,x)",
        " lda ((((((((((((((((((((5))))))))))))))))))))),x", " lda <lab,x", " lda >lab,pcr",
        std::string(" lda ") + std::string(120, '['), std::string(" pshs ") + std::string(120, 'a'),
        std::string(" lda ") + std::string(120, '9') + ",x", std::string(" tfr ") + std::string(100, ','),
        std::string(" lda \x01\x02\x7F,x"), std::string(" lda \xC1,\xD8"), std::string(" lda [\xDB,x\xDD"),
        std::string(" lda 5,x\0junk", sizeof " lda 5,x\0junk" - 1), std::string("\xFF\xFE lda ,y"),
        std::string(" lda ") + std::string(1 << 20, '['), // a megabyte line, read in pieces
    };
    // clang-format on
    std::string source = "lab: nop\n";
    // Appending by std::string length keeps the embedded NUL in one entry; going through a C
    // string would drop the bytes after it.
    for (const auto &line : lines)
        source += line + "\n";
    Assembly result = run_kavasm({{"prog.asm", source}}, {"-losc", "-j", "prog"});
    expect_survives(result);
    // Some entries are well formed, such as the one with a trailing comment, so the count below is
    // a floor rather than one report per line.
    EXPECT_EQ(result.status, 2);
    // the faults are reported, not silently assembled
    EXPECT_GE(result.letters.size(), 40u);
}

} // namespace
