// The serial link to the flash cartridge: a terminal device put into raw 8N1 mode at 921,600 baud,
// a greeting answered by a fixed reply, then plain bytes both ways. One link at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The open terminal descriptor, -1 when closed.
extern int quendrix_fd;

// Sent without a terminating zero.
inline constexpr std::array<std::uint8_t, 18> quendrix_identifier = {
    'Q', 'U', 'E', 'N', 'D', 'R', 'I', 'X', ' ', 'U', 'P', 'L', 'O', 'A', 'D', ' ', 'V', '1'};

// The cartridge's answer to the greeting, compared byte by byte.
inline constexpr std::array<std::uint8_t, 4> quendrix_response = {'Q', 'R', 'D', 'Y'};

inline constexpr int QUENDRIX_BAUD = 921600;
inline constexpr int QUENDRIX_SETTLE_MS = 10;
inline constexpr int QUENDRIX_GREETING_ATTEMPTS = 5;
inline constexpr int QUENDRIX_POLLS_PER_ATTEMPT = 100;
inline constexpr int QUENDRIX_RECEIVE_TRIES = 1500;
// A device that takes no byte for this long is taken as gone.
inline constexpr int QUENDRIX_STALL_MS = 2000;

// The devices to try, in order: `device` alone when it is given (not empty), otherwise the
// adapters' usual names.
std::vector<std::string> quendrix_device_paths(const std::string &device);

// A device path that could not be used, and why ("missing", "not a terminal", ...).
struct DeviceFailure {
    std::string path;
    std::string reason;
    bool operator==(const DeviceFailure &) const = default;
};

// Opens the first path that opens, configures it and greets the cartridge. On failure the
// descriptor is closed again and nothing is printed here beyond the configuration and stall
// messages; the caller reports the failure, naming each path tried with the reason added to
// `failures` (when given): every path that would not open, then the one that opened, if any.
bool quendrix_open_connection(const std::vector<std::string> &paths,
                              std::vector<DeviceFailure> *failures = nullptr);

// Raw 8N1 at `speed` baud, no flow control. Returns 0, or -1 after printing the failure.
int quendrix_set_interface_attribs(int fd, int speed);

// Returns true when every byte has been handed to the device; false, after printing the stall
// message, when the device accepted nothing for QUENDRIX_STALL_MS. While the device's buffer is
// full it waits for room rather than retrying.
bool quendrix_send_bytes(const std::uint8_t *bytes, std::int32_t length);

// Stores the next byte and returns true, or returns false after about 1.5 s of silence.
bool quendrix_get_byte(std::uint8_t *byte);

void quendrix_close_connection();
