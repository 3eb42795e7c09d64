// cartsend run as a user would, against a simulated cartridge on a pseudo-terminal. The bytes the
// cartridge receives are compared with the CART.ZMK that cartpack writes for the same image.
#include "serial_link.h"
#include "sim_cartridge.h"

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <unistd.h>

namespace {

using kav_test::RunResult;
using kav_test::TempDir;

// Both programs run as separate processes, so the tests see just what a user or script sees:
// output, exit status and files.
const std::string cartsend = KAV_PROG_CARTSEND;
const std::string cartpack = KAV_PROG_CARTPACK;

// Images built from a fixed seed so that every run sends the same bytes.
std::string random_bytes(std::size_t size, std::uint32_t seed) {
    // An odd multiplier and an odd increment modulo 2^32 make the lowest state bit merely
    // alternate, so each byte is taken from the top eight bits, which vary far more. Unsigned
    // overflow is the intended reduction. A size of 0 gives an empty string.
    std::string bytes(size, '\0');
    std::uint32_t state = seed;
    for (char &b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Code-like and text-like stretches with zero runs and some noise: banks that compress.
std::string mixed_bytes(std::size_t size) {
    // One round of the four block kinds adds 1640 + 700 + 900 + 600 = 3840 bytes. An image under
    // 1640 bytes, such as the 1000-byte one below, is therefore text alone.
    const std::string text = "LDA #$20\tSTA <$40\tJSR PRINT\tBNE LOOP\tRTS\n";
    std::string bytes;
    std::uint32_t block = 0;
    while (bytes.size() < size) {
        // The counter is already incremented when the noise block uses it as a seed, so the seeds
        // run 3, 7, 11 and so on, and the noise differs from round to round.
        switch (block++ % 4) {
        case 0:
            for (int i = 0; i < 40; ++i)
                bytes += text;
            break;
        case 1: bytes.append(700, '\0'); break;
        case 2: bytes += random_bytes(900, block); break;
        default:
            for (int i = 0; i < 600; ++i)
                bytes.push_back(static_cast<char>(0x86 + (i % 5) * 0x10));
        }
    }
    // The last block usually overshoots and is cut here. A shorter image is thus a prefix of a
    // longer one, and calls with equal sizes return equal bytes, which lets the tests build the
    // same image twice.
    bytes.resize(size);
    return bytes;
}

// What cartpack makes of an image: the bytes of CART.ZMK and the text it printed. Both serve as
// the expected values for cartsend.
struct Packed {
    std::string zmk;
    std::string out;
};

// Runs in a directory of its own, because cartpack writes CART.ZMK to the current directory. A
// failed run is reported with EXPECT rather than ASSERT, since ASSERT cannot be used in a function
// that returns a value.
Packed pack(const std::string &type, const std::string &image) {
    TempDir dir;
    kav_test::write_file(dir / "rom.bin", image);
    kav_test::RunOptions options;
    options.cwd = dir.path;
    const RunResult run = kav_test::run_program(cartpack, {type, "rom.bin"}, options);
    EXPECT_EQ(run.status, 0) << run.out;
    return {kav_test::read_file(dir / "CART.ZMK"), run.out};
}

// Reads `count` bytes, highest first: 0x80 0x00 gives 0x8000, or 32768. The cast to unsigned char
// keeps a byte such as 0x80 from being sign-extended into the higher bits. With a 32-bit unsigned,
// `count` must not exceed 4, and reading past the end throws.
unsigned big_endian(const std::string &bytes, std::size_t at, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

// Takes the sizes from the header: the bank count is the two bytes at offset 6, then come 6-byte
// entries from offset 8 whose last two bytes are the stored size. The first size is at offset 12,
// the second at 18.
std::vector<unsigned> stored_sizes(const std::string &zmk) {
    std::vector<unsigned> sizes;
    const unsigned banks = big_endian(zmk, 6, 2);
    for (unsigned k = 0; k < banks; ++k)
        sizes.push_back(big_endian(zmk, 8 + 6 * k + 4, 2));
    return sizes;
}

// Eight fixed bytes plus six per bank, so three banks have a 26-byte header.
std::size_t header_size(const std::string &zmk) { return 8 + 6 * stored_sizes(zmk).size(); }

// The zmk bytes up to the end of the first `banks` banks.
std::string zmk_through_bank(const std::string &zmk, std::size_t banks) {
    // Relies on the banks following the header without gaps, in the order of their entries. With
    // `banks` 0 the result is the header alone; more banks than the header lists makes at() throw.
    std::size_t end = header_size(zmk);
    const std::vector<unsigned> sizes = stored_sizes(zmk);
    for (std::size_t k = 0; k < banks; ++k)
        end += sizes.at(k);
    return zmk.substr(0, end);
}

// `number` counts from 1, as the progress lines do, while the sync errors count from 0: after
// "sending bank 1" a refusal reads "wrong bank 0 sync".
std::string sending_line(std::size_t number, unsigned size) {
    return "sending bank " + std::to_string(number) + ", size " + std::to_string(size) + "\n";
}

std::string sending_lines(const std::string &zmk, std::size_t banks) {
    std::string lines;
    const std::vector<unsigned> sizes = stored_sizes(zmk);
    for (std::size_t k = 0; k < banks; ++k)
        lines += sending_line(k + 1, sizes.at(k));
    return lines;
}

// One cartsend run seen from both ends: what the program returned and printed, and what the
// simulated cartridge received. `wrote_zmk` tells whether a CART.ZMK was left behind, which an
// upload must not do.
struct Upload {
    std::string device;
    RunResult run;
    CartridgeLog log;
    bool wrote_zmk = false;
};

// The cartridge has to exist before the program starts, because its device path is an argument.
// Its log is collected after the program has ended, and the check for CART.ZMK comes while the
// directory still exists.
Upload send_to(const CartridgeScript &script, const std::string &type, const std::string &image) {
    TempDir dir;
    kav_test::write_file(dir / "rom.bin", image);
    SimulatedCartridge cart(script);
    kav_test::RunOptions options;
    options.cwd = dir.path;
    // Well above the program's own waits, about 1.5 s for a sync byte and 2 s for a stalled line,
    // so that hitting this limit means cartsend hangs.
    options.timeout_seconds = 30;
    Upload upload;
    upload.device = cart.device();
    upload.run = kav_test::run_program(cartsend, {type, "rom.bin", cart.device()}, options);
    upload.log = cart.finish();
    upload.wrote_zmk = kav_test::file_exists(dir / "CART.ZMK");
    return upload;
}

// The outer list has one entry per greeting and the inner list holds the pieces of that reply. An
// empty inner list leaves the greeting unanswered.
CartridgeScript answering(std::vector<std::vector<std::string>> greeting_replies) {
    CartridgeScript script;
    script.greeting_replies = std::move(greeting_replies);
    return script;
}

// ---------------------------------------------------------------------------------------------
// Whole uploads: the cartridge receives exactly CART.ZMK and cartsend prints cartpack's lines,
// then one progress line per bank.

struct UploadCase {
    const char *name;
    std::string type;
    std::string image;
    CartridgeScript script;
    // Greetings the cartridge should have seen by the time it answers.
    int greetings;
};

// Test names say enough; the raw bytes of a case would only clutter them.
void PrintTo(const UploadCase &c, std::ostream *os) { *os << c.name; }

class WholeUpload : public testing::TestWithParam<UploadCase> {};

// cartpack and cartsend run in separate directories, so the CART.ZMK used for comparison cannot be
// mistaken for one written by cartsend.
TEST_P(WholeUpload, CartridgeReceivesTheImageFile) {
    const UploadCase &c = GetParam();
    const Packed packed = pack(c.type, c.image);
    const Upload upload = send_to(c.script, c.type, c.image);
    const std::size_t banks = stored_sizes(packed.zmk).size();

    EXPECT_FALSE(upload.run.timed_out);
    EXPECT_EQ(upload.run.status, 0);
    EXPECT_EQ(upload.run.out, packed.out + sending_lines(packed.zmk, banks));
    EXPECT_EQ(upload.run.err, "");
    EXPECT_EQ(upload.log.greetings, c.greetings);
    // Compared inside EXPECT_TRUE so that a mismatch reports the two sizes instead of dumping many
    // kilobytes of binary data.
    EXPECT_TRUE(upload.log.upload == packed.zmk)
        << "received " << upload.log.upload.size() << " bytes, CART.ZMK has " << packed.zmk.size();
    EXPECT_EQ(upload.log.banks_complete, static_cast<int>(banks));
    EXPECT_FALSE(upload.wrote_zmk);
}

// A full bank of noise, which is stored raw, followed by a short second bank of compressible data,
// so one upload has to handle both kinds.
std::string raw_then_text() { return random_bytes(32768, 7) + mixed_bytes(5000); }

// 65546 is 65536 + 10. In the split answer the stray D matches nothing, and the four answer bytes
// are then recognised across three pieces, because the match count survives from one poll to the
// next. In the last case two greetings time out after about 100 ms and the third, still within the
// limit of five, is answered.
INSTANTIATE_TEST_SUITE_P(
    Cartsend, WholeUpload,
    testing::Values(UploadCase{"small_image", "3", mixed_bytes(1000), CartridgeScript{}, 1},
                    UploadCase{"several_banks", "0", mixed_bytes(100000), CartridgeScript{}, 1},
                    UploadCase{"raw_bank", "0", raw_then_text(), CartridgeScript{}, 1},
                    UploadCase{"type_8_rearranged", "8", mixed_bytes(131072), CartridgeScript{}, 1},
                    UploadCase{"type_65546_is_type_10", "65546", mixed_bytes(262144),
                               CartridgeScript{}, 1},
                    UploadCase{"answer_split_after_junk", "0", mixed_bytes(70000),
                               answering({{bytes_of({'x', 0x00, 0xff, 'D'}), "QR", "D", "Y"}}), 1},
                    UploadCase{"greetings_ignored_before_answer", "0", mixed_bytes(70000),
                               answering({{}, {}, {"QRDY"}}), 3}),
    [](const testing::TestParamInfo<UploadCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A cartridge that breaks off: the right message, a non-zero status, and nothing sent past the
// failure.

struct FailureCase {
    const char *name;
    CartridgeScript script;
    // Can exceed the number of banks confirmed: a bank is announced before its bytes go out and
    // before its sync byte is awaited.
    std::size_t banks_announced; // "sending bank" lines before the failure
    std::size_t banks_sent;      // banks whose bytes all went out
    std::string message;         // printed after the progress lines
};

// std::nullopt means the cartridge stays silent after the header; otherwise the given bytes
// replace its normal answer.
CartridgeScript header_reply(std::optional<std::string> reply) {
    CartridgeScript script;
    script.header_reply = std::move(reply);
    return script;
}

// `bank` counts from 1, so bank_reply(1, ...) leads to an error about bank 0. std::nullopt again
// means silence.
CartridgeScript bank_reply(int bank, std::optional<std::string> reply) {
    CartridgeScript script;
    script.bank_replies[bank] = std::move(reply);
    return script;
}

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

class BrokenUpload : public testing::TestWithParam<FailureCase> {};

// Three full banks that do not compress, so each is sent as its 32,768 raw bytes.
const std::string three_raw_banks = random_bytes(3 * 32768, 99);

TEST_P(BrokenUpload, StopsWithTheMessageAndAFailureStatus) {
    const FailureCase &c = GetParam();
    // Static because the cases share one image: cartpack runs once for them all, on the first
    // case.
    static const Packed packed = pack("0", three_raw_banks);
    const Upload upload = send_to(c.script, "0", three_raw_banks);

    EXPECT_FALSE(upload.run.timed_out);
    // Status 4 means the upload broke off after the link was up; a link that never came up gives
    // 3.
    EXPECT_EQ(upload.run.status, 4);
    EXPECT_EQ(upload.run.out,
              packed.out + sending_lines(packed.zmk, c.banks_announced) + c.message);
    EXPECT_EQ(upload.log.greetings, 1);
    // Checks that sending stops at the refusal: when the second bank is refused, no byte of the
    // third may arrive.
    EXPECT_TRUE(upload.log.upload == zmk_through_bank(packed.zmk, c.banks_sent))
        << "received " << upload.log.upload.size() << " bytes";
    EXPECT_FALSE(upload.wrote_zmk);
}

// The header is confirmed by 0 and a bank by its number counted from 1, which is why 0 is a wrong
// answer to the second bank. Silence after the last bank fails too, although its bytes have all
// gone out: an upload is complete when the final sync byte has arrived.
INSTANTIATE_TEST_SUITE_P(
    Cartsend, BrokenUpload,
    testing::Values(
        FailureCase{"header_answered_with_3", header_reply(bytes_of({3})), 0, 0,
                    "ERROR: wrong header sync (3 != 0)\n"},
        FailureCase{"silence_after_header", header_reply(std::nullopt), 0, 0,
                    "ERROR: no header sync\n"},
        // The refusing byte and everything after it until silence: text as it is, zero bytes
        // dropped, high bytes as numbers.
        FailureCase{
            "first_bank_answered_with_2_and_text",
            bank_reply(1, bytes_of({2}) + "flash fault\r\n" + bytes_of({0, 0x80, 0xfe}) + "end"), 1,
            1,
            "ERROR: wrong bank 0 sync (1 != 2)\n" + bytes_of({2}) + "flash fault\r\n0x80 0xfe end"},
        FailureCase{"second_bank_answered_with_0", bank_reply(2, bytes_of({0})), 2, 2,
                    "ERROR: wrong bank 1 sync (2 != 0)\n"},
        FailureCase{"silence_after_last_bank", bank_reply(3, std::nullopt), 3, 3,
                    "ERROR: no bank 2 sync\n"}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

// Covers the write side: the header is confirmed, then the line fills up and cartsend gives up
// once no byte has been accepted for 2 s. The stall message must be the last line, with no sync
// error after it.
TEST(Cartsend, CartridgeThatStopsReadingEndsTheUpload) {
    CartridgeScript script;
    script.stop_reading_after_header = true;
    const Packed packed = pack("0", three_raw_banks);
    const Upload upload = send_to(script, "0", three_raw_banks);

    EXPECT_FALSE(upload.run.timed_out);
    EXPECT_EQ(upload.run.status, 4);
    EXPECT_EQ(upload.run.out,
              packed.out + sending_line(1, 32768) + "ERROR: cartridge stopped accepting data\n");
    // Part of the first bank went out before the line filled up.
    const std::string header_and_bank = zmk_through_bank(packed.zmk, 1);
    // With three raw banks the bounds are 26 and 26 + 32768 = 32794 bytes. The upper one holds
    // because the pseudo-terminal buffers less than a bank.
    EXPECT_GT(upload.log.upload.size(), header_size(packed.zmk));
    EXPECT_LT(upload.log.upload.size(), header_and_bank.size());
    // The bytes that did arrive must be an unbroken beginning of the expected stream.
    EXPECT_TRUE(header_and_bank.compare(0, upload.log.upload.size(), upload.log.upload) == 0);
}

// A cartridge that refuses a bank and then never falls silent: what it sends is shown up to a
// bound (4 KB, or 2 s after the refusal), then the upload ends as a broken one.
struct EndlessCase {
    const char *name;
    std::string text;
    // Pause between the cartridge's writes; 0 streams without a break.
    int pause_ms;
    bool cut_by_size; // 4 KB arrive well within 2 s
};

void PrintTo(const EndlessCase &c, std::ostream *os) { *os << c.name; }

class EndlessCartridge : public testing::TestWithParam<EndlessCase> {};

// The wait for silence starts anew with every byte received, so a steady trickle would keep the
// program reading forever without a separate bound on size and time.
TEST_P(EndlessCartridge, ReadingAfterAWrongSyncIsBounded) {
    const EndlessCase &c = GetParam();
    CartridgeScript script = bank_reply(1, bytes_of({2}));
    script.endless_after_bank = 1;
    script.endless_text = c.text;
    script.endless_pause_ms = c.pause_ms;
    // Packed before the clock starts, so that cartpack's run does not count towards the time limit
    // below.
    static const Packed packed = pack("0", three_raw_banks);
    const auto started = std::chrono::steady_clock::now();
    const Upload upload = send_to(script, "0", three_raw_banks);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_FALSE(upload.run.timed_out);
    EXPECT_EQ(upload.run.status, 4);
    EXPECT_LT(seconds, 10.0);
    const std::string before =
        packed.out + sending_line(1, 32768) + "ERROR: wrong bank 0 sync (1 != 2)\n" + bytes_of({2});
    // ASSERT, because substr() below throws if the output is shorter than the expected beginning.
    ASSERT_EQ(upload.run.out.compare(0, before.size(), before), 0) << upload.run.out;
    // Then the endless text as it came, and one line that says it was cut.
    const std::string rest = upload.run.out.substr(before.size());
    // Searched from the end, so that everything before the note is taken as the cartridge's text.
    // If the note is missing, the ASSERT ends the test before substr() is called with npos.
    const std::size_t note = rest.rfind("\nERROR: cartridge keeps sending, stopped after ");
    ASSERT_NE(note, std::string::npos) << rest;
    const std::string shown = rest.substr(0, note);
    // A prefix is enough, since the cartridge may have sent more than cartsend read before
    // stopping. The texts hold no zero or high bytes, so they are printed unchanged and can be
    // compared directly.
    EXPECT_EQ(upload.log.endless.compare(0, shown.size(), shown), 0);
    // The refusing byte counts as the first of the bytes received.
    EXPECT_EQ(rest.substr(note), "\nERROR: cartridge keeps sending, stopped after " +
                                     std::to_string(shown.size() + 1) + " bytes\n");
    // The bound includes the refusing byte, so 4095 bytes of text follow it. The trickling
    // cartridge reaches the time bound first, with roughly 20 bytes at one per 100 ms.
    if (c.cut_by_size)
        EXPECT_EQ(shown.size() + 1, 4096u);
    else
        EXPECT_LT(shown.size() + 1, 4096u);
    EXPECT_TRUE(upload.log.upload == zmk_through_bank(packed.zmk, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cartsend, EndlessCartridge,
    testing::Values(EndlessCase{"streams_without_pause", "flash fault at 0x8000\r\n", 0, true},
                    EndlessCase{"trickles_a_byte_now_and_then", ".", 100, false}),
    [](const testing::TestParamInfo<EndlessCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// No link: nothing is uploaded and the status says so, with a line for each device tried.

TEST(Cartsend, CartridgeThatNeverAnswers) {
    // The preparation is printed before the link is tried, so cartpack's lines are expected even
    // though nothing can be sent.
    const Packed packed = pack("0", mixed_bytes(5000));
    const Upload upload = send_to(answering({{}}), "0", mixed_bytes(5000));
    EXPECT_EQ(upload.run.status, 3);
    EXPECT_EQ(upload.run.out, packed.out + "ERROR: unable to open quendrix connection..\n" + "  " +
                                  upload.device + ": no answer from the cartridge\n");
    // All QUENDRIX_GREETING_ATTEMPTS greetings are used up before the link is given up.
    EXPECT_EQ(upload.log.greetings, 5);
    EXPECT_EQ(upload.log.upload, "");
}

struct DeviceCase {
    const char *name;
    std::string device; // relative names are made in the run's directory
    std::string message;
};

void PrintTo(const DeviceCase &c, std::ostream *os) { *os << c.name; }

class UnusableDevice : public testing::TestWithParam<DeviceCase> {};

// Calls the program directly instead of through send_to(), since the device here is a path with no
// cartridge behind it.
TEST_P(UnusableDevice, LinkCannotBeOpened) {
    const DeviceCase &c = GetParam();
    TempDir dir;
    kav_test::write_file(dir / "rom.bin", mixed_bytes(5000));
    kav_test::write_file(dir / "plain.txt", "not a terminal");
    kav_test::RunOptions options;
    options.cwd = dir.path;
    const RunResult run = kav_test::run_program(cartsend, {"0", "rom.bin", c.device}, options);
    const Packed packed = pack("0", mixed_bytes(5000));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, packed.out + c.message);
    // The plain file does open for reading and writing. It stays unchanged because the terminal
    // setup fails before the first greeting is written.
    EXPECT_EQ(kav_test::read_file(dir / "plain.txt"), "not a terminal");
    EXPECT_FALSE(kav_test::file_exists(dir / "CART.ZMK"));
}

// A missing path and a directory already fail in open(), so they give one line under the error.
// The plain file gets as far as tcgetattr, whose own message is printed first. The directory has
// no fixed reason text and shows the system's wording.
INSTANTIATE_TEST_SUITE_P(
    Cartsend, UnusableDevice,
    testing::Values(DeviceCase{"path_does_not_exist", "/nonexistent/ttyUSB9",
                               "ERROR: unable to open quendrix connection..\n"
                               "  /nonexistent/ttyUSB9: missing\n"},
                    DeviceCase{"not_a_terminal", "plain.txt",
                               "Error from tcgetattr: Inappropriate ioctl for device\n"
                               "ERROR: unable to open quendrix connection..\n"
                               "  plain.txt: not a terminal\n"},
                    DeviceCase{"a_directory", ".",
                               "ERROR: unable to open quendrix connection..\n"
                               "  .: cannot open: Is a directory\n"}),
    [](const testing::TestParamInfo<DeviceCase> &info) { return std::string(info.param.name); });

// Skips if one of the names exists, because cartsend could then open a real adapter and greet
// whatever is attached. The four names are checked on every platform, though the last two are
// tried on Linux alone.
TEST(Cartsend, WithoutDeviceArgumentTriesTheUsualNames) {
    for (const char *path :
         {"/dev/tty.SLAB_USBtoUART", "/dev/tty.usbserial", "/dev/ttyUSB0", "/dev/ttyACM0"}) {
        if (access(path, F_OK) == 0)
            GTEST_SKIP() << path << " exists on this machine";
    }
    TempDir dir;
    kav_test::write_file(dir / "rom.bin", "x");
    kav_test::RunOptions options;
    options.cwd = dir.path;
    const RunResult run = kav_test::run_program(cartsend, {"0", "rom.bin"}, options);
    EXPECT_EQ(run.status, 3);
    std::string tried;
    // The expected list comes from the function cartsend itself uses, which gives four lines on
    // Linux and two elsewhere, in the order tried.
    for (const std::string &path : quendrix_device_paths(""))
        tried += "  " + path + ": missing\n";
    EXPECT_EQ(run.out,
              pack("0", "x").out + "ERROR: unable to open quendrix connection..\n" + tried);
}

// The file is not a terminal either, but open() is refused first, so the permission is what gets
// reported. Root bypasses file permissions and would get past that point, hence the skip.
TEST(Cartsend, DeviceWithoutPermissionIsNamed) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    TempDir dir;
    kav_test::write_file(dir / "rom.bin", "x");
    kav_test::write_file(dir / "locked", "");
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::none);
    kav_test::RunOptions options;
    options.cwd = dir.path;
    const RunResult run = kav_test::run_program(cartsend, {"0", "rom.bin", "locked"}, options);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, pack("0", "x").out + "ERROR: unable to open quendrix connection..\n"
                                            "  locked: permission denied\n");
}

// ---------------------------------------------------------------------------------------------
// Refusals of the preparation come before the link is opened.

struct RefusalCase {
    const char *name;
    std::vector<std::string> args; // "rom.bin" is the image below
    std::string image;
    int status;
    std::string out;
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class Refusal : public testing::TestWithParam<RefusalCase> {};

// A working cartridge is present on purpose: zero greetings then show that cartsend refused before
// opening the link, not that there was nobody to talk to.
TEST_P(Refusal, NothingIsSent) {
    const RefusalCase &c = GetParam();
    TempDir dir;
    kav_test::write_file(dir / "rom.bin", c.image);
    SimulatedCartridge cart(CartridgeScript{});
    std::vector<std::string> args = c.args;
    if (args.size() == 2) // with fewer arguments a device would be taken for the image
        args.push_back(cart.device());
    kav_test::RunOptions options;
    options.cwd = dir.path;
    const RunResult run = kav_test::run_program(cartsend, args, options);
    const CartridgeLog log = cart.finish();
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(log.greetings, 0);
    EXPECT_EQ(log.upload, "");
}

// Sizes are tested at both edges: 0 bytes and 262145, one more than the maximum. The oversized
// image uses type 10, which has a size rule of its own, so the case also fixes that the general
// limit is reported first. For a missing image, rom.bin is still created but never named in the
// arguments.
INSTANTIATE_TEST_SUITE_P(
    Cartsend, Refusal,
    testing::Values(
        RefusalCase{"no_arguments", {}, "", 1, "filename and type not supplied..\n"},
        RefusalCase{"type_only", {"0"}, "", 1, "filename and type not supplied..\n"},
        // Short form: cartsend names neither the size nor the file.
        RefusalCase{"type_10_wrong_size",
                    {"10", "rom.bin"},
                    mixed_bytes(100000),
                    255,
                    "error: 4x48kb format, unexpected romsize\n"},
        RefusalCase{"type_8_wrong_size",
                    {"8", "rom.bin"},
                    mixed_bytes(100000),
                    255,
                    "error: 3x48kb, unexpected romsize\n"},
        RefusalCase{
            "image_missing", {"0", "missing.bin"}, "", 2, "// ERROR: unable to open file..\n"},
        // The cartridge would get no bank, or only the first 256 KB.
        RefusalCase{"empty_image",
                    {"0", "rom.bin"},
                    "",
                    255,
                    "error: rom image rom.bin is empty (0 bytes)\n"},
        RefusalCase{"image_over_256k",
                    {"10", "rom.bin"},
                    mixed_bytes(262145),
                    255,
                    "error: rom image rom.bin is 262145 bytes, more than 262144\n"}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

} // namespace
