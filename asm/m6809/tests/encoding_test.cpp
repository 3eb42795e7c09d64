// Every mnemonic in every addressing mode it has, assembled by kavasm and compared with the
// 6809's published encoding. Direct-page values are always relocated, so they occupy two bytes
// in the object file's T lines (00 nn) with a relocation entry beside them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "published_opcodes.h"
#include "run_kavasm.h"

using namespace m6809_test;
using namespace published;

namespace {

enum Form { IMMEDIATE, DIRECT, INDEXED, EXTENDED };

// The operands sit on both sides of each offset size limit: -16,y fits in the postbyte (30), -17,s
// needs a byte (E8 EF) and -129,s a word (E9 FF 7F). In brackets the smallest offset is a byte, so
// [5,x] is 98 05 where 5,x is 05.
struct OperandCase {
    Form form;
    const char *operand;
    const char *tail; // bytes after the opcode; for IMMEDIATE the 8-bit form (16-bit below)
};

// Postbytes from the processor's indexed addressing table.
// clang-format off
constexpr OperandCase operand_cases[] = {
    {IMMEDIATE, "#0x12", "12"},
    {DIRECT, "*0x34", "00 34"},
    {EXTENDED, "0x1234", "12 34"},
    {INDEXED, "[0x1234]", "9F 12 34"},
    {INDEXED, ",x", "84"},
    {INDEXED, ",y+", "A0"},
    {INDEXED, ",u++", "C1"},
    {INDEXED, ",-s", "E2"},
    {INDEXED, ",--x", "83"},
    {INDEXED, "a,y", "A6"},
    {INDEXED, "b,u", "C5"},
    {INDEXED, "d,s", "EB"},
    {INDEXED, "0,x", "00"},
    {INDEXED, "5,x", "05"},
    {INDEXED, "15,u", "4F"},
    {INDEXED, "-16,y", "30"},
    {INDEXED, "16,u", "C8 10"},
    {INDEXED, "-17,s", "E8 EF"},
    {INDEXED, "127,y", "A8 7F"},
    {INDEXED, "-128,x", "88 80"},
    {INDEXED, "128,y", "A9 00 80"},
    {INDEXED, "-129,s", "E9 FF 7F"},
    {INDEXED, "0x1234,u", "C9 12 34"},
    {INDEXED, "[5,x]", "98 05"},
    {INDEXED, "[-1,s]", "F8 FF"},
    {INDEXED, "[300,y]", "B9 01 2C"},
    {INDEXED, "[,y]", "B4"},
    {INDEXED, "[,u++]", "D1"},
    {INDEXED, "[,--s]", "F3"},
    {INDEXED, "[a,u]", "D6"},
    {INDEXED, "[b,s]", "F5"},
    {INDEXED, "[d,x]", "9B"},
    {INDEXED, "5,pc", "8C 05"},
    {INDEXED, "-128,pc", "8C 80"},
    {INDEXED, "300,pc", "8D 01 2C"},
    {INDEXED, "[5,pc]", "9C 05"},
    {INDEXED, "[-300,pc]", "9D FE D4"},
    // register names in either case
    {INDEXED, ",X", "84"},
    {INDEXED, "B,Y", "A5"},
    {INDEXED, "[ ,S++ ]", "F1"},
    {INDEXED, "3,PC", "8C 03"},
};
// clang-format on

const std::set<std::string> word_immediates = {"subd", "addd", "cmpx", "cpx", "ldd",  "ldx", "ldu",
                                               "cmpd", "cmpy", "ldy",  "lds", "cmpu", "cmps"};

// Gives NO for a form the instruction lacks, and the caller then leaves that operand out of both
// the source and the expected bytes.
int opcode_for(const PublishedForms &forms, Form form) {
    switch (form) {
    case IMMEDIATE: return forms.immediate;
    case DIRECT: return forms.direct;
    case INDEXED: return forms.indexed;
    case EXTENDED: return forms.extended;
    }
    return NO;
}

// All operands one mnemonic accepts are assembled as a single source, and the expected bytes grow
// in step with it. One wrong length therefore shifts everything after it, so look for the first
// differing byte when this fails.
TEST(Encoding, EveryMemoryInstructionInEveryAddressingMode) {
    for (const auto &forms : memory_forms) {
        std::string source, expected;
        for (const auto &c : operand_cases) {
            int opcode = opcode_for(forms, c.form);
            if (opcode == NO)
                continue;
            source += std::string(" ") + forms.name + " " + c.operand + "\n";
            // The prefix belongs to every instruction, not to the source as a whole, so it is
            // added again for each operand.
            if (forms.prefix)
                expected += hex_text({static_cast<std::uint8_t>(forms.prefix)}) + " ";
            expected += hex_text({static_cast<std::uint8_t>(opcode)}) + " ";
            // Only the immediate operand depends on the register's width: ldy #0x12 expects 10 8E
            // 00 12, while lda #0x12 ends in the single byte 12. Addresses and postbytes are the
            // same for both widths. A new 16-bit mnemonic must be added to word_immediates or its
            // immediate case fails here.
            bool word = c.form == IMMEDIATE && word_immediates.count(forms.name);
            expected += std::string(word ? "00 12" : c.tail) + " ";
        }
        SCOPED_TRACE(source);
        Assembly result = assemble(source);
        EXPECT_EQ(result.status, 0) << result.err;
        // The expected text ends in a blank, so it is turned into bytes and back to get the same
        // spacing as the result.
        EXPECT_EQ(hex_text(result.code), hex_text(hex_bytes(expected))) << forms.name;
    }
}

TEST(Encoding, EveryInherentInstruction) {
    std::string source, expected;
    for (const auto &f : fixed_forms) {
        std::string name = f.name;
        // The table also holds branches, which cannot stand without an operand, so entries are
        // picked by opcode. The prefix is not looked at: 3F selects plain swi and also swi2, whose
        // code is 10 3F. The range 40 to 5F holds the forms that work on accumulator a or b.
        bool inherent = f.opcode == 0x3F || f.opcode == 0x3A || f.opcode == 0x19 ||
                        f.opcode == 0x3D || f.opcode == 0x12 || f.opcode == 0x3B ||
                        f.opcode == 0x39 || f.opcode == 0x1D || f.opcode == 0x13 ||
                        (f.opcode >= 0x40 && f.opcode <= 0x5F);
        if (!inherent)
            continue;
        source += " " + name + "\n";
        if (f.prefix)
            expected += hex_text({static_cast<std::uint8_t>(f.prefix)}) + " ";
        expected += hex_text({static_cast<std::uint8_t>(f.opcode)}) + " ";
    }
    Assembly result = assemble(source);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(hex_text(result.code), hex_text(hex_bytes(expected)));
}

// Each branch jumps over one nop to the next nop; long branches likewise with 16-bit offsets.
TEST(Encoding, EveryBranchForwardAndBackward) {
    // Each branch gets its own assembly, so the labels back and fwd can be reused and back is at
    // address 0, which the offset computed below relies on.
    for (const auto &f : fixed_forms) {
        std::string name = f.name;
        // Goes by spelling alone, so a table entry that starts with b or lb is assembled with a
        // label as its operand.
        bool branch = name[0] == 'b' || (name[0] == 'l' && name[1] == 'b');
        if (!branch)
            continue;
        bool long_branch = name[0] == 'l';
        SCOPED_TRACE(name);
        std::string source = "back: " + name + " fwd\n nop\nfwd: " + name + " back\n";
        std::string opcode =
            (f.prefix ? hex_text({static_cast<std::uint8_t>(f.prefix)}) + " " : "") +
            hex_text({static_cast<std::uint8_t>(f.opcode)});
        // One opcode byte plus an offset of one or two bytes, and the prefix where there is one:
        // bra is 2 bytes, lbra 3 and lbne 4.
        int length = (f.prefix ? 1 : 0) + (long_branch ? 3 : 2);
        // Offsets count from the byte after the branch. For bra this is -(2 + 1 + 2) = -5, the
        // byte FB; for lbne it is -(4 + 1 + 4) = -9, the word FF F7.
        int back = -(length + 1 + length); // from the end of the second branch to address 0
        std::string expected;
        if (long_branch) {
            // The forward offset is 1 whatever the branch's length, since only the nop (12) lies
            // between the end of the branch and fwd. Words are stored high byte first.
            expected = opcode + " 00 01 12 " + opcode + " " +
                       hex_text({static_cast<std::uint8_t>((back >> 8) & 0xFF),
                                 static_cast<std::uint8_t>(back & 0xFF)});
        } else {
            expected = opcode + " 01 12 " + opcode + " " +
                       hex_text({static_cast<std::uint8_t>(back & 0xFF)});
        }
        Assembly result = assemble(source);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(hex_text(result.code), expected);
    }
}

// The source is written without its leading blank, which the tests add. In the comparison of 6800
// mnemonics, bytes holds 6809 source text instead of hex, with its own leading blanks.
struct LineCase {
    const char *source;
    const char *bytes;
};

// A stack postbyte is the OR of its registers' bits: a, b and x give 02 + 04 + 10 = 16. A transfer
// postbyte has the source in the high half and the destination in the low half, so tfr x,y is 12
// and exg a,b is 89. The value of andcc is cut to one byte, which turns -2 into FE.
TEST(Encoding, RegisterListsPairsAndConditionCodes) {
    // clang-format off
    constexpr LineCase cases[] = {
        {"pshs a,b,x", "34 16"},
        {"puls cc,a,b,dp,x,y,u,pc", "35 FF"},
        {"pshs PC , U", "34 C0"},
        {"pshu s", "36 40"},
        {"pulu d,dp", "37 0E"},
        {"pshu cc,y", "36 21"},
        {"tfr x,y", "1F 12"},
        {"exg a,b", "1E 89"},
        {"tfr cc,dp", "1F AB"},
        {"tfr d,pc", "1F 05"},
        {"exg s,u", "1E 43"},
        {"tfr DP,A", "1F B8"},
        {"exg d , x", "1E 01"},
        {"andcc #0xAF", "1C AF"},
        {"orcc #0x50", "1A 50"},
        {"cwai #0xEF", "3C EF"},
        {"andcc #-2", "1C FE"},
    };
    // clang-format on
    for (const auto &c : cases) {
        // Names the failing case, since all of them share the assertions below.
        SCOPED_TRACE(c.source);
        Assembly result = assemble(std::string(" ") + c.source + "\n");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(hex_text(result.code), c.bytes);
    }
}

// A 6800 mnemonic assembles to the same bytes as the 6809 code it stands for.
TEST(Encoding, CompatMnemonicsEqualTheir6809Code) {
    // clang-format off
    constexpr LineCase cases[] = {
        {"aba", " pshs b\n adda ,s+"}, {"cba", " pshs b\n cmpa ,s+"}, {"clc", " andcc #0xFE"},
        {"cli", " andcc #0xEF"},       {"clv", " andcc #0xFD"},       {"des", " leas -1,s"},
        {"dex", " leax -1,x"},         {"ins", " leas 1,s"},          {"inx", " leax 1,x"},
        {"psha", " pshs a"},           {"pshb", " pshs b"},           {"pula", " puls a"},
        {"pulb", " puls b"},           {"sba", " pshs b\n suba ,s+"}, {"sec", " orcc #0x01"},
        {"sei", " orcc #0x10"},        {"sev", " orcc #0x02"},        {"tab", " tfr a,b\n tsta"},
        {"tap", " tfr a,cc"},          {"tba", " tfr b,a\n tstb"},    {"tpa", " tfr cc,a"},
        {"tsx", " tfr s,x"},           {"txs", " tfr x,s"},           {"wai", " cwai #0xFF"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        Assembly compat = assemble(std::string(" ") + c.source + "\n");
        // No blank is put in front here, because the 6809 text already starts with one.
        Assembly native = assemble(std::string(c.bytes) + "\n");
        EXPECT_EQ(compat.status, 0) << compat.err;
        EXPECT_EQ(native.status, 0) << native.err;
        // Without this, two assemblies that both produced nothing would compare equal.
        EXPECT_FALSE(compat.code.empty());
        EXPECT_EQ(hex_text(compat.code), hex_text(native.code));
    }
}

// Worked examples: 6800 spellings, shared opcodes and the examples of the operand forms.
TEST(Encoding, WorkedExamples) {
    // clang-format off
    constexpr LineCase cases[] = {
        {"ldaa 5,x\n lda 5,x", "A6 05 A6 05"},
        {"cpx #1\n cmpx #1", "8C 00 01 8C 00 01"},
        {"staa 0x10\n sta 0x10", "B7 00 10 B7 00 10"},
        {"asl ,x\n lsl ,x\n asla\n lsla\n aslb\n lslb", "68 84 68 84 48 48 58 58"},
        {"swi1\n swi", "3F 3F"},
        {"tab", "1F 89 4D"},
        {"clc", "1C FE"},
        {"wai", "3C FF"},
        {"lda 5,x", "A6 05"},
        {"lda 16,x", "A6 88 10"},
        {"lda -16,x", "A6 10"},
        {"lda 200,x", "A6 89 00 C8"},
        {"lda [5,x]", "A6 98 05"},
        {"lda 0,x", "A6 00"},
        {"lda ,x", "A6 84"},
        {"lda a,y", "A6 A6"},
        {"ldd [,s++]", "EC F1"},
        {"lda ,u+", "A6 C0"},
        {"lda 0x10", "B6 00 10"},
        {"lda *0x10", "96 00 10"},
        {"lda [0x10]", "A6 9F 00 10"},
        {"neg *5", "00 00 05"},
        {"jmp *5", "0E 00 05"},
        {"neg 5,x", "60 05"},
        {"jmp [0x1234]", "6E 9F 12 34"},
        {"ldy #1", "10 8E 00 01"},
        {"cmpu #1", "11 83 00 01"},
        {"swi2", "10 3F"},
        {"lda #300", "86 2C"},
        {"ldd #-1", "CC FF FF"},
        {"ldx #0x12345", "8E 23 45"},
        {"lda #'A", "86 41"},
        {"lda 70000", "B6 11 70"},
        {"leax [0x10]", "30 9F 00 10"},
        {"leax 1,x\n leay -1,y\n leas 100,s\n leau d,u", "30 01 31 3F 32 E8 64 33 CB"},
        {"lda [*5]", "96 00 05"},
        {"lda [#5]", "A6 9F 00 05"},
        {"lda *5,x", "A6 05"},
        {"nop nop", "12 12"},
        {"lda #1 ldb #2", "86 01 C6 02"},
        {"tfr x,nop", "1F 10 12"},
    };
    // clang-format on
    for (const auto &c : cases) {
        // Values too large for their field are expected to be cut without an error: 300 is 12C and
        // leaves 2C, and 70000 is 11170 and leaves 11 70. Direct forms differ by instruction kind:
        // lda turns 86 into 96, while neg keeps only the low four bits of its opcode and becomes
        // 00.
        SCOPED_TRACE(c.source);
        Assembly result = assemble(std::string(" ") + c.source + "\n");
        // A case must also assemble without an error status, so matching bytes alone do not pass.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(hex_text(result.code), c.bytes);
    }
}

} // namespace
