/*
 * Checks how a ROM image is turned into stored banks, header and report lines, and how the type
 * and file arguments are read. Most tests prepare an image, undo the storage with unstore_all and
 * compare the result with the bytes expected in each bank. expect_consistent then cross-checks
 * header, CRCs, sizes and lines against the banks, so a test need only spell out what is special
 * to its case. Refused images are compared by status and exact message, which for some errors
 * depends on the tool that asks.
 */
#include "crc32.h"
#include "dzip_decode.h"
#include "dzip_inputs.h"
#include "zmk_image.h"

#include <harness/harness.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The stored size alone tells the two forms apart: exactly ZMK_RAW_SIZE bytes means raw, anything
// else is a dzip stream. A raw bank comes back with its zero padding, since nothing in the bank
// records the shorter length.
Bytes unstore(const StoredBank &bank) {
    if (bank.bytes.size() == ZMK_RAW_SIZE)
        return bank.bytes;
    Bytes out;
    // EXPECT does not stop the helper, so after a decoding failure the caller still gets whatever
    // was decoded and its own comparison fails too.
    EXPECT_EQ(dzip_decode(bank.bytes.data(), bank.bytes.size(), ZMK_BANK_SIZE, out).status,
              DzipDecodeStatus::ok);
    return out;
}

Bytes unstore_all(const PreparedImage &image) {
    Bytes rom;
    for (const StoredBank &bank : image.banks) {
        Bytes part = unstore(bank);
        rom.insert(rom.end(), part.begin(), part.end());
    }
    return rom;
}

// No bounds check: from + length must not exceed the size of the vector.
Bytes slice(const Bytes &bytes, std::size_t from, std::size_t length) {
    return Bytes(bytes.begin() + std::ptrdiff_t(from),
                 bytes.begin() + std::ptrdiff_t(from + length));
}

void append(Bytes &to, const Bytes &more) { to.insert(to.end(), more.begin(), more.end()); }

// An image whose 16 KB pieces all differ, and that compresses.
Bytes pieces_image(std::size_t size) {
    Bytes image;
    // Each piece gets its own second argument, 100, 101 and so on, so a piece put in the wrong
    // place shows up in a comparison. The last piece may overshoot, and resize trims it.
    for (std::uint32_t piece = 0; image.size() < size; ++piece)
        append(image, text_like(0x4000, 100 + piece));
    image.resize(size);
    return image;
}

// The header and every bank line agree with the stored banks.
void expect_consistent(const PreparedImage &image) {
    // ASSERT leaves only this helper, not the calling test. It guards the entry reads below from
    // running past the header.
    ASSERT_EQ(image.header.size(), 8 + 6 * image.banks.size());
    EXPECT_EQ(std::string(image.header.begin(), image.header.begin() + 4), "ZMKB");
    EXPECT_EQ(image.header[4] * 256 + image.header[5], image.type);
    EXPECT_EQ(image.header[6] * 256u + image.header[7], image.banks.size());
    std::size_t total = image.header.size();
    for (std::size_t k = 0; k < image.banks.size(); ++k) {
        const StoredBank &bank = image.banks[k];
        const std::uint8_t *entry = image.header.data() + 8 + 6 * k;
        // The first byte is widened before the shift, because shifting a promoted int by 24 could
        // reach the sign bit.
        std::uint32_t crc =
            (std::uint32_t(entry[0]) << 24) | (entry[1] << 16) | (entry[2] << 8) | entry[3];
        EXPECT_EQ(crc, mycrc32(ZMK_MAGIC, bank.bytes.data(), bank.bytes.size())) << "bank " << k;
        EXPECT_EQ(crc, bank.crc);
        EXPECT_EQ(entry[4] * 256u + entry[5], bank.bytes.size()) << "bank " << k;
        EXPECT_LE(bank.bytes.size(), ZMK_RAW_SIZE);
        char line[80];
        // The bank number counts from 1 and is printed in hex, as is the CRC; the size is decimal.
        std::snprintf(line, sizeof line, "// bank 0x%zx, crc 0x%x, size %zu\n", k + 1, bank.crc,
                      bank.bytes.size());
        EXPECT_EQ(image.lines.at(k), line);
        total += bank.bytes.size();
    }
    // zmk_size has to equal header plus stored banks, and also the length of the file actually
    // produced.
    EXPECT_EQ(image.zmk_size, total);
    EXPECT_EQ(zmk_file_bytes(image).size(), total);
}

