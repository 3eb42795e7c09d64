/*
 * Packs images with cartpack in a temporary directory, runs cartcheck on the CART.ZMK left there
 * and compares exit status, messages and the decoded rom.out. The two programs meet only through
 * files in that directory, so cartpack has to run first. One test follows intact cartridges
 * through the round trip; the other feeds in damaged, cut or foreign files and unusable paths.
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

// The arguments are relative names and cartpack writes to the fixed name CART.ZMK, so both depend
// on dir being the working directory.
kav_test::RunResult run_in(const TempDir &dir, const char *program,
                           const std::vector<std::string> &args) {
    kav_test::RunOptions options;
    options.cwd = dir.path;
    options.stdin_closed = true;
    return run_program(program, args, options);
}

// The seed changes with the index, so a piece banked in the wrong place shows up as different
// text.
std::string piece(std::size_t index) { return text(text_like(0x4000, 200 + std::uint32_t(index))); }

// 64 KB halves of an image: piece i is the 16 KB at i * 0x4000.
std::string pieces(std::size_t count) {
    std::string image;
    for (std::size_t i = 0; i < count; ++i)
        image += piece(i);
    return image;
}

// cartpack's output checks out, and the decoded image is the image as cartpack banked it.
TEST(Cartcheck, RoundTripThroughCartpack) {
    const std::string p = pieces(16);
    struct Case {
        std::string what;
        std::string type;
        std::string image;
        std::string rom; // what the banks decode to
    };
    // As literals these 32600 bytes need 255 count bytes, 32855 in all, which is more than the
    // bank's 32768. The raw bank decodes at full length, with 168 zeros after the data.
    const std::string short_raw = text(without_repeats(32600));
    // Types 8 and 10 keep the first 48 KB of each 64 KB: the 32 KB parts come first, then the 16
    // KB parts, two to a bank. Type 8 gives 0x18000 bytes in 3 banks. Type 10 gives 0x30000 bytes
    // in 6, pairing the 16 KB parts of halves 0 and 2 before those of 1 and 3.
    const Case cases[] = {
        {"one byte", "0", "A", "A"},
        {"mixed 100,000 bytes", "3", text(mixed_image(100000, 9)), text(mixed_image(100000, 9))},
        {"zeros", "0", std::string(262144, '\0'), std::string(262144, '\0')},
        {"raw bank then a short raw bank", "0", text(without_repeats(32768)) + short_raw,
         text(without_repeats(32768)) + short_raw + std::string(32768 - 32600, '\0')},
        {"type 8", "8", p.substr(0, 0x20000),
         p.substr(0x00000, 0x8000) + p.substr(0x10000, 0x8000) + p.substr(0x08000, 0x4000) +
             p.substr(0x18000, 0x4000)},
        {"type 10", "10", p,
         p.substr(0x00000, 0x8000) + p.substr(0x10000, 0x8000) + p.substr(0x20000, 0x8000) +
             p.substr(0x30000, 0x8000) + p.substr(0x08000, 0x4000) + p.substr(0x28000, 0x4000) +
             p.substr(0x18000, 0x4000) + p.substr(0x38000, 0x4000)},
    };
    for (const Case &c : cases) {
        TempDir dir;
        write_file(dir / "rom.bin", c.image);
        // Ends the whole test on failure, because the checks below need the CART.ZMK made here.
        ASSERT_EQ(run_in(dir, KAV_PROG_CARTPACK, {c.type, "rom.bin"}).status, 0) << c.what;
        kav_test::RunResult check = run_in(dir, KAV_PROG_CARTCHECK, {"CART.ZMK", "rom.out"});
        EXPECT_EQ(check.status, 0) << c.what << "\n" << check.out;
        EXPECT_EQ(check.err, "");
        // The bank count rounds up: 100,000 bytes give 132767 / 32768, so 4 banks.
        EXPECT_NE(check.out.find("// romsize: " + std::to_string(c.rom.size()) + ", banks " +
                                 std::to_string((c.rom.size() + 32767) / 32768) + ", zmk-size " +
                                 std::to_string(read_file(dir / "CART.ZMK").size()) + ": ok\n"),
                  std::string::npos)
            << c.what << "\n"
            << check.out;
        // EXPECT_TRUE keeps a mismatch from printing two images of up to 256 KB.
        EXPECT_TRUE(read_file(dir / "rom.out") == c.rom) << c.what;
    }
}

TEST(Cartcheck, FaultsUsageAndFiles) {
    TempDir dir;
    write_file(dir / "rom.bin", text(mixed_image(50000, 2)));
    ASSERT_EQ(run_in(dir, KAV_PROG_CARTPACK, {"0", "rom.bin"}).status, 0);
    std::string zmk = read_file(dir / "CART.ZMK");
    std::string damaged = zmk;
    // XOR with a nonzero value is sure to change the byte. The file keeps its length, so the fault
    // shows as a CRC mismatch and not as a cut file.
    damaged[damaged.size() - 10] ^= 0x55;
    write_file(dir / "damaged.zmk", damaged);
    write_file(dir / "cut.zmk", zmk.substr(0, zmk.size() - 1));
    write_file(dir / "garbage.zmk", text(random_bytes(1 << 20, 5)));
    write_file(dir / "long.zmk", zmk + text(random_bytes(1 << 20, 6)));

    struct Case {
        std::string what;
        std::vector<std::string> args;
        int status;
        std::string out_has;
    };
    // Status 1 stands for wrong usage, 2 for a file that cannot be opened or written, 3 for faults
    // in the image.
    const Case cases[] = {
        {"no arguments", {}, 1, "usage: cartcheck CART.ZMK [rom-out]\n"},
        {"missing image", {"none.zmk"}, 2, "// ERROR: unable to open none.zmk\n"},
        {"directory as image", {"."}, 2, "// ERROR: unable to open .\n"},
        {"damaged bank",
         {"damaged.zmk", "rom.out"},
         3,
         "// ERROR: faults found, rom.out not written\n"},
        {"damaged bank crc", {"damaged.zmk"}, 3, ": ERROR: crc mismatch"},
        {"cut file", {"cut.zmk"}, 3, "ERROR: truncated, "},
        {"megabyte of garbage", {"garbage.zmk"}, 3, "// ERROR: bad magic, not a cartridge image\n"},
        {"megabyte after the image", {"long.zmk"}, 3, "bytes after the last bank\n"},
        {"rom-out cannot be written", {"CART.ZMK", "."}, 2, "// ERROR: unable to write .\n"},
    };
    for (const Case &c : cases) {
        kav_test::RunResult run = run_in(dir, KAV_PROG_CARTCHECK, c.args);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(c.out_has), std::string::npos) << c.what << "\n" << run.out;
    }
    // Only the damaged image was run with rom.out as its output, so a faulty image must leave no
    // file behind.
    EXPECT_FALSE(kav_test::file_exists(dir / "rom.out"));
}

} // namespace
