/*
 * Runs the image checker on hand-built, freshly prepared and damaged cartridge files and compares
 * its report lines, fault count and decoded bytes. The hand-built files get matching CRCs, so a
 * test can break one thing by patching a byte at a known offset. Files from prepare_cart_bytes and
 * zmk_file_bytes tie the checker to the writer: what one produces, the other has to accept and
 * decode back. The last test changes or cuts a good file 300 times.
 */
#include "crc32.h"
#include "dzip_inputs.h"
#include "zmk_check.h"
#include "zmk_image.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Builds an image file from stored banks as given, with correct CRCs unless told otherwise.
Bytes make_zmk(const std::vector<Bytes> &stored, std::uint16_t type = 0) {
    // Numbers are big-endian. The fixed header takes 8 bytes and each bank entry 6, so entry k
    // starts at 8 + 6k and the data of a two-bank file starts at 20. The tests below patch bytes
    // by these offsets.
    Bytes file = {'Z',
                  'M',
                  'K',
                  'B',
                  std::uint8_t(type >> 8),
                  std::uint8_t(type),
                  std::uint8_t(stored.size() >> 8),
                  std::uint8_t(stored.size())};
    // The entries stand together ahead of the bank data, hence two passes over the banks.
    for (const Bytes &bank : stored) {
        // The CRC covers the stored bytes, not what they decode to.
        std::uint32_t crc = mycrc32(ZMK_MAGIC, bank.data(), bank.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(std::uint8_t(crc >> shift));
        // Only the low 16 bits of the size are kept: 386 becomes 0x01 0x82.
        file.push_back(std::uint8_t(bank.size() >> 8));
        file.push_back(std::uint8_t(bank.size()));
    }
    for (const Bytes &bank : stored)
        file.insert(file.end(), bank.begin(), bank.end());
    return file;
}

// A stream for one full bank of 32768 zeros, in 2 + 127 * 3 + 3 = 386 bytes.
Bytes zeros_stream() {
    Bytes s = {0x7F, 0x00};
    for (int i = 0; i < 127; ++i)
        s.insert(s.end(), {0xFF, 0xFF, 0x80});
    s.insert(s.end(), {0xFF, 0xFF, 0x81});
    return s;
}

TEST(ZmkCheck, SoundImageLinesAndDecodedRom) {
    ZmkCheck one = check_zmk(make_zmk({{0x7F, 0x41}}, 7), false);
    EXPECT_EQ(one.faults, 0u);
    EXPECT_EQ(one.lines,
              (std::vector<std::string>{"// bank 0x1, crc 0xcbe4e912, size 2, dzip 1 bytes: ok\n",
                                        "// romsize: 1, banks 1, zmk-size 16: ok\n"}));
    EXPECT_EQ(one.rom, Bytes{0x41});

    // A file with no banks is valid: just the 8 header bytes and a summary line.
    ZmkCheck empty = check_zmk(make_zmk({}), false);
    EXPECT_EQ(empty.faults, 0u);
    EXPECT_EQ(empty.lines, std::vector<std::string>{"// romsize: 0, banks 0, zmk-size 8: ok\n"});

    // Whatever cartpack's preparation writes checks out and decodes to the image.
    Bytes image(32768, 0);
    Bytes raw = without_repeats(32768);
    Bytes mixed = mixed_image(40000, 3);
    image.insert(image.end(), raw.begin(), raw.end());
    image.insert(image.end(), mixed.begin(), mixed.end());
    // 32768 + 32768 + 40000 = 105536 bytes give three full banks and one of 7232, hence four bank
    // lines and a summary.
    PreparedImage prepared = prepare_cart_bytes(image, 0, "rom.bin", CartTool::pack);
    ZmkCheck check = check_zmk(zmk_file_bytes(prepared), false);
    EXPECT_EQ(check.faults, 0u);
    EXPECT_EQ(check.rom, image);
    ASSERT_EQ(check.lines.size(), 5u);
    EXPECT_EQ(check.lines[0], "// bank 0x1, crc 0x551708de, size 386, dzip 32768 bytes: ok\n");
    // Compared from the size on, because the CRC of this raw bank is not spelt out here.
    EXPECT_EQ(check.lines[1].substr(check.lines[1].find(", size")),
              ", size 32768, raw 32768 bytes: ok\n");
    EXPECT_EQ(check.lines[4], "// romsize: 105536, banks 4, zmk-size " +
                                  std::to_string(prepared.zmk_size) + ": ok\n");
}

TEST(ZmkCheck, EveryFaultIsFoundAndNamed) {
    // 25 bytes: header and entries up to 20, bank 1 at 20, bank 2 at 22. Bank 1 decodes to a
    // single byte and is not the last, so this file has a short-bank fault even before a case
    // patches it; the exact messages, not the fault count, tell the cases apart.
    const Bytes small = make_zmk({{0x7F, 0x41}, {0x7E, 0x42, 0x43}});
    auto with_header_crc_fixed = [](std::vector<Bytes> stored) { return make_zmk(stored); };
    // The first 386 bytes already fill the bank, so the token added at offset 386 is the one that
    // overflows.
    Bytes over_long = zeros_stream();
    over_long.insert(over_long.end(), {0xFF, 0x7E});

    struct Case {
        std::string what;
        Bytes file;
        std::string expected_line; // a line that must appear exactly
    };
    std::vector<Case> cases = {
        {"file shorter than the header", Bytes(small.begin(), small.begin() + 5),
         "// ERROR: truncated header, 5 of 8 bytes\n"},
        {"bank entries cut", Bytes(small.begin(), small.begin() + 15),
         "// ERROR: truncated header, 15 of 20 bytes\n"},
        {"bad magic",
         [&] {
             Bytes f = small;
             f[3] = 'C';
             return f;
         }(),
         "// ERROR: bad magic, not a cartridge image\n"},
        {"too many banks",
         [&] {
             Bytes f = small;
             // Low byte of the bank count. The file is also too short for nine entries, so this
             // expects the count to be judged before the header length.
             f[7] = 9;
             return f;
         }(),
         "// ERROR: 9 banks, at most 8\n"},
        {"last bank cut", Bytes(small.begin(), small.end() - 1),
         "// bank 0x2, crc 0x" +
             [&] {
                 char b[16];
                 std::snprintf(b, sizeof b, "%x", mycrc32(ZMK_MAGIC, small.data() + 22, 3));
                 return std::string(b);
             }() +
             ", size 3: ERROR: truncated, 2 of 3 bytes present\n"},
        {"bad crc",
         [&] {
             Bytes f = small;
             // First CRC byte of bank 1. The CRC fault is met before the short-bank fault and is
             // the one reported.
             f[8] ^= 1;
             return f;
         }(),
         ""},
        {"match before the bank start", with_header_crc_fixed({{0xFF, 0x7E}}), ""},
        {"decodes past 32768 bytes", with_header_crc_fixed({over_long}), ""},
        {"empty bank", with_header_crc_fixed({{}}), ""},
        {"stored size above 0x8000",
         [&] {
             Bytes f = small;
             // The size field of bank 1 becomes 0x8001, one above the largest allowed.
             f[12] = 0x80;
             f[13] = 0x01;
             return f;
         }(),
         ""},
        {"short bank before the last", with_header_crc_fixed({{0x7F, 0x41}, zeros_stream()}), ""},
        {"stream cut inside a token", with_header_crc_fixed({{0x7F, 0x41, 0xFF}}), ""},
        {"bytes after the last bank",
         [&] {
             Bytes f = small;
             f.insert(f.end(), {1, 2, 3});
             return f;
         }(),
         "// ERROR: 3 bytes after the last bank\n"},
    };
    // Runs parallel to cases by index, so a case added above needs an entry at the same place
    // here. A null means that expected_line alone identifies the fault.
    const char *faults[] = {nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            "ERROR: crc mismatch, the bytes give 0x",
                            "ERROR: match reaches before the bank start at stream byte 0\n",
                            "ERROR: decodes to more bytes than a bank holds at stream byte 386\n",
                            "ERROR: empty bank\n",
                            "ERROR: stored size above 32768\n",
                            "ERROR: short bank (1 of 32768 bytes) before the last\n",
                            "ERROR: stream ends inside a token at stream byte 2\n",
                            nullptr};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        ZmkCheck check = check_zmk(c.file, false);
        EXPECT_GT(check.faults, 0u) << c.what;
        std::string all;
        for (const std::string &line : check.lines) {
            EXPECT_EQ(line.rfind("// ", 0), 0u) << c.what;
            all += line;
        }
        if (!c.expected_line.empty()) {
            EXPECT_NE(all.find(c.expected_line), std::string::npos) << c.what << "\n" << all;
        }
        if (faults[i]) {
            EXPECT_NE(all.find(faults[i]), std::string::npos) << c.what << "\n" << all;
        }
        // The summary must not say ok when there are faults. The search starts at the summary
        // because single banks may well be ok. For the too-many-banks message, which has no
        // summary, rfind gives npos and the check passes trivially.
        if (all.find("banks") != std::string::npos) {
            EXPECT_EQ(all.find(": ok\n", all.rfind("// romsize")), std::string::npos) << c.what;
        }
    }
}

