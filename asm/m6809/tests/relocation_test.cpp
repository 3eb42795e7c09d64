// What the encoder leaves to the linker: branches to other places, direct-page references, the
// high byte of a relocatable value, and the .setdp page record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_kavasm.h"

using namespace m6809_test;

namespace {

// The object file's lines from the first T line on.
std::vector<std::string> records(const Assembly &result) {
    auto first = std::find_if(result.rel_lines.begin(), result.rel_lines.end(),
                              [](const std::string &line) { return line.rfind("T ", 0) == 0; });
    return {first, result.rel_lines.end()};
}

// ext is the first global symbol (object index 0), ".__.ABS." the second (index 1).
TEST(Relocation, BranchesToExternalAndAbsoluteTargets) {
    Assembly result =
        assemble(" .globl ext\n bra ext\n lbra ext\n lbne ext\n bra 0x1000\n lbsr 0x1000\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> expected = {
        "T 00 00 20 00 00 16 00 00 10 26",
        "R 00 00 00 00 C0 03 00 00 C1 06 00 00", // 8-bit: mode C0; 16-bit: C1
        "T 00 07 00 00 20 10 00 17",             // a relocated byte takes two bytes here
        "R 00 00 00 00 C1 02 00 00 C0 05 00 01", // absolute target: against .__.ABS.
        "T 00 0C 10 00",
        "R 00 00 00 00 C1 02 00 01",
    };
    EXPECT_EQ(records(result), expected);
    EXPECT_NE(std::find(result.rel_lines.begin(), result.rel_lines.end(), "S ext Ref0000"),
              result.rel_lines.end());
}

// An absolute expr,pcr target is a pc-relative word against ".__.ABS." wherever the linker may
// move the area; in an area it places at 0 (ABS, or OVR given alone) the offset is computed here.
TEST(Relocation, AbsolutePcrTargets) {
    struct Case {
        const char *source;
        std::vector<std::string> records;
    };
    // clang-format off
    const Case cases[] = {
        {" lda 0x1000,pcr\n", {"T 00 00 A6 8D 10 00", "R 00 00 00 00 C1 04 00 00"}},
        {" .area ro (REL,OVR)\n leax [0x1000,pcr]\n",
         {"T 00 00 30 9D 10 00", "R 00 00 00 02 C1 04 00 00"}},
        {" .area fixed (ABS)\n .org 0x100\n lda 0x1000,pcr\n", {"T 01 00 A6 8D 0E FC", "R 00 00 00 02"}},
        {" .area ov (OVR)\n lda 0x1000,pcr\n", {"T 00 00 A6 8D 0F FC", "R 00 00 00 02"}},
        {" .area fixed (ABS)\n lda 0x10,pcr\n", {"T 00 00 A6 8C 0D", "R 00 00 00 02"}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        Assembly result = assemble(c.source);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(records(result), c.records);
        EXPECT_NE(std::find(result.rel_lines.begin(), result.rel_lines.end(), "S .__.ABS. Def0000"),
                  result.rel_lines.end());
    }
}

TEST(Relocation, DirectPageAndHighByteReferences) {
    Assembly result = assemble(" lda *0x10\n ldb #>lab\n ldb #>0x1234\nlab: nop\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> expected = {
        "T 00 00 96 00 10 C6 00 06 C6 12 12",
        "R 00 00 00 00 20 03 00 01 0D 06 00 00", // direct page, index 1; high byte of lab
    };
    EXPECT_EQ(records(result), expected);
}

// .setdp writes the pending pair, then its own pair, and does not move the location counter.
TEST(Relocation, SetdpPageRecords) {
    Assembly result = assemble(
        " .blkb 0x10\n .setdp 0x200\n nop\n .area page0\n .area _CODE\n .setdp 0, page0\n .setdp\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> expected = {
        "T 00 10 00 00 02 00", "P 00 00 00 00", "T 00 10 12",          "R 00 00 00 00",
        "T 00 11 00 02 00 00", "P 00 00 00 00", "T 00 11 00 00 00 00", "P 00 00 00 00",
    };
    EXPECT_EQ(records(result), expected);
}

} // namespace
