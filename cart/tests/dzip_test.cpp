#include "dzip.h"
#include "dzip_decode.h"
#include "dzip_inputs.h"
#include "dzip_oracle.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

Bytes compress(const Bytes &input) {
    Bytes out(std::size_t(dzip_bound(std::int32_t(input.size()))));
    std::int32_t written = mydzip(out.data(), input.data(), std::int32_t(input.size()));
    out.resize(std::size_t(written));
    return out;
}

Bytes decode(const Bytes &stream, DzipDecodeStatus expected = DzipDecodeStatus::ok) {
    Bytes out;
    DzipDecodeResult result = dzip_decode(stream.data(), stream.size(), 32768, out);
    EXPECT_EQ(result.status, expected);
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::string hex(const Bytes &bytes, std::size_t max = 40) {
    std::string text;
    char buffer[4];
    for (std::size_t i = 0; i < bytes.size() && i < max; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02X ", bytes[i]);
        text += buffer;
    }
    return text;
}

TEST(Dzip, SmallStreamsByteForByte) {
    struct Case {
        const char *what;
        Bytes input;
        Bytes expected;
    };
    const Case cases[] = {
        {"empty bank", {}, {}},
        {"one byte", {0x41}, {0x7F, 0x41}},
        {"period 2 overlapping its own output",
         {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0x41, 0x42},
         {0x7E, 0x41, 0x42, 0xFE, 0x7A}},
        {"distance-1 repeat too short after literals",
         {0x41, 0x41, 0x42, 0x41, 0x41, 0x42, 0x41, 0x41, 0x42},
         {0x7D, 0x41, 0x41, 0x42, 0xFD, 0x7A}},
        // With no literals waiting a 2-byte match at a short distance is taken.
        {"2-byte match straight after a match",
         {0x41, 0x42, 0x43, 0x44, 0x41, 0x42, 0x43, 0x41, 0x42},
         {0x7C, 0x41, 0x42, 0x43, 0x44, 0xFC, 0x7D, 0xFD, 0x7E}},
        {"2-byte match after literals stays literal",
         {0x41, 0x42, 0x43, 0x41, 0x42},
         {0x7B, 0x41, 0x42, 0x43, 0x41, 0x42}},
        {"two equal bytes: the second is too short to match", {0x07, 0x07}, {0x7E, 0x07, 0x07}},
        {"three equal bytes: a 2-byte match after one literal stays literal",
         {0x07, 0x07, 0x07},
         {0x7D, 0x07, 0x07, 0x07}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hex(compress(c.input)), hex(c.expected)) << c.what;
        EXPECT_EQ(decode(c.expected), c.input) << c.what;
    }
}

TEST(Dzip, EmptyAndNegativeSizesWriteNothing) {
    std::uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    const std::uint8_t in[1] = {1};
    EXPECT_EQ(mydzip(out, in, 0), 0);
    EXPECT_EQ(mydzip(out, in, -5), 0);
    EXPECT_EQ(out[0], 0xAA);
}

TEST(Dzip, LiteralRunsSplitAt128) {
    Bytes run128 = without_repeats(128);
    Bytes packed = compress(run128);
    ASSERT_EQ(packed.size(), 129u);
    EXPECT_EQ(packed[0], 0x00);
    EXPECT_EQ(Bytes(packed.begin() + 1, packed.end()), run128);

    Bytes run129 = without_repeats(129);
    packed = compress(run129);
    ASSERT_EQ(packed.size(), 131u);
    EXPECT_EQ(packed[0], 0x00);
    EXPECT_EQ(packed[129], 0x7F);
    EXPECT_EQ(packed[130], run129[128]);
}

TEST(Dzip, FullBankOfZerosGives386Bytes) {
    Bytes packed = compress(Bytes(32768, 0));
    ASSERT_EQ(packed.size(), 386u);
    EXPECT_EQ(hex(Bytes(packed.begin(), packed.begin() + 5)), "7F 00 FF FF 80 ");
    for (std::size_t token = 0; token < 127; ++token)
        ASSERT_EQ(hex(Bytes(packed.begin() + 2 + std::ptrdiff_t(3 * token),
                            packed.begin() + 5 + std::ptrdiff_t(3 * token))),
                  "FF FF 80 ")
            << "token " << token;
    EXPECT_EQ(hex(Bytes(packed.end() - 3, packed.end())), "FF FF 81 ");
    EXPECT_EQ(decode(packed), Bytes(32768, 0));
}

TEST(Dzip, FullBankWithoutRepeatsGivesTheWorstCase) {
    Bytes bank = without_repeats(32768);
    Bytes packed = compress(bank);
    EXPECT_EQ(packed.size(), 33024u);
    EXPECT_EQ(std::int32_t(packed.size()), dzip_bound(32768));
    for (std::size_t run = 0; run < 256; ++run)
        ASSERT_EQ(packed[run * 129], 0x00) << "run " << run;
    EXPECT_EQ(decode(packed), bank);
}

// Token layouts at the edges of the short and long forms, found after one literal so that the
// match is taken as soon as it is worth it.
TEST(Dzip, TokenFormsAtTheirLimits) {
    struct Case {
        std::size_t distance;
        std::size_t length;
        Bytes token;
    };
    const Case cases[] = {
        {128, 128, {0x80, 0x00}},
        {128, 129, {0xFF, 0x80, 0xFF}}, // long: length above 128 at a short distance
        {129, 128, {0xFE, 0xFF, 0x00}},
        {1, 256, {0xFF, 0xFF, 0x80}},
        {2, 3, {0xFE, 0x7D}},
        {4096, 4, {0xE0, 0x80, 0x7C}},
        {4096, 256, {0xE0, 0x80, 0x80}},
        {200, 129, {0xFE, 0xB8, 0xFF}},
    };
    for (const Case &c : cases) {
        // No repeats before the match, so the match is the only one; a differing byte ends it.
        Bytes source = without_repeats(5000 + c.distance);
        Bytes input(source.end() - std::ptrdiff_t(c.distance), source.end());
        for (std::size_t i = 0; i <= c.length; ++i)
            input.push_back(input[input.size() - c.distance]);
        input.back() ^= 0xFF;
        Bytes packed = compress(input);
        EXPECT_EQ(packed, dzip_exhaustive(input)) << "distance " << c.distance;
        // The literal runs before the match take distance + ceil(distance / 128) bytes.
        std::size_t at = c.distance + (c.distance + 127) / 128;
        ASSERT_GE(packed.size(), at + c.token.size());
        EXPECT_EQ(hex(Bytes(packed.begin() + std::ptrdiff_t(at),
                            packed.begin() + std::ptrdiff_t(at + c.token.size()))),
                  hex(c.token))
            << "distance " << c.distance << " length " << c.length;
        EXPECT_EQ(decode(packed), input);
    }
}

// The fast search against trying every distance, over inputs with many ties and matches at the
// distances and lengths where the token rules change.
TEST(Dzip, FastSearchMakesTheExhaustiveChoices) {
    struct Case {
        std::string what;
        Bytes input;
    };
    std::vector<Case> cases;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        cases.push_back({"random", random_bytes(9000, seed)});
        cases.push_back({"text", text_like(9000, seed)});
        cases.push_back({"code", code_like(9000, seed)});
        cases.push_back({"runs", byte_runs(9000, seed)});
        cases.push_back({"mixed", mixed_image(12000, seed)});
        for (unsigned alphabet : {2u, 3u, 4u, 16u})
            cases.push_back(
                {"alphabet " + std::to_string(alphabet), small_alphabet(6000, alphabet, seed)});
    }
    for (std::size_t period :
         {1u, 2u, 3u, 5u, 127u, 128u, 129u, 255u, 256u, 257u, 4095u, 4096u, 4097u})
        cases.push_back({"period " + std::to_string(period), periodic(9000, period, 7)});
    for (std::size_t distance : {1u, 2u, 3u, 127u, 128u, 129u, 4095u, 4096u, 4097u})
        for (std::size_t length : {2u, 3u, 4u, 127u, 128u, 129u, 255u, 256u, 257u}) {
            std::string what =
                "planted d" + std::to_string(distance) + " L" + std::to_string(length);
            cases.push_back({what, planted_match(distance + 600, distance + 100, distance, length,
                                                 unsigned(distance * 1000 + length))});
            // The same match right after another match, where no literals are waiting.
            Bytes after_match =
                concat({Bytes(300, 0x5A),
                        planted_match(distance + 600, distance + 100, distance, length, 9)});
            cases.push_back({what + " after a match", after_match});
        }
    // A nearer, shorter match and a farther, longer (or equally long) one, around the lengths
    // where the search changes from one prefix length to another.
    const std::pair<std::size_t, std::size_t> near_far[] = {
        {3, 4}, {3, 5},   {4, 5}, {4, 8}, {5, 8}, {7, 8}, {3, 9}, {8, 9},
        {5, 7}, {3, 200}, {3, 3}, {4, 4}, {5, 5}, {8, 8}, {9, 9}};
    for (const auto &[near_length, far_length] : near_far)
        for (std::size_t far_distance : {129u, 3000u, 4096u}) {
            const std::size_t pos = 5000, near = pos - 60;
            Bytes input = random_bytes(5600, unsigned(near_length * 7 + far_length + far_distance));
            for (std::size_t i = 0; i < far_length; ++i)
                input[pos + i] = input[pos - far_distance + i];
            input[pos + far_length] = std::uint8_t(input[pos - far_distance + far_length] ^ 0x01);
            for (std::size_t i = 0; i < near_length; ++i)
                input[near + i] = input[pos + i];
            input[near + near_length] = std::uint8_t(input[pos + near_length] ^ 0x02);
            cases.push_back({"near " + std::to_string(near_length) + " far " +
                                 std::to_string(far_length) + " at " + std::to_string(far_distance),
                             input});
        }
    // Zeros with a byte every 1 to 10 (sparse graphics), and stretches of 5 to 12 equal bytes
    // followed by one of a few bytes: many stretches that differ only in length or in the byte
    // after them.
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        std::mt19937 rng(seed);
        Bytes sparse(9000, 0);
        for (std::size_t i = 0; i < sparse.size(); i += 1 + rng() % 10)
            sparse[i] = std::uint8_t(rng() % (seed == 1 ? 256 : 3));
        cases.push_back({"sparse " + std::to_string(seed), sparse});
        Bytes stretches;
        while (stretches.size() < 9000) {
            stretches.insert(stretches.end(), 5 + rng() % 8, std::uint8_t(rng() % 2));
            stretches.push_back(std::uint8_t(2 + rng() % 3));
        }
        cases.push_back({"stretches " + std::to_string(seed), stretches});
    }
    // Zero runs with single marks make many candidates of nearly the same length.
    Bytes marks(20000, 0);
    for (std::size_t i = 97; i < marks.size(); i += 97 + (i % 13))
        marks[i] = std::uint8_t(1 + i % 3);
    cases.push_back({"zero runs with marks", marks});
    cases.push_back({"full bank of zeros", Bytes(32768, 0)});
    cases.push_back({"full bank, alphabet 2", small_alphabet(32768, 2, 11)});
    cases.push_back({"full bank, mixed", mixed_image(32768, 12)});
    for (std::size_t size = 1; size <= 12; ++size)
        for (std::uint32_t seed = 0; seed < 20; ++seed)
            cases.push_back({"tiny " + std::to_string(size), small_alphabet(size, 2, seed)});

    for (const Case &c : cases) {
        Bytes packed = compress(c.input);
        ASSERT_EQ(hex(packed, 1u << 20), hex(dzip_exhaustive(c.input), 1u << 20)) << c.what;
        ASSERT_EQ(decode(packed), c.input) << c.what;
        ASSERT_LE(packed.size(), std::size_t(dzip_bound(std::int32_t(c.input.size())))) << c.what;
    }
}