TEST(ZmkImage, SmallImagesByteForByte) {
    // One byte is stored as a two-byte stream, so the file is 8 + 6 + 2 = 16 bytes. Type 7 shows
    // up as bytes 0, 7 after the magic.
    PreparedImage one = prepare_cart_bytes({0x41}, 7, "one.bin", CartTool::pack);
    EXPECT_EQ(one.lines, (std::vector<std::string>{"// bank 0x1, crc 0xcbe4e912, size 2\n",
                                                   "// romsize: 1, banks 1, zmk-size 16\n"}));
    EXPECT_EQ(zmk_file_bytes(one),
              (Bytes{'Z', 'M', 'K', 'B', 0, 7, 0, 1, 0xCB, 0xE4, 0xE9, 0x12, 0, 2, 0x7F, 0x41}));
}

TEST(ZmkImage, FullImageOfZeros) {
    // 262144 is 8 * 32768, the largest image taken. Each bank shrinks to 386 bytes, so the file
    // has 8 + 8 * 6 + 8 * 386 = 3144.
    PreparedImage image = prepare_cart_bytes(Bytes(262144, 0), 0, "zeros.bin", CartTool::pack);
    ASSERT_EQ(image.banks.size(), 8u);
    ASSERT_EQ(image.lines.size(), 9u);
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(image.lines[k],
                  "// bank 0x" + std::to_string(k + 1) + ", crc 0x551708de, size 386\n");
    EXPECT_EQ(image.lines[8], "// romsize: 262144, banks 8, zmk-size 3144\n");
    expect_consistent(image);
}

TEST(ZmkImage, BankThatDoesNotCompressIsStoredRaw) {
    Bytes bank = without_repeats(32768);
    PreparedImage image = prepare_cart_bytes(bank, 0, "raw.bin", CartTool::pack);
    ASSERT_EQ(image.banks.size(), 1u);
    EXPECT_EQ(image.banks[0].bytes, bank);
    // 0x80 0x00 is 32768, the stored size that marks a raw bank.
    EXPECT_EQ(image.header[12], 0x80);
    EXPECT_EQ(image.header[13], 0x00);
    EXPECT_EQ(image.lines[1], "// romsize: 32768, banks 1, zmk-size 32782\n");
    expect_consistent(image);
}

// A short last bank that does not compress is kept: raw and zero-padded, never dropped.
TEST(ZmkImage, ShortLastBankIsStoredRawAndPadded) {
    struct Case {
        std::size_t last_bank;
        std::size_t stored_size;
    };
    // Sizes on both sides of the switch to raw. 32512 bytes grow by 254, one per 128 bytes, to
    // 32766 and stay a stream. With one byte more the bank takes up 32768 bytes, the size that
    // means raw.
    const Case cases[] = {{32512, 32766}, {32513, 32768}, {32600, 32768}, {32767, 32768}};
    for (const Case &c : cases) {
        Bytes image(32768, 0);
        append(image, without_repeats(c.last_bank));
        PreparedImage prepared = prepare_cart_bytes(image, 3, "short.bin", CartTool::pack);
        ASSERT_EQ(prepared.banks.size(), 2u) << c.last_bank;
        EXPECT_EQ(prepared.banks[1].bytes.size(), c.stored_size) << c.last_bank;
        Bytes expected_rom = image;
        // A padded raw bank comes back as 32768 bytes, so the unstored ROM is two full banks with
        // zeros at the end.
        if (c.stored_size == 32768)
            expected_rom.resize(65536, 0);
        EXPECT_EQ(unstore_all(prepared), expected_rom) << c.last_bank;
        // The romsize is the unpadded length. The file size adds the header of 8, two entries of
        // 6, the 386 bytes of the zero bank and the last bank.
        EXPECT_EQ(prepared.lines.back(), "// romsize: " + std::to_string(image.size()) +
                                             ", banks 2, zmk-size " +
                                             std::to_string(8 + 12 + 386 + c.stored_size) + "\n");
        for (const std::string &line : prepared.lines)
            EXPECT_EQ(line.find("dzip failed"), std::string::npos);
        expect_consistent(prepared);
    }
}

