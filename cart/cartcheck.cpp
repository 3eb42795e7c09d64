// cartcheck CART.ZMK [rom-out]: checks a cartridge image before it is flashed -- magic, bank
// count, stored sizes, every CRC, every bank decoded -- and optionally writes the decoded image.
//
// Exit status: 0 the image is sound (and rom-out written), 1 no image named, 2 the image cannot
// be read or rom-out cannot be written, 3 the image has faults (rom-out is then not written).

#include "long_options.h"
#include "zmk_check.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char *MSG_USAGE = "usage: cartcheck CART.ZMK [rom-out]\n";
constexpr const char *MSG_HELP =
    "Usage: cartcheck CART.ZMK [rom-out]\n"
    "Checks a cartridge image before flashing: magic, bank count, stored sizes, every CRC, and\n"
    "every bank decoded within 32 KB.\n"
    "  CART.ZMK   the cartridge image to check\n"
    "  rom-out    receives the decoded banks back to back, only when no fault was found\n"
    "  --help     show this help\n"
    "  --version  show the version\n";
constexpr const char *MSG_CANNOT_OPEN = "// ERROR: unable to open %s\n";
constexpr const char *MSG_CANNOT_WRITE = "// ERROR: unable to write %s\n";
constexpr const char *MSG_NOT_WRITTEN = "// ERROR: faults found, %s not written\n";

constexpr int EXIT_USAGE = 1;
constexpr int EXIT_FILE = 2;
constexpr int EXIT_FAULTS = 3;

// Reads at most one byte more than the largest sound image, so that no file, however long,
// is held in memory; `longer` tells whether anything was left unread.
bool read_image(const char *path, std::vector<std::uint8_t> &bytes, bool &longer) {
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    bytes.assign(ZMK_FILE_MAX + 1, 0);
    std::size_t got = 0;
    while (got < bytes.size()) {
        std::size_t n = std::fread(bytes.data() + got, 1, bytes.size() - got, file);
        if (n == 0)
            break;
        got += n;
    }
    longer = got == bytes.size() && std::fgetc(file) != EOF;
    bool sound = !std::ferror(file);
    std::fclose(file);
    bytes.resize(got);
    return sound;
}

// Writes the whole file or removes what was written.
bool write_rom(const char *path, const std::vector<std::uint8_t> &rom) {
    std::FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool written = rom.empty() || std::fwrite(rom.data(), 1, rom.size(), file) == rom.size();
    written = (std::fclose(file) == 0) && written;
    if (!written)
        std::remove(path);
    return written;
}

} // namespace

int main(int argc, char **argv) {
    if (const LongOption option = find_long_option(argc, argv); option != LongOption::none)
        return answer_long_option(option, {"cartcheck", MSG_HELP, nullptr}, stdout);
    if (argc < 2) {
        std::fputs(MSG_USAGE, stdout);
        return EXIT_USAGE;
    }
    const char *image_path = argv[1];
    const char *rom_path = argc > 2 ? argv[2] : nullptr;

    std::vector<std::uint8_t> bytes;
    bool longer = false;
    if (!read_image(image_path, bytes, longer)) {
        std::printf(MSG_CANNOT_OPEN, image_path);
        return EXIT_FILE;
    }
    ZmkCheck check = check_zmk(bytes, longer);
    for (const std::string &line : check.lines)
        std::fputs(line.c_str(), stdout);
    if (check.faults != 0) {
        if (rom_path)
            std::printf(MSG_NOT_WRITTEN, rom_path);
        return EXIT_FAULTS;
    }
    if (rom_path && !write_rom(rom_path, check.rom)) {
        std::printf(MSG_CANNOT_WRITE, rom_path);
        return EXIT_FILE;
    }
    return 0;
}