// The search keeps its tables from call to call; nothing an earlier bank left may change the
// next one, whether it was longer, shorter or had the same bytes at other places.
TEST(Dzip, EarlierBanksNeverChangeTheNextOne) {
    const Bytes bank = mixed_image(20000, 21);
    const Bytes expected = dzip_exhaustive(bank);
    const Bytes before[] = {Bytes(32768, 0),
                            bank,
                            Bytes(bank.begin() + 7, bank.end()),
                            small_alphabet(300, 2, 3),
                            Bytes(bank.begin(), bank.begin() + 5000),
                            random_bytes(32768, 4)};
    for (const Bytes &earlier : before) {
        compress(earlier);
        ASSERT_EQ(compress(bank), expected) << "after a bank of " << earlier.size() << " bytes";
    }
}

// Found by fuzzing: tiny banks compressed one after another in one process (2 zero bytes, then 3,
// then 4) once came out as streams that did not decode, through state kept between calls.
TEST(Dzip, TinyBanksInARowStayExact) {
    const Bytes banks[] = {Bytes(2, 0), Bytes(3, 0),        Bytes(4, 0), {0x41, 0x42},
                           Bytes(4, 0), {0x00, 0x00, 0x01}, Bytes(5, 0)};
    for (const Bytes &bank : banks) {
        const Bytes packed = compress(bank);
        EXPECT_EQ(packed, dzip_exhaustive(bank)) << "bank of " << bank.size() << " bytes";
        EXPECT_EQ(decode(packed), bank) << "bank of " << bank.size() << " bytes";
    }
}