TEST(ZmkImage, ImageIsCutIntoBanksOf32K) {
    Bytes image = mixed_image(100000, 5);
    PreparedImage prepared = prepare_cart_bytes(image, 0, "mixed.bin", CartTool::pack);
    ASSERT_EQ(prepared.banks.size(), 4u);
    // 100000 = 3 * 32768 + 1696.
    const std::size_t inputs[] = {32768, 32768, 32768, 1696};
    for (std::size_t k = 0; k < 4; ++k) {
        Bytes part = unstore(prepared.banks[k]);
        // The length is compared only for compressed banks, since a raw one may carry padding. The
        // slices below compare just the real input bytes.
        if (prepared.banks[k].bytes.size() != ZMK_RAW_SIZE) {
            EXPECT_EQ(part.size(), inputs[k]) << "bank " << k;
        }
        EXPECT_EQ(slice(part, 0, inputs[k]), slice(image, k * 32768, inputs[k])) << "bank " << k;
    }
    EXPECT_EQ(prepared.lines.back().rfind("// romsize: 100000, banks 4, zmk-size ", 0), 0u);
    expect_consistent(prepared);
}

TEST(ZmkImage, Type8KeepsThreeQuartersOfEachHalf) {
    // 128 KB split into two halves of 0x10000. The first 0xC000 of each half is kept and the last
    // 0x4000 dropped, which leaves 2 * 49152 = 98304 bytes or three banks.
    Bytes image = pieces_image(0x20000);
    PreparedImage prepared = prepare_cart_bytes(image, 8, "t8.bin", CartTool::pack);
    ASSERT_EQ(prepared.status, PrepareStatus::ok);
    EXPECT_EQ(prepared.image_size, 98304u);
    EXPECT_EQ(prepared.lines.back().rfind("// romsize: 98304, banks 3, zmk-size ", 0), 0u);
    Bytes expected;
    // The leading 32 KB of each half fill banks 1 and 2. The two 16 KB remainders then share bank
    // 3, first half first.
    append(expected, slice(image, 0x00000, 0x8000));
    append(expected, slice(image, 0x10000, 0x8000));
    append(expected, slice(image, 0x08000, 0x4000));
    append(expected, slice(image, 0x18000, 0x4000));
    EXPECT_EQ(unstore_all(prepared), expected);
    expect_consistent(prepared);
}

TEST(ZmkImage, Type10PairsTheFirstAndThirdQuarters) {
    // 256 KB in four quarters of 0x10000, each losing its last 0x4000: 4 * 49152 = 196608 bytes,
    // six banks.
    Bytes image = pieces_image(0x40000);
    PreparedImage prepared = prepare_cart_bytes(image, 10, "t10.bin", CartTool::pack);
    ASSERT_EQ(prepared.status, PrepareStatus::ok);
    EXPECT_EQ(prepared.image_size, 196608u);
    EXPECT_EQ(prepared.lines.back().rfind("// romsize: 196608, banks 6, zmk-size ", 0), 0u);
    Bytes expected;
    for (std::size_t quarter = 0; quarter < 4; ++quarter)
        append(expected, slice(image, quarter * 0x10000, 0x8000));
    // The 16 KB remainders go in the order of quarters 0, 2, 1, 3, so bank 5 holds 0 and 2 and
    // bank 6 holds 1 and 3. Swapping the middle two would still give the right size but the wrong
    // image.
    append(expected, slice(image, 0x08000, 0x4000));
    append(expected, slice(image, 0x28000, 0x4000));
    append(expected, slice(image, 0x18000, 0x4000));
    append(expected, slice(image, 0x38000, 0x4000));
    EXPECT_EQ(unstore_all(prepared), expected);
    expect_consistent(prepared);
}

