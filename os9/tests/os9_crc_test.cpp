/*
 * Checks os9_crc24() in three ways: against a bit-by-bit reference, over data split between two
 * calls, and by the constant that remains once the complemented CRC is appended.
 */
#include "os9_crc.h"
#include "srec_builder.h"

#include <gtest/gtest.h>

#include <random>

using namespace os9_test;

TEST(Os9Crc, ByteStepAgreesWithBitwiseDivision) {
    std::mt19937 rng(6809);
    std::vector<Bytes> inputs = {{}, {0x00}, {0xFF}, {0x80}, {0x01}, {0x87, 0xCD}};
    for (int n : {3, 17, 256, 4099}) {
        Bytes b(static_cast<std::size_t>(n));
        for (auto &x : b)
            x = static_cast<std::uint8_t>(rng());
        inputs.push_back(b);
    }
    for (const Bytes &b : inputs)
        EXPECT_EQ(os9_crc24(b), reference_crc(b.data(), b.size())) << "length " << b.size();
}

TEST(Os9Crc, ContinuesFromAGivenAccumulator) {
    const Bytes whole = {1, 2, 3, 4, 5, 6, 7};
    // The first call's result is passed on as it is; complementing it here would break the chain.
    const std::uint32_t first = os9_crc24(std::span(whole).first(3));
    EXPECT_EQ(os9_crc24(std::span(whole).subspan(3), first), os9_crc24(whole));
}

TEST(Os9Crc, ComplementedCrcAppendedMakesTheModuleResidue) {
    for (std::size_t size : {12u, 13u, 100u, 0xC000u}) {
        Bytes m = module_with_placeholders(size);
        // The complement is cut to 24 bits and stored high byte first; another byte order would
        // not leave the constant.
        const std::uint32_t crc = ~os9_crc24(std::span(m).first(size - 3)) & 0xFFFFFF;
        m[size - 3] = static_cast<std::uint8_t>(crc >> 16);
        m[size - 2] = static_cast<std::uint8_t>(crc >> 8);
        m[size - 1] = static_cast<std::uint8_t>(crc);
        EXPECT_EQ(os9_crc24(m), OS9_CRC_GOOD) << "size " << size;
    }
}