TEST(DzipDecode, ReadsTokensTheCompressorNeverWrites) {
    struct Case {
        const char *what;
        Bytes stream;
        Bytes expected;
    };
    const Case cases[] = {
        {"short match of length 1", {0x7F, 0x09, 0xFF, 0x7F}, {0x09, 0x09}},
        {"long match of length 2 at distance 1",
         {0x7F, 0x09, 0xFF, 0xFF, 0x7E},
         {0x09, 0x09, 0x09}},
        {"long match of length 256 overlapping",
         {0x7E, 0x01, 0x02, 0xFF, 0xFE, 0x80},
         concat({{0x01, 0x02},
                 [] {
                     Bytes b;
                     for (int i = 0; i < 128; ++i)
                         b.insert(b.end(), {0x01, 0x02});
                     return b;
                 }()})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decode(c.stream), c.expected) << c.what;
}

TEST(DzipDecode, RejectsBrokenStreams) {
    struct Case {
        const char *what;
        Bytes stream;
        DzipDecodeStatus status;
        std::size_t offset;
    };
    const Case cases[] = {
        {"literal run cut short", {0x7D, 0x01, 0x02}, DzipDecodeStatus::truncated_token, 0},
        {"match cut after its first byte",
         {0x7F, 0x01, 0xFF},
         DzipDecodeStatus::truncated_token,
         2},
        {"long match cut after two bytes",
         {0x7F, 0x01, 0xFF, 0xFF},
         DzipDecodeStatus::truncated_token,
         2},
        {"match at the very start", {0xFF, 0x7E}, DzipDecodeStatus::distance_too_far, 0},
        {"short match reaching one byte too far",
         {0x7E, 0x01, 0x02, 0xFD, 0x7E},
         DzipDecodeStatus::distance_too_far,
         3},
        {"long match reaching far back",
         {0x7F, 0x01, 0x80, 0x80, 0x7E},
         DzipDecodeStatus::distance_too_far,
         2},
    };
    for (const Case &c : cases) {
        Bytes out;
        DzipDecodeResult result = dzip_decode(c.stream.data(), c.stream.size(), 32768, out);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.stream_offset, c.offset) << c.what;
        EXPECT_NE(dzip_decode_message(result.status), std::string("ok")) << c.what;
    }
}

