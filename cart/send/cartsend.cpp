// cartsend type file [device]: prepares a cartridge ROM image exactly as cartpack does and
// uploads the header and the stored banks to the flash cartridge over a USB serial line.
#include "long_options.h"
#include "send_messages.h"
#include "serial_link.h"
#include "upload.h"
#include "zmk_image.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exit statuses. The preparation's own statuses are cartpack's; the link and the protocol
// add two of their own, so that a script can tell "no cartridge there" from "upload broke off".
constexpr int EXIT_DONE = 0;
constexpr int EXIT_USAGE = 1;
constexpr int EXIT_CANNOT_OPEN_IMAGE = 2;
constexpr int EXIT_NO_CONNECTION = 3;
constexpr int EXIT_UPLOAD_FAILED = 4;
constexpr int EXIT_BAD_SIZE = 255;

int preparation_exit_status(PrepareStatus status) {
    switch (status) {
    case PrepareStatus::ok: return EXIT_DONE;
    case PrepareStatus::usage: return EXIT_USAGE;
    case PrepareStatus::cannot_open: return EXIT_CANNOT_OPEN_IMAGE;
    case PrepareStatus::bad_size: return EXIT_BAD_SIZE;
    }
    return EXIT_USAGE;
}

int upload_exit_status(UploadResult result) {
    switch (result) {
    case UploadResult::done: return EXIT_DONE;
    case UploadResult::no_connection: return EXIT_NO_CONNECTION;
    case UploadResult::failed: return EXIT_UPLOAD_FAILED;
    }
    return EXIT_UPLOAD_FAILED;
}

} // namespace

int main(int argc, char **argv) {
    if (const LongOption option = find_long_option(argc, argv); option != LongOption::none)
        return answer_long_option(option, {"cartsend", MSG_HELP, nullptr}, stdout);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const PreparedImage image = prepare_cart_image(args, CartTool::send);
    print_lines(image, stdout);
    std::fflush(stdout); // the bank lines show before the wait for the cartridge
    if (image.status != PrepareStatus::ok)
        return preparation_exit_status(image.status);
    const std::string device = args.size() > 2 ? args[2] : std::string();
    return upload_exit_status(upload_cart_image(image, quendrix_device_paths(device)));
}