TEST(ZmkImage, TypeIsTakenModulo65536) {
    Bytes image = pieces_image(0x40000);
    // 65546 - 65536 = 10, so the rearrangement for type 10 applies and the header carries 10 as
    // well.
    PreparedImage prepared =
        prepare_cart_bytes(image, parse_cart_type("65546"), "t.bin", CartTool::pack);
    EXPECT_EQ(prepared.type, 10);
    EXPECT_EQ(prepared.image_size, 196608u);
    EXPECT_EQ(prepared.header[4], 0);
    EXPECT_EQ(prepared.header[5], 10);
}

TEST(ZmkImage, WrongSizesForTypes8And10AreRefused) {
    struct Case {
        std::uint16_t type;
        std::size_t size;
        CartTool tool;
        std::string line;
    };
    // Type 8 takes exactly 0x20000 bytes and type 10 exactly 0x40000. For type 10 the pack tool
    // adds size and file name, while send gives the bare message. An empty image of type 8 gets
    // the size message of its type, not the one for empty files.
    const Case cases[] = {
        {8, 0x20001, CartTool::pack, "error: 3x48kb, unexpected romsize\n"},
        {8, 0, CartTool::send, "error: 3x48kb, unexpected romsize\n"},
        {8, 0x40000, CartTool::pack, "error: 3x48kb, unexpected romsize\n"},
        {10, 1000, CartTool::pack, "error: 4x48kb format, unexpected romsize: 1000 my rom.bin\n"},
        {10, 0x20000, CartTool::pack,
         "error: 4x48kb format, unexpected romsize: 131072 my rom.bin\n"},
        {10, 1000, CartTool::send, "error: 4x48kb format, unexpected romsize\n"},
    };
    for (const Case &c : cases) {
        PreparedImage prepared = prepare_cart_bytes(Bytes(c.size, 1), c.type, "my rom.bin", c.tool);
        EXPECT_EQ(prepared.status, PrepareStatus::bad_size) << c.line;
        EXPECT_EQ(prepared.lines, std::vector<std::string>{c.line});
        // A refusal leaves one message and neither banks nor header, so there is nothing to write
        // or send.
        EXPECT_TRUE(prepared.banks.empty());
        EXPECT_TRUE(prepared.header.empty());
    }
}

// Both programs refuse an image that is empty or larger than eight banks, naming the file and its
// size; a larger image is refused before the type's own size check, which would misreport it.
TEST(ZmkImage, EmptyAndOversizedImagesAreRefused) {
    struct Case {
        std::uint16_t type;
        std::size_t size;
        CartTool tool;
        std::string line;
    };
    // 0x40001 is one byte over eight banks. Types 8 and 10 get the same message as type 0 here,
    // which fixes the order of the checks.
    const Case cases[] = {
        {0, 0, CartTool::pack, "error: rom image my rom.bin is empty (0 bytes)\n"},
        {3, 0, CartTool::send, "error: rom image my rom.bin is empty (0 bytes)\n"},
        {0, 0x40001, CartTool::pack,
         "error: rom image my rom.bin is 262145 bytes, more than 262144\n"},
        {0, 0x40001, CartTool::send,
         "error: rom image my rom.bin is 262145 bytes, more than 262144\n"},
        {10, 0x40001, CartTool::pack,
         "error: rom image my rom.bin is 262145 bytes, more than 262144\n"},
        {10, 0x50000, CartTool::send,
         "error: rom image my rom.bin is 327680 bytes, more than 262144\n"},
        {8, 0x40001, CartTool::pack,
         "error: rom image my rom.bin is 262145 bytes, more than 262144\n"},
    };
    for (const Case &c : cases) {
        PreparedImage prepared = prepare_cart_bytes(Bytes(c.size, 1), c.type, "my rom.bin", c.tool);
        EXPECT_EQ(prepared.status, PrepareStatus::bad_size) << c.line;
        EXPECT_EQ(prepared.lines, std::vector<std::string>{c.line});
        EXPECT_TRUE(prepared.banks.empty());
        EXPECT_TRUE(prepared.header.empty());
    }
    // The largest image is still taken whole.
    PreparedImage full = prepare_cart_bytes(Bytes(0x40000, 1), 0, "full.bin", CartTool::pack);
    EXPECT_EQ(full.status, PrepareStatus::ok);
    EXPECT_EQ(full.banks.size(), 8u);
}

