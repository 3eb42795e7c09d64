#include "serial_link.h"

#include "send_messages.h"
#include "text_format.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

int quendrix_fd = -1;

namespace {

void pause_ms(int milliseconds) { usleep(static_cast<useconds_t>(milliseconds) * 1000); }

// Where the terminal interface takes speed constants rather than baud numbers (Linux), the rate
// has to be translated; elsewhere the constant is the number itself.
bool speed_for_baud(int baud, speed_t &speed) {
#if defined(B921600)
    struct Rate {
        int baud;
        speed_t constant;
    };
    static constexpr Rate rates[] = {
        {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
        {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const Rate &rate : rates) {
        if (rate.baud == baud) {
            speed = rate.constant;
            return true;
        }
    }
    return false;
#else
    speed = static_cast<speed_t>(baud);
    return true;
#endif
}

std::string open_failure_reason(int error) {
    switch (error) {
    case ENOENT: return REASON_MISSING;
    case EACCES:
    case EPERM: return REASON_NO_PERMISSION;
    default: return format_text(REASON_CANNOT_OPEN, std::strerror(error));
    }
}

void note_failure(std::vector<DeviceFailure> *failures, const std::string &path,
                  std::string reason) {
    if (failures)
        failures->push_back({path, std::move(reason)});
}

// Returns the descriptor and sets `opened` to the path, or -1 when no path opens.
int open_first(const std::vector<std::string> &paths, std::string &opened,
               std::vector<DeviceFailure> *failures) {
    for (const std::string &path : paths) {
        int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            opened = path;
            return fd;
        }
        note_failure(failures, path, open_failure_reason(errno));
    }
    return -1;
}

// Polls for the answer after one greeting. A byte that breaks a partial match is not tried again
// as the start of a new one, so a doubled first answer byte spoils the attempt.
bool await_response() {
    std::size_t matched = 0;
    for (int poll = 0; poll < QUENDRIX_POLLS_PER_ATTEMPT; ++poll) {
        pause_ms(1);
        std::uint8_t byte = 0;
        while (read(quendrix_fd, &byte, 1) == 1) {
            if (byte == quendrix_response[matched]) {
                if (++matched == quendrix_response.size())
                    return true; // anything after the answer stays unread
            } else {
                matched = 0;
            }
        }
    }
    return false;
}

void close_and_forget() {
    close(quendrix_fd);
    quendrix_fd = -1;
}

} // namespace

std::vector<std::string> quendrix_device_paths(const std::string &device) {
    if (!device.empty())
        return {device};
    std::vector<std::string> paths = {"/dev/tty.SLAB_USBtoUART", "/dev/tty.usbserial"};
#if defined(__linux__)
    // Linux names USB serial adapters by driver class rather than by vendor.
    paths.push_back("/dev/ttyUSB0");
    paths.push_back("/dev/ttyACM0");
#endif
    return paths;
}

bool quendrix_open_connection(const std::vector<std::string> &paths,
                              std::vector<DeviceFailure> *failures) {
    std::string path;
    quendrix_fd = open_first(paths, path, failures);
    if (quendrix_fd < 0)
        return false;
    if (quendrix_set_interface_attribs(quendrix_fd, QUENDRIX_BAUD) != 0) {
        note_failure(failures, path,
                     isatty(quendrix_fd) ? REASON_NOT_CONFIGURED : REASON_NOT_A_TERMINAL);
        close_and_forget();
        return false;
    }
    pause_ms(QUENDRIX_SETTLE_MS);
    const char *reason = REASON_NO_ANSWER;
    for (int attempt = 0; attempt < QUENDRIX_GREETING_ATTEMPTS; ++attempt) {
        if (!quendrix_send_bytes(quendrix_identifier.data(),
                                 static_cast<std::int32_t>(quendrix_identifier.size()))) {
            reason = REASON_STALLED;
            break;
        }
        if (await_response())
            return true;
    }
    note_failure(failures, path, reason);
    close_and_forget();
    return false;
}

int quendrix_set_interface_attribs(int fd, int speed) {
    termios tty{};
    if (tcgetattr(fd, &tty) != 0) {
        std::printf(MSG_TCGETATTR_FAILED, std::strerror(errno));
        return -1;
    }
    speed_t line_speed = 0;
    if (!speed_for_baud(speed, line_speed)) {
        std::printf(MSG_TCSETATTR_FAILED, std::strerror(EINVAL));
        return -1;
    }
    cfsetospeed(&tty, line_speed);
    cfsetispeed(&tty, line_speed);

    tty.c_cflag |= CLOCAL | CREAD; // ignore modem lines, receiver on
    tty.c_cflag &= ~CSIZE;
    tty.c_cflag |= CS8;
    tty.c_cflag &= ~PARENB;
    tty.c_cflag &= ~CSTOPB;
    tty.c_cflag &= ~CRTSCTS;

    // Bytes pass unchanged both ways: no flow control, no translation, no line editing.
    tty.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    tty.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tty.c_oflag &= ~OPOST;

    tty.c_cc[VMIN] = 1;
    tty.c_cc[VTIME] = 1;

    if (tcsetattr(fd, TCSANOW, &tty) != 0) {
        std::printf(MSG_TCSETATTR_FAILED, std::strerror(errno));
        return -1;
    }
    return 0;
}

bool quendrix_send_bytes(const std::uint8_t *bytes, std::int32_t length) {
    using clock = std::chrono::steady_clock;
    const auto stall_limit = std::chrono::milliseconds(QUENDRIX_STALL_MS);
    std::int32_t sent = 0;
    auto last_progress = clock::now();
    bool room_claimed = false;
    while (sent < length) {
        ssize_t written = write(quendrix_fd, bytes + sent, static_cast<std::size_t>(length - sent));
        if (written > 0) {
            sent += static_cast<std::int32_t>(written);
            last_progress = clock::now();
            room_claimed = false;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        const auto waited = clock::now() - last_progress;
        if (waited >= stall_limit) {
            std::fputs(MSG_SEND_STALLED, stdout);
            return false;
        }
        // Sleep until the device has room again (at 921,600 baud a full buffer drains within
        // milliseconds), never past the stall limit. A device that claimed room yet took nothing,
        // or a failed wait, costs a 1 ms pause: the loop never spins.
        if (room_claimed)
            pause_ms(1);
        using std::chrono::milliseconds;
        const auto left = std::chrono::duration_cast<milliseconds>(stall_limit - waited);
        pollfd line{quendrix_fd, POLLOUT, 0};
        const int ready = poll(&line, 1, static_cast<int>(left.count()) + 1);
        room_claimed = ready > 0;
        if (ready < 0)
            pause_ms(1);
    }
    return true;
}

bool quendrix_get_byte(std::uint8_t *byte) {
    for (int tries = 0; tries < QUENDRIX_RECEIVE_TRIES; ++tries) {
        if (read(quendrix_fd, byte, 1) == 1)
            return true;
        pause_ms(1);
    }
    return false;
}

void quendrix_close_connection() {
    if (quendrix_fd >= 0)
        close_and_forget();
}
