/*
 * Checks mycrc32 against well-known CRC-32 values, samples its lookup table and pins down the
 * seed. Seed 0 starts a fresh CRC, and a result passed back as the seed continues it, so data can
 * be summed in parts.
 */
#include "crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::uint32_t crc_of(std::uint32_t seed, const std::string &text) {
    return mycrc32(seed, reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
}

TEST(Crc32, PublishedCheckValuesWithSeedZero) {
    struct Case {
        std::string text;
        std::uint32_t crc;
    };
    const Case cases[] = {
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {"a", 0xE8B7BE43u},
        {std::string(1, '\0'), 0xD202EF8Du},
        {"", 0u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(crc_of(0, c.text), c.crc) << c.text;
}

// Entry 128 is the polynomial itself: seven shifts bring its single bit down to 1, and the eighth
// shifts it out and XORs the polynomial in.
TEST(Crc32, TableIsTheReflectedPolynomial) {
    EXPECT_EQ(crc32_tab[0], 0u);
    EXPECT_EQ(crc32_tab[1], 0x77073096u);
    EXPECT_EQ(crc32_tab[128], 0xEDB88320u);
    EXPECT_EQ(crc32_tab[255], 0x2D02EF8Du);
}

TEST(Crc32, SeedContinuesEarlierData) {
    for (std::uint32_t seed : {0u, 0x5A4D4B42u, 0xFFFFFFFFu, 0x12345678u})
        EXPECT_EQ(crc_of(seed, ""), seed) << "empty area returns the seed";
    const std::string whole = "ZMKB cartridge bank bytes \x01\x02\xff";
    // Both ends are included, so an empty first or second part is tried too.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut)
        EXPECT_EQ(crc_of(crc_of(0, whole.substr(0, cut)), whole.substr(cut)), crc_of(0, whole))
            << cut;
    EXPECT_EQ(crc_of(0x5A4D4B42u, "123456789"), 0xC7AEF334u);
    // The bank CRC seed is the magic read as a number, not the CRC of the magic.
    EXPECT_NE(crc_of(0x5A4D4B42u, "123456789"), crc_of(0, "ZMKB123456789"));
    EXPECT_NE(crc_of(0x5A4D4B42u, "123456789"), crc_of(0, "123456789"));
}

} // namespace