TEST(ZmkImage, TypeArgumentReadLikeTheCLibrary) {
    struct Case {
        const char *text;
        std::uint16_t type;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // decimal digit: "0x10" gives 0, "12abc" gives 12, and "007" is not octal. Text without digits
    // gives 0.
    const Case cases[] = {
        {"8", 8},
        {"10", 10},
        {"65546", 10},
        {"65536", 0},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {" \t7", 7},
        {"+9", 9},
        {"-1", 65535},
        {"0x10", 0},
        {"007", 7},
        {"4294967306", 10},
        {"99999999999999999999", 65535},
        {"-99999999999999999999", 0},
    };
    // The low 16 bits of the number are the type: -1 gives 65535 and 4294967306, which is 2^32 +
    // 10, gives 10. Numbers out of range are clamped first, so the huge positive one ends in 65535
    // and the huge negative one in 0.
    for (const Case &c : cases)
        EXPECT_EQ(parse_cart_type(c.text), c.type) << '"' << c.text << '"';
}

TEST(ZmkImage, PreparationFromTheArguments) {
    kav_test::TempDir dir;
    kav_test::write_file(dir / "rom.bin", std::string(100, 'x'));
    struct Case {
        std::vector<std::string> args;
        PrepareStatus status;
        std::string first_line;
    };
    // The type comes first and the file name second; further arguments are ignored. A directory is
    // reported like a missing file.
    const Case cases[] = {
        {{}, PrepareStatus::usage, "filename and type not supplied..\n"},
        {{"0"}, PrepareStatus::usage, "filename and type not supplied..\n"},
        {{"0", (dir / "missing.bin").string()},
         PrepareStatus::cannot_open,
         "// ERROR: unable to open file..\n"},
        {{"0", dir.path.string()}, PrepareStatus::cannot_open, "// ERROR: unable to open file..\n"},
        {{"0", (dir / "rom.bin").string(), "/dev/ttyUSB0", "more"},
         PrepareStatus::ok,
         "// bank 0x1, crc 0x"},
    };
    for (const Case &c : cases) {
        PreparedImage prepared = prepare_cart_image(c.args, CartTool::pack);
        EXPECT_EQ(prepared.status, c.status) << c.first_line;
        ASSERT_FALSE(prepared.lines.empty());
        // Compared as a prefix, so the successful case need not spell out its CRC.
        EXPECT_EQ(prepared.lines[0].rfind(c.first_line, 0), 0u) << prepared.lines[0];
    }
    PreparedImage prepared = prepare_cart_image({"2", (dir / "rom.bin").string()}, CartTool::send);
    EXPECT_EQ(unstore_all(prepared), Bytes(100, 'x'));
    EXPECT_EQ(prepared.lines.back(),
              "// romsize: 100, banks 1, zmk-size " + std::to_string(prepared.zmk_size) + "\n");
}

} // namespace
