// Operand sizes decided in pass 1 and replayed in pass 2: forward references, the estimate of
// where a forward target lands, and what happens once the 8192 decision bits are used up.
#include <gtest/gtest.h>

#include <string>

#include "run_kavasm.h"

using namespace m6809_test;

namespace {

struct Case {
    const char *source;
    const char *bytes;
};

TEST(SizeDecisions, ForwardAndBackwardOffsets) {
    // clang-format off
    constexpr Case cases[] = {
        // pass 0 reserved 3 bytes after the opcode; within reach it shrinks to 8 bits
        {" lda lab,pcr\n nop\nlab: nop\n", "A6 8C 01 12 12"},
        {" lda lab,pcr\n .blkb 200\nlab: nop\n", "A6 8D 00 C8 12"},
        {"lab: .blkb 125\n lda lab,pcr\n", "A6 8C 80"},
        {"lab: .blkb 126\n lda lab,pcr\n", "A6 8D FF 7E"},
        {"lab: nop\n ldy lab,pcr\n", "12 10 AE 8C FB"},
        {" lda [lab,pcr]\nlab: nop\n", "A6 9C 00 12"},
        {" lda 0x1000,pcr\n", "A6 8D 10 00"},               // absolute target: left to the linker
        // equates defined after their use are known by pass 1
        {" lda val,x\nval = 5\n", "A6 05"},
        {" lda val,x\nval = 100\n", "A6 88 64"},
        {" lda val,x\nval = 200\n", "A6 89 00 C8"},
        {" lda [val,x]\nval = 5\n", "A6 98 05"},
        {" lda val,pc\nval = 5\n", "A6 8C 05"},
        {" lda val,pc\nval = 500\n", "A6 8D 01 F4"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        Assembly result = assemble(c.source);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(hex_text(result.code), c.bytes);
    }
}

// A relocatable offset or a target in another area is left to the linker: always 16 bits.
TEST(SizeDecisions, RelocatableOffsetsTakeTheLongFormWithARelocation) {
    Assembly result = assemble(" lda lab,x\nlab: nop\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(hex_text(result.code), "A6 89 00 04 12");
    EXPECT_NE(
        std::find(result.rel_lines.begin(), result.rel_lines.end(), "R 00 00 00 00 01 04 00 00"),
        result.rel_lines.end());

    result = assemble(" .area far\nthere: nop\n .area _CODE\n lda there,pcr\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(hex_text(result.code), "12 A6 8D 00 00");
    // PC-relative word (0x41) against area 2 ("far")
    EXPECT_NE(
        std::find(result.rel_lines.begin(), result.rel_lines.end(), "R 00 00 00 00 41 04 00 02"),
        result.rel_lines.end());
}

// Every label shrinks the code before it; pass 1 estimates forward targets with the shrink
// seen so far. Whatever the sizes chosen, pass 2 must reproduce pass 1's layout (no phase
// error) and every offset must land on its target.
TEST(SizeDecisions, ShrinkingChainsStayConsistent) {
    std::string source;
    const int count = 60;
    for (int i = 0; i < count; ++i)
        source += "l" + std::to_string(i) + ": lda end,pcr\n";
    source += "end: nop\n";
    Assembly result = assemble(source);
    ASSERT_EQ(result.status, 0) << result.err;

    const auto &code = result.code;
    std::size_t pos = 0;
    std::vector<std::pair<std::size_t, long>> targets; // instruction end, offset
    for (int i = 0; i < count; ++i) {
        ASSERT_LT(pos + 2, code.size());
        ASSERT_EQ(code[pos], 0xA6);
        if (code[pos + 1] == 0x8C) {
            targets.push_back({pos + 3, static_cast<std::int8_t>(code[pos + 2])});
            pos += 3;
        } else {
            ASSERT_EQ(code[pos + 1], 0x8D);
            targets.push_back(
                {pos + 4, static_cast<std::int16_t>((code[pos + 2] << 8) | code[pos + 3])});
            pos += 4;
        }
    }
    ASSERT_EQ(code[pos], 0x12);
    for (const auto &[end, offset] : targets)
        EXPECT_EQ(static_cast<long>(end) + offset, static_cast<long>(pos));
    // the lines near the end are within reach and took the short form
    EXPECT_EQ(code[pos - 3], 0xA6);
    EXPECT_EQ(code[pos - 2], 0x8C);
}

std::string repeat(const std::string &line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// 4095 five-bit offsets use 8190 bits (two each). The next decisions take the last two bits,
// and from then on every variable-size operand gets its 16-bit form.
TEST(SizeDecisions, ExhaustedBitsGiveTheLargestForm) {
    std::string source = repeat(" lda 1,x\n", 4095);
    source += " lda 2,pc\n"; // bit 8190: 8-bit
    source += " lda 3,x\n";  // bit 8191: not 16-bit; the second decision is past the end
    source += " lda 4,x\n";
    source += " lda 5,pc\n";
    source += "lab: lda lab,pcr\n";
    Assembly result = assemble(source);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string expected;
    for (int i = 0; i < 4095; ++i)
        expected += "A6 01 ";
    std::size_t lab = 4095 * 2 + 3 + 3 + 4 + 4;
    long back = -static_cast<long>(4); // from the end of the last instruction to its own start
    (void)lab;
    expected += "A6 8C 02 A6 88 03 A6 89 00 04 A6 8D 00 05 A6 8D FF ";
    expected += hex_text({static_cast<std::uint8_t>(back & 0xFF)});
    EXPECT_EQ(hex_text(result.code), hex_text(hex_bytes(expected)));
}

// The bits are kept in order across all three kinds of operand; pass 2 reads them back in the
// same order even when many forms are mixed.
TEST(SizeDecisions, MixedFormsReplayInOrder) {
    std::string source;
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        source += " lda " + std::to_string(i * 7 - 150) + ",y\n";
        int v = i * 7 - 150;
        if (v < -128 || v > 127) {
            expected += "A6 A9 " +
                        hex_text({static_cast<std::uint8_t>((v >> 8) & 0xFF),
                                  static_cast<std::uint8_t>(v & 0xFF)}) +
                        " ";
        } else if (v < -16 || v > 15) {
            expected += "A6 A8 " + hex_text({static_cast<std::uint8_t>(v & 0xFF)}) + " ";
        } else {
            expected += "A6 " + hex_text({static_cast<std::uint8_t>(0x20 | (v & 0x1F))}) + " ";
        }
        source += " ldb " + std::to_string(i * 11) + ",pc\n";
        int w = i * 11;
        expected += w > 127 ? "E6 8D " +
                                  hex_text({static_cast<std::uint8_t>(w >> 8),
                                            static_cast<std::uint8_t>(w & 0xFF)}) +
                                  " "
                            : "E6 8C " + hex_text({static_cast<std::uint8_t>(w)}) + " ";
    }
    Assembly result = assemble(source);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(hex_text(result.code), hex_text(hex_bytes(expected)));
}

} // namespace
