// The serial link against a simulated cartridge on a pseudo-terminal, in process.
#include "serial_link.h"
#include "sim_cartridge.h"

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <termios.h>
#include <unistd.h>

namespace {

// Counts the processor time of the calling thread alone, so the cartridge's player thread, which
// runs alongside the measured send, adds nothing to the figure.
double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

using Replies = std::vector<std::vector<std::string>>;

// One scripted exchange with its expected outcome. The outer list of replies is indexed by
// greeting and the inner one holds the pieces of a single answer, so {{}, {}, {"QRDY"}} stays
// silent twice, answers the third greeting and expects greetings to be 3.
struct GreetingCase {
    const char *name;
    Replies replies;
    bool opens;
    int greetings; // greetings the cartridge heard before the link opened or gave up
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GreetingCase; a failure then shows the case name instead of a byte dump.
void PrintTo(const GreetingCase &c, std::ostream *os) { *os << c.name; }

class GreetingTest : public testing::TestWithParam<GreetingCase> {};

TEST_P(GreetingTest, AnswerIsRecognisedOrNot) {
    const GreetingCase &c = GetParam();
    CartridgeScript script;
    script.greeting_replies = c.replies;
    SimulatedCartridge cart(script);

    const bool opened = quendrix_open_connection({cart.device()});
    if (opened)
        quendrix_close_connection();
    // Joins the player thread before the log is examined, so the counts compared below can no
    // longer change.
    const CartridgeLog log = cart.finish();

    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(log.greetings, c.greetings);
    EXPECT_EQ(quendrix_fd, -1); // closed either way
    // A byte that does not continue a greeting would have ended the cartridge's greeting phase and
    // landed in the upload, so an empty upload shows that no such byte was sent.
    EXPECT_EQ(log.upload, "");
}

// The last reply entry serves later greetings too, so the single entry {{"QRDX"}} gives a wrong
// answer to each of the five attempts expected before the link gives up. The case name becomes
// part of the test name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Link, GreetingTest,
    testing::Values(GreetingCase{"answer_at_once", {{"QRDY"}}, true, 1},
                    GreetingCase{"answer_split_over_polls", {{"Q", "RD", "Y"}}, true, 1},
                    GreetingCase{"junk_before_answer",
                                 {{bytes_of({0x00, 0xff, 'R', 'Y', 0x80, '-'}), "QR", "DY"}},
                                 true,
                                 1},
                    GreetingCase{"two_greetings_ignored", {{}, {}, {"QRDY"}}, true, 3},
                    // The second Q breaks the match and is not taken as a new start.
                    GreetingCase{
                        "doubled_first_byte_spoils_attempt", {{"QQRDY"}, {"QRDY"}}, true, 2},
                    GreetingCase{"wrong_answer_every_time", {{"QRDX"}}, false, 5},
                    GreetingCase{"no_answer_at_all", {{}}, false, 5}),
    [](const testing::TestParamInfo<GreetingCase> &info) { return std::string(info.param.name); });

// The first two paths fail before there is a line to greet on, so the cartridge must hear exactly
// one greeting.
TEST(Link, LaterPathOpensWhenEarlierOnesDoNot) {
    SimulatedCartridge cart(CartridgeScript{});
    ASSERT_TRUE(quendrix_open_connection(
        {"/nonexistent/tty.SLAB_USBtoUART", "/nonexistent/tty.usbserial", cart.device()}));
    quendrix_close_connection();
    EXPECT_EQ(cart.finish().greetings, 1);
}

TEST(Link, NoPathOpens) {
    std::vector<DeviceFailure> failures;
    EXPECT_FALSE(quendrix_open_connection({"/nonexistent/a", "/nonexistent/b"}, &failures));
    EXPECT_EQ(quendrix_fd, -1);
    EXPECT_EQ(failures, (std::vector<DeviceFailure>{{"/nonexistent/a", "missing"},
                                                    {"/nonexistent/b", "missing"}}));
}

// Only the paths tried are named: the first that opens is the one used, whatever happens next.
TEST(Link, FailuresNameEachPathTried) {
    SimulatedCartridge cart(CartridgeScript{});
    std::vector<DeviceFailure> failures;
    ASSERT_TRUE(
        quendrix_open_connection({"/nonexistent/a", cart.device(), "/nonexistent/b"}, &failures));
    quendrix_close_connection();
    cart.finish();
    EXPECT_EQ(failures, (std::vector<DeviceFailure>{{"/nonexistent/a", "missing"}}));

    CartridgeScript no_answer;
    // A single empty entry means silence for every greeting. The device itself does open, so the
    // link settles on it: it is the one failure reported, and the second path is not tried.
    no_answer.greeting_replies = {{}};
    SimulatedCartridge silent(no_answer);
    failures.clear();
    EXPECT_FALSE(quendrix_open_connection({silent.device(), "/nonexistent/b"}, &failures));
    silent.finish();
    EXPECT_EQ(failures,
              (std::vector<DeviceFailure>{{silent.device(), "no answer from the cartridge"}}));
}

TEST(Link, DeviceArgumentReplacesTheUsualNames) {
    EXPECT_EQ(quendrix_device_paths("/dev/ttyS3"), std::vector<std::string>{"/dev/ttyS3"});
    const std::vector<std::string> usual = quendrix_device_paths("");
    // Ends the test here on a shorter list, since the indexing below would read past its end.
    ASSERT_GE(usual.size(), 2u);
    EXPECT_EQ(usual[0], "/dev/tty.SLAB_USBtoUART");
    EXPECT_EQ(usual[1], "/dev/tty.usbserial");
#if defined(__linux__)
    // On Linux the whole list is fixed, order included; elsewhere only the first two names are,
    // and more may follow.
    EXPECT_EQ(usual, (std::vector<std::string>{"/dev/tty.SLAB_USBtoUART", "/dev/tty.usbserial",
                                               "/dev/ttyUSB0", "/dev/ttyACM0"}));
#endif
}

TEST(Link, LineIsRawEightNoneOneAtFullSpeed) {
    SimulatedCartridge cart(CartridgeScript{});
    ASSERT_TRUE(quendrix_open_connection({cart.device()}));
    termios tty{};
    // Terminal settings belong to the device and not to one descriptor, so the keeper's descriptor
    // shows what the link has set through its own.
    ASSERT_EQ(tcgetattr(cart.slave_keeper, &tty), 0);
    quendrix_close_connection();
    cart.finish();

    EXPECT_EQ(cfgetospeed(&tty), static_cast<speed_t>(B921600));
    EXPECT_EQ(cfgetispeed(&tty), static_cast<speed_t>(B921600));
    EXPECT_EQ(tty.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tty.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(tty.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tty.c_iflag & (IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON), 0u);
    EXPECT_EQ(tty.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tty.c_oflag & OPOST, 0u);
    // With canonical mode off, this pair makes a blocking read wait for a first byte and then
    // return once a tenth of a second passes without another, or the caller's buffer is full.
    EXPECT_EQ(tty.c_cc[VMIN], 1);
    EXPECT_EQ(tty.c_cc[VTIME], 1);
}

TEST(Link, UnknownSpeedIsRefused) {
    SimulatedCartridge cart(CartridgeScript{});
    testing::internal::CaptureStdout();
    // The descriptor is a real terminal, so reading its attributes can succeed. What must fail is
    // the speed, which is not one of the B constants, and the message has to name the setting
    // step.
    const int result = quendrix_set_interface_attribs(cart.slave_keeper, 12345);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(printed, "Error from tcsetattr: Invalid argument\n");
}

TEST(Link, NotATerminalFailsAtReadingAttributes) {
    kav_test::TempDir dir;
    // A plain file opens as a device would but has no terminal attributes, so the attempt must end
    // before a greeting is written; the unchanged contents checked last show that it did.
    kav_test::write_file(dir / "plain", "not a terminal");
    testing::internal::CaptureStdout();
    std::vector<DeviceFailure> failures;
    const bool opened = quendrix_open_connection({(dir / "plain").string()}, &failures);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(opened);
    EXPECT_EQ(printed, "Error from tcgetattr: Inappropriate ioctl for device\n");
    EXPECT_EQ(failures, (std::vector<DeviceFailure>{{(dir / "plain").string(), "not a terminal"}}));
    EXPECT_EQ(quendrix_fd, -1);
    EXPECT_EQ(kav_test::read_file(dir / "plain"), "not a terminal");
}

// Bytes after the answer stay waiting; the first of them comes back at once, and silence ends
// in a timeout.
TEST(Link, BytesAfterTheAnswerAreReceivedThenSilenceTimesOut) {
    CartridgeScript script;
    // A greeting repeated because a loaded machine was slow to answer gets no second answer,
    // whose bytes would follow the first.
    script.greeting_replies = {{"QRDYab"}, {}};
    SimulatedCartridge cart(script);
    ASSERT_TRUE(quendrix_open_connection({cart.device()}));
    std::uint8_t first = 0, second = 0, third = 0;
    // The answer and both extra bytes come in one write. The link has to stop taking bytes at the
    // Y, because anything it read beyond that and dropped would be missing here.
    EXPECT_TRUE(quendrix_get_byte(&first));
    EXPECT_TRUE(quendrix_get_byte(&second));
    EXPECT_FALSE(quendrix_get_byte(&third));
    quendrix_close_connection();
    cart.finish();
    EXPECT_EQ(first, 'a');
    EXPECT_EQ(second, 'b');
}

TEST(Link, SentBytesArriveUnchanged) {
    SimulatedCartridge cart(CartridgeScript{});
    ASSERT_TRUE(quendrix_open_connection({cart.device()}));
    // A header for one bank of 300 bytes, then the bank: every byte value, line ends included,
    // must cross the line untranslated.
    std::string upload = bytes_of({'Z', 'M', 'K', 'B', 0, 0, 0, 1, 1, 2, 3, 4, 0x01, 0x2c});
    // The header's last two bytes, 0x01 0x2c, announce 300 bytes. Steps of 7 reach all 256 byte
    // values within 256 bytes, and the values overwritten at 0 to 3 (13, 20, 27, 34) come round
    // again at 256 to 259.
    std::string bank;
    for (int i = 0; i < 300; ++i)
        bank.push_back(static_cast<char>(i * 7 + 13));
    bank[0] = '\r';
    bank[1] = '\n';
    bank[2] = 0x11; // XON/XOFF must not be eaten either
    bank[3] = 0x13;
    upload += bank;
    ASSERT_TRUE(quendrix_send_bytes(reinterpret_cast<const std::uint8_t *>(upload.data()),
                                    static_cast<std::int32_t>(upload.size())));
    // Both start at a value that neither answer uses, so a sync that was never stored cannot pass
    // for a real one.
    std::uint8_t header_sync = 0xff, bank_sync = 0xff;
    EXPECT_TRUE(quendrix_get_byte(&header_sync));
    EXPECT_TRUE(quendrix_get_byte(&bank_sync));
    quendrix_close_connection();
    const CartridgeLog log = cart.finish();
    EXPECT_EQ(header_sync, 0);
    EXPECT_EQ(bank_sync, 1);
    EXPECT_EQ(log.upload, upload);
    EXPECT_EQ(log.banks_complete, 1);
}

TEST(Link, SendGivesUpWhenTheDeviceStopsAccepting) {
    CartridgeScript script;
    script.stop_reading_after_header = true;
    SimulatedCartridge cart(script);
    ASSERT_TRUE(quendrix_open_connection({cart.device()}));
    // A bank count of zero makes the header complete at 8 bytes (8 + 6 * 0), so the cartridge
    // answers it without waiting for bank records.
    const std::string header = bytes_of({'Z', 'M', 'K', 'B', 0, 0, 0, 0});
    ASSERT_TRUE(quendrix_send_bytes(reinterpret_cast<const std::uint8_t *>(header.data()),
                                    static_cast<std::int32_t>(header.size())));
    std::uint8_t sync = 0xff;
    // Once this answer has come, the player does not read again until finish, so the flood meets a
    // line that nobody empties.
    ASSERT_TRUE(quendrix_get_byte(&sync));
    EXPECT_EQ(sync, 0);

    // Far more than the pseudo-terminal buffers.
    const std::vector<std::uint8_t> flood(1 << 20, 0x55);
    testing::internal::CaptureStdout();
    const auto started = std::chrono::steady_clock::now();
    const double cpu_before = thread_cpu_seconds();
    const bool sent = quendrix_send_bytes(flood.data(), static_cast<std::int32_t>(flood.size()));
    const double cpu_used = thread_cpu_seconds() - cpu_before;
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string printed = testing::internal::GetCapturedStdout();
    quendrix_close_connection();
    cart.finish();
    EXPECT_FALSE(sent);
    EXPECT_EQ(printed, "ERROR: cartridge stopped accepting data\n");
    // The two seconds are spent waiting for the line, not retrying: a spinning sender uses
    // about as much processor time as it waits.
    EXPECT_GE(waited, 1.9);
    // The limit is about a tenth of the expected wait, which leaves room for a slow machine yet
    // stays far below what a spinning sender would use.
    EXPECT_LT(cpu_used, 0.2) << "waited " << waited << " s";
}

// A line whose output is held (as by a cartridge that never drains it) cannot even take the
// greeting: the stall ends the open.
TEST(Link, StalledLineFailsTheOpen) {
    SimulatedCartridge cart(CartridgeScript{});
    // Suspending output acts on the terminal, so a hold placed through the keeper's descriptor
    // also stops what the link writes through its own.
    ASSERT_EQ(tcflow(cart.slave_keeper, TCOOFF), 0);
    testing::internal::CaptureStdout();
    const bool opened = quendrix_open_connection({cart.device()});
    const std::string printed = testing::internal::GetCapturedStdout();
    // Output resumes before finish, so a greeting that had got onto the line would still reach the
    // player and be counted.
    tcflow(cart.slave_keeper, TCOON);
    const CartridgeLog log = cart.finish();
    EXPECT_FALSE(opened);
    EXPECT_EQ(quendrix_fd, -1);
    EXPECT_EQ(printed, "ERROR: cartridge stopped accepting data\n");
    EXPECT_EQ(log.greetings, 0);
}

} // namespace
