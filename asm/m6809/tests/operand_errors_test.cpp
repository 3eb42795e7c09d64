// The encoder's failure table: which letter each faulty operand raises and what is still
// emitted. Letters are read from kavasm's error reports, bytes from the object file.
#include <gtest/gtest.h>

#include <string>

#include "run_kavasm.h"

using namespace m6809_test;

namespace {

struct ErrorCase {
    const char *source;
    int line;            // the line that reports
    const char *letters; // the letters reported for it, in order
    const char *bytes;   // everything in the object file's T lines
};

void check(const ErrorCase &c) {
    SCOPED_TRACE(c.source);
    Assembly result = assemble(c.source);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.letters.size(), 1u) << result.err;
    EXPECT_EQ(result.letters_by_line[c.line], c.letters) << result.err;
    EXPECT_EQ(hex_text(result.code), c.bytes);
}

TEST(OperandErrors, BranchesOutOfReachOrNotPlainValues) {
    // clang-format off
    constexpr ErrorCase cases[] = {
        // offset 128: the cut byte is still emitted
        {" bra lab\n .blkb 128\nlab: nop\n", 1, "a", "20 80 12"},
        // offset -129 backward
        {"lab: .blkb 127\n bra lab\n", 2, "a", "20 7F"},
        {" bsr lab\n .blkb 200\nlab: nop\n", 1, "a", "8D C8 12"},
        // undefined target: u from the evaluator, r (short) or a (long) from the branch
        {" bra nowhere\n", 1, "ur", "20 00 00"},
        {" lbra nowhere\n", 1, "ua", "16 00 00"},
        {" lbeq nowhere\n", 1, "ua", "10 27 00 00"},
    };
    // clang-format on
    for (const auto &c : cases)
        check(c);
}

TEST(OperandErrors, BranchesJustInReachAreFine) {
    struct Case {
        const char *source;
        const char *bytes;
    };
    // clang-format off
    constexpr Case cases[] = {
        {" bra lab\n .blkb 127\nlab: nop\n", "20 7F 12"},
        {"lab: .blkb 126\n bra lab\n", "20 80"},
        {" lbra lab\n .blkb 1000\nlab: nop\n", "16 03 E8 12"},
        {" bra .+2\n", "20 00"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        Assembly result = assemble(c.source);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(hex_text(result.code), c.bytes);
    }
}

TEST(OperandErrors, IndexedSyntaxFaults) {
    // clang-format off
    constexpr ErrorCase cases[] = {
        {" lda [5,x\n", 1, "a", "A6 98 05"},        // missing ]
        {" lda [,x\n", 1, "a", "A6 94"},
        {" lda ,\n", 1, "a", "A6 00"},               // no register after the comma: nothing built
        {" lda [,]\n", 1, "a", "A6 90"},
        {" lda a,\n", 1, "a", "A6 86"},              // no index register after a,
        {" ldb d,pc\n", 1, "aq", "E6 8B"},           // pc is left over as a statement
        {" lda 5,\n", 1, "a", ""},                   // unknown register after expr,
        {" lda *5,\n", 1, "a", "96 00 05"},          // ... after *expr, the direct form stays
        {" lda 5,x,\n", 1, "q", "A6 05"},            // the extra comma is a statement of its own
    };
    // clang-format on
    for (const auto &c : cases)
        check(c);
}

// A single auto step has no indirect form.
TEST(OperandErrors, SingleAutoStepInsideBrackets) {
    for (const char *source : {" lda [,x+]\n", " lda [,-x]\n"}) {
        SCOPED_TRACE(source);
        Assembly result = assemble(source);
        EXPECT_EQ(result.status, 2);
        ASSERT_FALSE(result.letters.empty());
        EXPECT_EQ(result.letters[0][0], 'a');
        EXPECT_EQ(hex_text(result.code), "A6 90");
    }
}

TEST(OperandErrors, ModesAnInstructionDoesNotHave) {
    // clang-format off
    constexpr ErrorCase cases[] = {
        {" sta #1\n", 1, "a", ""},
        {" stb #1\n", 1, "a", ""},
        {" std #1\n", 1, "a", ""},
        {" sty #1\n", 1, "a", ""},
        {" jsr #1\n", 1, "a", ""},
        {" jmp #1\n", 1, "a", ""},
        {" neg #1\n", 1, "a", ""},
        {" leax 0x10\n", 1, "a", ""},
        {" leax lab\nlab: nop\n", 1, "a", "12"},
        {" leay *0x10\n", 1, "a", ""},
        {" leay [*0x10]\n", 1, "a", ""},
        {" andcc 0x10\n", 1, "a", ""},
        {" orcc ,x\n", 1, "a", ""},
        {" cwai [0x10]\n", 1, "a", ""},
        {"lab: nop\n lda lab,pc\n", 2, "a", "12"},           // relocatable expr,pc
        {" .globl ext\n lda ext,pc\n", 2, "a", ""},          // external expr,pc
    };
    // clang-format on
    for (const auto &c : cases)
        check(c);
}

TEST(OperandErrors, RegisterListsAndPairs) {
    // clang-format off
    constexpr ErrorCase cases[] = {
        {" pshs d,a\n", 1, "a", "34 06"},           // a is already part of d
        {" pshs a,a\n", 1, "a", "34 02"},
        {" puls x,\n", 1, "a", "35 10"},
        {" pshs\n", 1, "a", "34 00"},
        {" pshs s\n", 1, "aq", ""},                 // s is not on the S stack's list
        {" pshu u\n", 1, "aq", ""},
        {" pshs a b\n", 1, "q", ""},                // missing comma: statement abandoned
        {" tfr a,x\n", 1, "a", "1F 81"},            // 8-bit with 16-bit register
        {" exg cc,d\n", 1, "a", "1E A0"},
        {" tfr a x\n", 1, "q", ""},
        {" exg x,q\n", 1, "q", "1E 10"},            // unknown second register reads as d
    };
    // clang-format on
    for (const auto &c : cases)
        check(c);
}

TEST(OperandErrors, SetdpAndUnknownKinds) {
    // clang-format off
    constexpr ErrorCase cases[] = {
        {" .setdp 0x180\n", 1, "b", "00 00 01 80"},  // the page record: area 0, page
        {" .setdp 0x100, nosuch\n", 1, "u", "00 00 01 00"},
        {" CON\n", 1, "o", ""},                     // an attribute keyword as an operation
        {" BASE\n", 1, "o", ""},
        {" lda\n", 1, "q", ""},
        {" lda #\n", 1, "q", ""},
    };
    // clang-format on
    for (const auto &c : cases)
        check(c);
}

TEST(OperandErrors, ReportNamesTheLineAndTheMessage) {
    Assembly result = assemble(" nop\n sta #1\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "?Kavrix-Error-<a> in line 2 of prog.asm\n"
              "              <a> machine specific addressing or addressing mode error\n");
    EXPECT_EQ(hex_text(result.code), "12");
}

} // namespace
