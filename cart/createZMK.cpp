// cartpack type file: turns a raw cartridge ROM image into CART.ZMK in the current directory.
//
// Exit status: 0 written, 1 fewer than two arguments, 2 the image cannot be read or CART.ZMK
// cannot be written, 255 type 8 or 10 with an image of the wrong size.

#include "long_options.h"
#include "zmk_image.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char *ZMK_FILE_NAME = "CART.ZMK";
constexpr const char *MSG_CANNOT_CREATE = "error: unable to create CART.ZMK\n";

constexpr const char *MSG_HELP =
    "Usage: cartpack type file\n"
    "Builds the cartridge image CART.ZMK in the current directory from a raw ROM image: a\n"
    "header with a CRC-32 and a size per 32 KB bank, then the banks, dzip-compressed or raw.\n"
    "  type       cartridge type, a decimal number (8: a 128 KB image, 10: a 256 KB image,\n"
    "             each keeping the first 48 KB of every 64 KB)\n"
    "  file       the raw ROM image, 1 to 262144 bytes\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

constexpr int EXIT_USAGE = 1;
constexpr int EXIT_FILE = 2;
constexpr int EXIT_BAD_SIZE = 255;

// Writes the whole file or, on any failure, removes what was written: a partial CART.ZMK would
// look like an image to the cartridge's loader.
bool write_zmk(const std::vector<std::uint8_t> &bytes) {
    std::FILE *file = std::fopen(ZMK_FILE_NAME, "wb");
    if (!file)
        return false;
    bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = (std::fclose(file) == 0) && written;
    if (!written)
        std::remove(ZMK_FILE_NAME);
    return written;
}

int exit_status(PrepareStatus status) {
    switch (status) {
    case PrepareStatus::ok: return 0;
    case PrepareStatus::usage: return EXIT_USAGE;
    case PrepareStatus::cannot_open: return EXIT_FILE;
    case PrepareStatus::bad_size: return EXIT_BAD_SIZE;
    }
    return EXIT_FILE;
}

} // namespace

int main(int argc, char **argv) {
    if (const LongOption option = find_long_option(argc, argv); option != LongOption::none)
        return answer_long_option(option, {"cartpack", MSG_HELP, nullptr}, stdout);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    PreparedImage image = prepare_cart_image(args, CartTool::pack);
    print_lines(image, stdout);
    if (image.status != PrepareStatus::ok)
        return exit_status(image.status);
    if (!write_zmk(zmk_file_bytes(image))) {
        std::fputs(MSG_CANNOT_CREATE, stdout);
        return EXIT_FILE;
    }
    return 0;
}
