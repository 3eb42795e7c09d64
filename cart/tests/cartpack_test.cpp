/*
 * Runs cartpack as a separate process in a temporary directory and compares its printed text, exit
 * status and CART.ZMK with expected values. The expected files spell out the format: an 8-byte
 * header, a six-byte entry of CRC and size for each bank, then the bank streams in the same order,
 * with numbers stored high byte first. Two tests put a directory or a link to a full device in the
 * output's place to see how a failed write ends.
 */
#include "dzip_inputs.h"

#include <harness/harness.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using kav_test::read_file;
using kav_test::run_program;
using kav_test::TempDir;
using kav_test::write_file;

std::string text(const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); }

kav_test::RunResult cartpack(const TempDir &dir, const std::vector<std::string> &args) {
    kav_test::RunOptions options;
    options.cwd = dir.path;
    options.stdin_closed = true;
    return run_program(KAV_PROG_CARTPACK, args, options);
}

TEST(Cartpack, RunsAsTheUserSeesThem) {
    struct Case {
        std::string what;
        std::vector<std::string> args;
        std::string image; // written to rom.bin
        std::string out;
        int status;
        // Expected bytes contain zeros, so they are built with an explicit length; a plain literal
        // would end at the first zero.
        std::string zmk; // expected CART.ZMK, or "none"
    };
    // The one-byte row holds the magic, type 7, 1 bank, the CRC, size 2 and the stream 7F 41. Its
    // literal is split before the A because a hex escape would otherwise swallow that letter as
    // another digit. Only the low 16 bits of the type count, so 65546 (0x1000A) acts as 10. The
    // oversized type 8 and type 10 rows get the general limit message, so that limit goes before
    // the type's own size rule.
    const Case cases[] = {
        {"no arguments", {}, "", "filename and type not supplied..\n", 1, "none"},
        {"type only", {"0"}, "", "filename and type not supplied..\n", 1, "none"},
        {"missing image", {"0", "nothing.bin"}, "", "// ERROR: unable to open file..\n", 2, "none"},
        // An image the cartridge cannot take whole is refused, never cut or packed as no banks.
        {"empty image",
         {"0", "rom.bin"},
         "",
         "error: rom image rom.bin is empty (0 bytes)\n",
         255,
         "none"},
        {"image one byte over 256 KB",
         {"0", "rom.bin"},
         std::string(262145, 'x'),
         "error: rom image rom.bin is 262145 bytes, more than 262144\n",
         255,
         "none"},
        {"type 10 image over 256 KB",
         {"10", "rom.bin"},
         std::string(262144 + 500, 'x'),
         "error: rom image rom.bin is 262644 bytes, more than 262144\n",
         255,
         "none"},
        {"type 8 image over 256 KB",
         {"8", "rom.bin"},
         std::string(300000, 'x'),
         "error: rom image rom.bin is 300000 bytes, more than 262144\n",
         255,
         "none"},
        {"endless stream",
         {"0", "/dev/zero"},
         "",
         "error: rom image /dev/zero is more than 262144 bytes\n",
         255,
         "none"},
        {"one byte, extra arguments ignored",
         {"7", "rom.bin", "extra"},
         "A",
         "// bank 0x1, crc 0xcbe4e912, size 2\n// romsize: 1, banks 1, zmk-size 16\n",
         0,
         std::string("ZMKB\0\x07\0\x01\xCB\xE4\xE9\x12\0\x02\x7F"
                     "A",
                     16)},
        {"type 8 of the wrong size",
         {"8", "rom.bin"},
         std::string(1000, 'x'),
         "error: 3x48kb, unexpected romsize\n",
         255,
         "none"},
        {"type 10 of the wrong size",
         {"10", "rom.bin"},
         "12345",
         "error: 4x48kb format, unexpected romsize: 5 rom.bin\n",
         255,
         "none"},
        {"type 65546 is type 10",
         {"65546", "rom.bin"},
         "12345",
         "error: 4x48kb format, unexpected romsize: 5 rom.bin\n",
         255,
         "none"},
    };
    for (const Case &c : cases) {
        // Each row gets a new directory, so a CART.ZMK from an earlier row cannot be taken for
        // this row's result.
        TempDir dir;
        // Written even for rows that never name it; the empty image row needs a real file of 0
        // bytes.
        write_file(dir / "rom.bin", c.image);
        kav_test::RunResult run = cartpack(dir, c.args);
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_EQ(run.status, c.status) << c.what;
        if (c.zmk == "none")
            EXPECT_FALSE(kav_test::file_exists(dir / "CART.ZMK")) << c.what;
        else
            EXPECT_EQ(read_file(dir / "CART.ZMK"), c.zmk) << c.what;
    }
}