TEST(ZmkCheck, FileLongerThanWasRead) {
    // 16 bytes plus one extra. With the flag set, both the surplus of 1 and the size of 17 are
    // lower bounds, so the two lines say "more than".
    Bytes file = make_zmk({{0x7F, 0x41}});
    file.push_back(0);
    ZmkCheck check = check_zmk(file, true);
    EXPECT_EQ(check.faults, 1u);
    EXPECT_EQ(check.lines[1], "// ERROR: more than 1 bytes after the last bank\n");
    EXPECT_EQ(check.lines[2], "// romsize: 1, banks 1, zmk-size more than 17: 1 fault\n");
}

TEST(ZmkCheck, DamagedImagesNeverCrash) {
    // 70000 bytes make three banks, so the bank data starts at 8 + 6 * 3 = 26.
    Bytes image = mixed_image(70000, 8);
    const Bytes good = zmk_file_bytes(prepare_cart_bytes(image, 0, "rom.bin", CartTool::pack));
    ASSERT_EQ(check_zmk(good, false).faults, 0u);
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(42);
    for (int round = 0; round < 300; ++round) {
        Bytes file = good;
        switch (round % 3) {
        case 0: // a few bytes changed anywhere, the header included
            for (int n = 0; n < 1 + round % 5; ++n)
                file[rng() % file.size()] = std::uint8_t(rng());
            break;
        case 1: // cut anywhere
            file.resize(rng() % file.size());
            break;
        default: // a byte changed in the banks with the CRCs made to match, so the decoder sees it
        {
            std::size_t at = 8 + 6 * 3 + rng() % (file.size() - 26);
            file[at] = std::uint8_t(rng());
            std::size_t offset = 26;
            // Recomputes the three CRCs from the stored sizes, which this branch leaves untouched,
            // so the walk stays inside the file.
            for (int k = 0; k < 3; ++k) {
                std::size_t size = std::size_t(file[12 + 6 * k]) * 256 + file[13 + 6 * k];
                std::uint32_t crc = mycrc32(ZMK_MAGIC, file.data() + offset, size);
                for (int b = 0; b < 4; ++b)
                    file[8 + 6 * k + std::size_t(b)] = std::uint8_t(crc >> (24 - 8 * b));
                offset += size;
            }
        }
        }
        ZmkCheck check = check_zmk(file, false);
        ASSERT_LE(check.rom.size(), 8u * 32768u);
        // No fault is demanded: a byte may be replaced by its own value, or changed into another
        // valid stream.
        if (check.faults == 0) {
            ASSERT_EQ(check.lines.back().substr(check.lines.back().size() - 5), ": ok\n");
        }
    }
}

} // namespace
