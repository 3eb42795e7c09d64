/*
 * Plays the cartridge's end of the serial line on the master side of a pseudo-terminal. The
 * constructor opens the pair and starts a thread that runs a Player, which strips and answers
 * greetings, then treats the first byte that fits no greeting and all that follows as the upload.
 * Bank sizes taken from the header tell it where each answer is due, and the script decides what
 * that answer is. The player writes the shared log without a lock, so the log may be read only
 * after finish() has joined the thread.
 */
#include "sim_cartridge.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

const std::string greeting = "QUENDRIX UPLOAD V1";

// No test runs this long; the player gives up rather than outlive a broken test.
constexpr auto player_limit = std::chrono::seconds(60);

void sleep_ms(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Loops because a write may take only part of the bytes, and retries one interrupted by a signal.
// Other failures drop the rest without a report, so a test sees them only as a missing answer.
void send_to_uploader(int master, const std::string &bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = write(master, bytes.data() + sent, bytes.size() - sent);
        if (n > 0)
            sent += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            return; // the uploader's side is gone
    }
}

// The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher
// bits. Bytes 0x01 0x2c give 1, then 1 << 8 | 0x2c = 300. The caller must have checked that the
// bytes are there.
unsigned big_endian(const std::string &bytes, std::size_t at, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Parses the incoming stream as a cartridge would: greetings first, then the header, then each
// bank by the size the header gives it, answering at each boundary.
struct Player {
    explicit Player(SimulatedCartridge &cartridge) : cart(cartridge) {}

    SimulatedCartridge &cart;
    bool greeting_phase = true;
    std::string pending_greeting;
    std::vector<unsigned> bank_sizes;
    std::size_t next_boundary = 0; // upload size at which the next bank is complete
    bool header_answered = false;
    bool endless = false; // sending endless_text from now on
    std::chrono::steady_clock::time_point next_endless_copy;

    void reply(const std::optional<std::string> &bytes) {
        if (bytes)
            send_to_uploader(cart.master, *bytes);
    }

    void answer_greeting() {
        const auto &replies = cart.script.greeting_replies;
        if (replies.empty())
            return;
        // The count still excludes the greeting being answered, because take_greetings raises it
        // afterwards, so it serves as a zero-based index. With three entries the fifth greeting
        // gives min(4, 2) = 2, the last one.
        std::size_t index =
            std::min(static_cast<std::size_t>(cart.log.greetings), replies.size() - 1);
        bool first = true;
        for (const std::string &piece : replies[index]) {
            if (!first)
                sleep_ms(cart.script.piece_pause_ms);
            first = false;
            send_to_uploader(cart.master, piece);
        }
    }

    // Loops because one read can hold several greetings, or a greeting and the start of the
    // header. For "QUENDRIX UPLOAD V1ZMKB" the first round removes 18 bytes and answers; the
    // second finds "ZMKB", which begins no greeting, and passes it on as upload. The phase never
    // returns.
    void take_greetings() {
        while (greeting_phase) {
            if (pending_greeting.size() >= greeting.size() &&
                pending_greeting.compare(0, greeting.size(), greeting) == 0) {
                pending_greeting.erase(0, greeting.size());
                answer_greeting();
                ++cart.log.greetings;
            } else if (pending_greeting.size() < greeting.size() &&
                       greeting.compare(0, pending_greeting.size(), pending_greeting) == 0) {
                return; // a greeting still arriving, or nothing at all
            } else {
                greeting_phase = false;
                take_upload(pending_greeting);
                pending_greeting.clear();
            }
        }
    }

    void take_upload(const std::string &bytes) {
        std::string &upload = cart.log.upload;
        upload += bytes;
        if (!cart.log.header_complete && upload.size() >= 8) {
            // The bank count sits in bytes 6 and 7, and each bank adds a six-byte record ending in
            // its stored size. One bank makes a 14-byte header with the size at 12. An incomplete
            // header is worked out afresh on the next call.
            unsigned banks = big_endian(upload, 6, 2);
            std::size_t header_size = 8 + 6 * static_cast<std::size_t>(banks);
            if (upload.size() < header_size)
                return;
            for (unsigned k = 0; k < banks; ++k)
                bank_sizes.push_back(big_endian(upload, 8 + 6 * k + 4, 2));
            cart.log.header_complete = true;
            next_boundary = header_size;
            reply(cart.script.header_reply);
            header_answered = true;
        }
        // One read can complete several banks, so this runs until the next bank is unfinished or
        // none is left. next_boundary is where that bank starts: with a 14-byte header and a
        // 300-byte bank, the answer is due once the upload holds 314 bytes.
        while (cart.log.header_complete) {
            const auto next = static_cast<std::size_t>(cart.log.banks_complete);
            if (next >= bank_sizes.size() || upload.size() < next_boundary + bank_sizes[next])
                return;
            next_boundary += bank_sizes[next];
            int bank = ++cart.log.banks_complete;
            auto listed = cart.script.bank_replies.find(bank);
            if (listed != cart.script.bank_replies.end())
                reply(listed->second);
            else
                reply(std::string(1, static_cast<char>(bank)));
            if (bank == cart.script.endless_after_bank)
                start_endless();
        }
    }

    // From here on the line is never waited on for room: a full line only delays the next copy.
    void start_endless() {
        endless = true;
        next_endless_copy = std::chrono::steady_clock::now();
        // Without this a write to a full line would block the player, which would then never see
        // the stop flag, and finish() would wait for it forever.
        fcntl(cart.master, F_SETFL, fcntl(cart.master, F_GETFL) | O_NONBLOCK);
    }

    // Puts as much of the next copy on the line as it takes now.
    void send_endless() {
        if (std::chrono::steady_clock::now() < next_endless_copy)
            return;
        const std::string &text = cart.script.endless_text;
        ssize_t n = write(cart.master, text.data(), text.size());
        if (n <= 0)
            return;
        cart.log.endless.append(text, 0, static_cast<std::size_t>(n));
        next_endless_copy = std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(cart.script.endless_pause_ms);
    }

    void take(const char *bytes, std::size_t count) {
        if (greeting_phase) {
            pending_greeting.append(bytes, count);
            take_greetings();
        } else {
            take_upload(std::string(bytes, count));
        }
    }

    // Reads what is waiting, up to `wait_ms` for the first byte; false when nothing came.
    bool read_some(int wait_ms) {
        pollfd watch{cart.master, POLLIN, 0};
        // The separate POLLIN test matters because poll also returns for a hangup or an error with
        // nothing to read.
        if (poll(&watch, 1, wait_ms) <= 0 || !(watch.revents & POLLIN))
            return false;
        char buffer[4096];
        ssize_t n = read(cart.master, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        take(buffer, static_cast<std::size_t>(n));
        return true;
    }

    void run() {
        const auto give_up = std::chrono::steady_clock::now() + player_limit;
        while (!cart.stopping && std::chrono::steady_clock::now() < give_up) {
            if (cart.script.stop_reading_after_header && header_answered) {
                sleep_ms(5);
            } else if (endless) {
                send_endless();
                read_some(1);
            } else {
                read_some(10);
            }
        }
        // The uploader has exited: collect what it wrote before it went, including what a
        // cartridge that stopped reading left waiting in the line.
        const auto drain_limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Each read passes through take as before, so late bytes are still logged and can still be
        // answered. The drain ends after 50 ms of silence, or at the limit if bytes keep coming.
        while (read_some(50) && std::chrono::steady_clock::now() < drain_limit) {
        }
    }
};

} // namespace

SimulatedCartridge::SimulatedCartridge(CartridgeScript script_in) : script(std::move(script_in)) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error("cannot create a pseudo-terminal");
    char name[256];
    if (ptsname_r(master, name, sizeof name) != 0)
        throw std::runtime_error("cannot name the pseudo-terminal");
    slave_path = name;
    // Holding the slave side open keeps the terminal alive after the uploader closes its own
    // descriptor; on Linux, reads on the master fail while no slave is open.
    slave_keeper = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_keeper < 0)
        throw std::runtime_error("cannot open the pseudo-terminal's slave side");
    // Started last, since the thread uses the master descriptor and the script at once. It keeps a
    // reference to this object, which must therefore stay in place until the join.
    player = std::thread([this] {
        Player player_state(*this);
        player_state.run();
    });
}

// The join comes before the descriptors are closed because the player still uses the master. After
// finish() the thread is no longer joinable, so the join is skipped.
SimulatedCartridge::~SimulatedCartridge() {
    stopping = true;
    if (player.joinable())
        player.join();
    close(slave_keeper);
    close(master);
}

CartridgeLog SimulatedCartridge::finish() {
    stopping = true;
    if (player.joinable())
        player.join();
    return log;
}

// Takes ints so that values such as 0xff need no casts in the list, and builds by length, so zero
// bytes are kept where a C string would end.
std::string bytes_of(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}