// Every bank of a 256 KB image of zeros is the same 386-byte stream.
TEST(Cartpack, FullImageOfZerosFileByteForByte) {
    TempDir dir;
    write_file(dir / "zeros.bin", std::string(262144, '\0'));
    kav_test::RunResult run = cartpack(dir, {"0", "zeros.bin"});
    EXPECT_EQ(run.status, 0);
    std::string expected_out;
    // Decimal digits after 0x match the hexadecimal bank number only while k stays below 10.
    for (int k = 1; k <= 8; ++k)
        expected_out += "// bank 0x" + std::to_string(k) + ", crc 0x551708de, size 386\n";
    // 8 header bytes, 8 entries of 6 and 8 streams of 386 make 3144.
    expected_out += "// romsize: 262144, banks 8, zmk-size 3144\n";
    EXPECT_EQ(run.out, expected_out);

    // 7F 00 is one literal zero, FF FF 80 copies 256 bytes from distance 1 and FF FF 81 copies
    // 255. That decodes to 1 + 127 * 256 + 255 = 32768 bytes, from 2 + 127 * 3 + 3 = 386.
    std::string stream = std::string("\x7F\0", 2);
    for (int i = 0; i < 127; ++i)
        stream += "\xFF\xFF\x80";
    stream += "\xFF\xFF\x81";
    std::string expected = std::string("ZMKB\0\0\0\x08", 8);
    // The CRC is followed by the size, 0x0182 = 386. All entries stand before the first stream,
    // hence two separate loops.
    for (int k = 0; k < 8; ++k)
        expected += std::string("\x55\x17\x08\xDE\x01\x82", 6);
    for (int k = 0; k < 8; ++k)
        expected += stream;
    EXPECT_EQ(read_file(dir / "CART.ZMK"), expected);
}

// Type 10 keeps 48 KB of each 64 KB, so 262144 bytes shrink to 196608, which is 6 banks. The
// header must hold the type as 10 although 65546 was given.
TEST(Cartpack, Type10HeaderAndSummary) {
    TempDir dir;
    write_file(dir / "rom.bin", text(mixed_image(262144, 4)));
    kav_test::RunResult run = cartpack(dir, {"65546", "rom.bin"});
    EXPECT_EQ(run.status, 0);
    std::string zmk = read_file(dir / "CART.ZMK");
    ASSERT_GE(zmk.size(), 8u + 36u);
    EXPECT_EQ(zmk.substr(0, 8), std::string("ZMKB\0\x0A\0\x06", 8));
    EXPECT_NE(
        run.out.find("// romsize: 196608, banks 6, zmk-size " + std::to_string(zmk.size()) + "\n"),
        std::string::npos)
        << run.out;
}

TEST(Cartpack, OutputThatCannotBeCreatedIsAnError) {
    TempDir dir;
    write_file(dir / "rom.bin", "A");
    // A directory under the output's name makes creation fail even for a user whom permission bits
    // would not stop.
    std::filesystem::create_directory(dir / "CART.ZMK");
    kav_test::RunResult run = cartpack(dir, {"0", "rom.bin"});
    EXPECT_EQ(run.status, 2);
    // The bank and summary lines are still expected, ahead of the error.
    EXPECT_EQ(run.out, "// bank 0x1, crc 0xcbe4e912, size 2\n// romsize: 1, banks 1, zmk-size 16\n"
                       "error: unable to create CART.ZMK\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "CART.ZMK"));
}

TEST(Cartpack, FailedWriteLeavesNoPartialFile) {
    // /dev/full can be opened but fails each write as if the disk were full; not every platform
    // has it.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    write_file(dir / "rom.bin", text(random_bytes(100000, 3)));
    std::filesystem::create_symlink("/dev/full", dir / "CART.ZMK");
    kav_test::RunResult run = cartpack(dir, {"0", "rom.bin"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("error: unable to create CART.ZMK\n"), std::string::npos) << run.out;
    // symlink_status looks at the link itself instead of following it, so the name must be gone
    // from the directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "CART.ZMK")));
}

} // namespace