TEST(DzipDecode, StopsAtTheBankSize) {
    // 32 KB of zeros decode exactly; one more match token goes past the bank.
    Bytes packed = compress(Bytes(32768, 0));
    Bytes out;
    EXPECT_EQ(dzip_decode(packed.data(), packed.size(), 32768, out).status, DzipDecodeStatus::ok);
    EXPECT_EQ(out.size(), 32768u);
    packed.insert(packed.end(), {0xFF, 0x7E});
    DzipDecodeResult result = dzip_decode(packed.data(), packed.size(), 32768, out);
    EXPECT_EQ(result.status, DzipDecodeStatus::output_too_long);
    EXPECT_EQ(result.stream_offset, 386u);
    EXPECT_LE(out.size(), 32768u);

    // A literal run that would pass the limit is refused as a whole.
    Bytes literals = {0x7C, 1, 2, 3, 4};
    EXPECT_EQ(dzip_decode(literals.data(), literals.size(), 3, out).status,
              DzipDecodeStatus::output_too_long);
}

TEST(DzipDecode, ArbitraryBytesNeverReadOrWriteOutOfBounds) {
    // Any byte string is some token sequence; it must decode or stop with a fault, within bounds.
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        Bytes stream = random_bytes(1 + seed % 97, seed);
        Bytes out;
        DzipDecodeResult result = dzip_decode(stream.data(), stream.size(), 512, out);
        ASSERT_LE(out.size(), 512u);
        ASSERT_LE(result.stream_offset, stream.size());
    }
}

} // namespace
