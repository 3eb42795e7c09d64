#include "upload.h"

#include "send_messages.h"
#include "serial_link.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

// A cartridge that refuses a bank explains itself in text; high bytes are shown as numbers so
// they cannot garble the terminal, and zero bytes are padding.
void print_cartridge_byte(std::uint8_t byte) {
    if (byte >= 0x80)
        std::printf(MSG_HIGH_BYTE, static_cast<unsigned>(byte));
    else if (byte != 0)
        std::putchar(byte);
}

// A cartridge that never falls silent is listened to for this long or this many bytes at most.
constexpr int CARTRIDGE_TEXT_MAX_BYTES = 4096;
constexpr auto CARTRIDGE_TEXT_MAX_TIME = std::chrono::seconds(2);

// Shows the refusing byte and whatever follows it until the cartridge falls silent, or until the
// bound is reached, which is said in one line.
void report_cartridge_text(std::uint8_t first) {
    const auto deadline = std::chrono::steady_clock::now() + CARTRIDGE_TEXT_MAX_TIME;
    std::uint8_t byte = first;
    int received = 0;
    do {
        print_cartridge_byte(byte);
        ++received;
        if (received >= CARTRIDGE_TEXT_MAX_BYTES || std::chrono::steady_clock::now() >= deadline) {
            std::printf(MSG_KEEPS_SENDING, received);
            return;
        }
    } while (quendrix_get_byte(&byte));
}

bool send_header(const PreparedImage &image) {
    if (!quendrix_send_bytes(image.header.data(), static_cast<std::int32_t>(image.header.size())))
        return false;
    std::uint8_t sync = 0;
    if (!quendrix_get_byte(&sync)) {
        std::fputs(MSG_NO_HEADER_SYNC, stdout);
        return false;
    }
    if (sync != 0) {
        std::printf(MSG_WRONG_HEADER_SYNC, static_cast<int>(sync));
        return false;
    }
    return true;
}

// The progress line counts banks from 1, the failure messages from 0; scripts that read the
// output rely on both.
bool send_bank(const StoredBank &bank, int number) {
    const int size = static_cast<int>(bank.bytes.size());
    std::printf(MSG_SENDING_BANK, number, size);
    std::fflush(stdout); // progress shows while the bytes go out
    if (!quendrix_send_bytes(bank.bytes.data(), size))
        return false;
    std::uint8_t sync = 0;
    if (!quendrix_get_byte(&sync)) {
        std::printf(MSG_NO_BANK_SYNC, number - 1);
        return false;
    }
    if (sync != number) {
        std::printf(MSG_WRONG_BANK_SYNC, number - 1, number, static_cast<int>(sync));
        report_cartridge_text(sync);
        return false;
    }
    return true;
}

bool send_image(const PreparedImage &image) {
    if (!send_header(image))
        return false;
    int number = 0;
    for (const StoredBank &bank : image.banks) {
        if (!send_bank(bank, ++number))
            return false; // later banks are not sent
    }
    return true;
}

} // namespace

UploadResult upload_cart_image(const PreparedImage &image,
                               const std::vector<std::string> &device_paths) {
    std::vector<DeviceFailure> failures;
    if (!quendrix_open_connection(device_paths, &failures)) {
        std::fputs(MSG_NO_CONNECTION, stdout);
        for (const DeviceFailure &failure : failures)
            std::printf(MSG_DEVICE_FAILED, failure.path.c_str(), failure.reason.c_str());
        return UploadResult::no_connection;
    }
    const bool sent = send_image(image);
    quendrix_close_connection();
    return sent ? UploadResult::done : UploadResult::failed;
}
