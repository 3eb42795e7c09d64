#include "zmk_image.h"

#include "crc32.h"
#include "dzip.h"
#include "file_handle.h"
#include "text_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace {

// The printed lines, kept together so both programs say exactly the same.
constexpr const char *MSG_USAGE = "filename and type not supplied..\n";
constexpr const char *MSG_CANNOT_OPEN = "// ERROR: unable to open file..\n";
constexpr const char *MSG_TYPE8_SIZE = "error: 3x48kb, unexpected romsize\n";
constexpr const char *MSG_TYPE10_SIZE = "error: 4x48kb format, unexpected romsize: %i %s\n";
constexpr const char *MSG_TYPE10_SIZE_SHORT = "error: 4x48kb format, unexpected romsize\n";
constexpr const char *MSG_BANK = "// bank 0x%x, crc 0x%x, size %i\n";
constexpr const char *MSG_SUMMARY = "// romsize: %i, banks %i, zmk-size %i\n";
constexpr const char *MSG_IMAGE_TOO_LARGE = "error: rom image %s is %llu bytes, more than %llu\n";
constexpr const char *MSG_IMAGE_TOO_LARGE_STREAM = "error: rom image %s is more than %llu bytes\n";
constexpr const char *MSG_IMAGE_EMPTY = "error: rom image %s is empty (0 bytes)\n";

// Types 8 and 10 keep the first 48 KB of every 64 KB of the ROM: the first 32 KB of each 64 KB
// becomes a bank of its own, in order, and the 16 KB pieces that follow are paired into banks.
struct Move {
    std::size_t to;
    std::size_t from;
    std::size_t length;
};

constexpr std::size_t K16 = 0x4000;
constexpr std::size_t K32 = 0x8000;

constexpr std::array<Move, 4> TYPE8_MOVES{{
    {0x00000, 0x00000, K32},
    {0x08000, 0x10000, K32},
    {0x10000, 0x08000, K16},
    {0x14000, 0x18000, K16},
}};

// The 16 KB pieces pair the first and third, then the second and fourth 64 KB.
constexpr std::array<Move, 8> TYPE10_MOVES{{
    {0x00000, 0x00000, K32},
    {0x08000, 0x10000, K32},
    {0x10000, 0x20000, K32},
    {0x18000, 0x30000, K32},
    {0x20000, 0x08000, K16},
    {0x24000, 0x28000, K16},
    {0x28000, 0x18000, K16},
    {0x2C000, 0x38000, K16},
}};

template <std::size_t N>
std::uint32_t rearrange(std::vector<std::uint8_t> &data, const std::array<Move, N> &moves) {
    const std::vector<std::uint8_t> original = data;
    std::size_t new_size = 0;
    for (const Move &m : moves) {
        std::memcpy(data.data() + m.to, original.data() + m.from, m.length);
        new_size = std::max(new_size, m.to + m.length);
    }
    return std::uint32_t(new_size);
}

void put_be(std::vector<std::uint8_t> &out, std::uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

std::vector<std::uint8_t> build_header(std::uint16_t type, const std::vector<StoredBank> &banks) {
    std::vector<std::uint8_t> header;
    put_be(header, ZMK_MAGIC, 4);
    put_be(header, type, 2);
    put_be(header, std::uint32_t(banks.size()), 2);
    for (const StoredBank &bank : banks) {
        put_be(header, bank.crc, 4);
        put_be(header, std::uint32_t(bank.bytes.size()), 2);
    }
    return header;
}

PreparedImage refused(PrepareStatus status, std::string line) {
    PreparedImage image;
    image.status = status;
    image.lines.push_back(std::move(line));
    return image;
}

PreparedImage refused_too_large(const std::string &file_name, unsigned long long size) {
    return refused(PrepareStatus::bad_size,
                   format_text(MSG_IMAGE_TOO_LARGE, file_name.c_str(), size,
                               static_cast<unsigned long long>(ZMK_IMAGE_MAX)));
}

} // namespace

std::uint16_t parse_cart_type(const std::string &text) {
    // The C library's conversion: saturates at the limits of a 64-bit long, then keeps the low bits.
    std::size_t at = 0;
    while (at < text.size() && std::strchr(" \t\n\v\f\r", text[at]) && text[at] != '\0')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    std::uint64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        unsigned digit = unsigned(text[at] - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    std::uint64_t value = negative ? std::uint64_t(0) - magnitude : magnitude;
    return std::uint16_t(value);
}

StoredBank store_bank(const std::uint8_t *bank, std::size_t size) {
    size = std::min(size, ZMK_BANK_SIZE);
    StoredBank stored;
    stored.bytes.resize(std::size_t(dzip_bound(std::int32_t(size))));
    std::int32_t packed = mydzip(stored.bytes.data(), bank, std::int32_t(size));
    if (std::size_t(packed) < ZMK_BANK_SIZE) {
        stored.bytes.resize(std::size_t(packed));
    } else {
        // A bank that does not compress is stored raw; a short last bank is padded with zero
        // bytes, so that its stored size 0x8000 still says "raw".
        stored.bytes.assign(bank, bank + size);
        stored.bytes.resize(ZMK_BANK_SIZE, 0);
    }
    stored.crc = mycrc32(ZMK_MAGIC, stored.bytes.data(), stored.bytes.size());
    return stored;
}

PreparedImage prepare_cart_bytes(std::vector<std::uint8_t> image, std::uint16_t type,
                                 const std::string &file_name, CartTool tool) {
    // Eight banks are all the cartridge holds: a larger image is refused rather than cut, and
    // before the type's own size check, which would report the wrong size.
    if (image.size() > ZMK_IMAGE_MAX)
        return refused_too_large(file_name, image.size());
    PreparedImage result;
    result.type = type;
    std::uint32_t image_size = std::uint32_t(image.size());
    image.resize(ZMK_IMAGE_MAX, 0);

    if (type == CART_TYPE_3X48K) {
        if (image_size != 0x20000)
            return refused(PrepareStatus::bad_size, MSG_TYPE8_SIZE);
        image_size = rearrange(image, TYPE8_MOVES);
    } else if (type == CART_TYPE_4X48K) {
        if (image_size != 0x40000) {
            if (tool == CartTool::send)
                return refused(PrepareStatus::bad_size, MSG_TYPE10_SIZE_SHORT);
            return refused(PrepareStatus::bad_size,
                           format_text(MSG_TYPE10_SIZE, int(image_size), file_name.c_str()));
        }
        image_size = rearrange(image, TYPE10_MOVES);
    }
    // An image of no bank would "succeed" with nothing to flash.
    if (image_size == 0)
        return refused(PrepareStatus::bad_size, format_text(MSG_IMAGE_EMPTY, file_name.c_str()));
    result.image_size = image_size;

    std::uint32_t zmk_size = 0;
    for (std::size_t offset = 0; offset < image_size; offset += ZMK_BANK_SIZE) {
        std::size_t bank_input = std::min<std::size_t>(image_size - offset, ZMK_BANK_SIZE);
        StoredBank bank = store_bank(image.data() + offset, bank_input);
        result.lines.push_back(format_text(MSG_BANK, unsigned(result.banks.size() + 1),
                                           unsigned(bank.crc), int(bank.bytes.size())));
        zmk_size += std::uint32_t(bank.bytes.size());
        result.banks.push_back(std::move(bank));
    }
    result.header = build_header(type, result.banks);
    result.zmk_size = zmk_size + std::uint32_t(result.header.size());
    result.lines.push_back(
        format_text(MSG_SUMMARY, int(image_size), int(result.banks.size()), int(result.zmk_size)));
    return result;
}

PreparedImage prepare_cart_image(const std::vector<std::string> &args, CartTool tool) {
    if (args.size() < 2)
        return refused(PrepareStatus::usage, MSG_USAGE);
    const std::string &file_name = args[1];
    FileHandle file(std::fopen(file_name.c_str(), "rb"));
    if (!file)
        return refused(PrepareStatus::cannot_open, MSG_CANNOT_OPEN);

    // Reading stops one byte past the largest image: that byte is enough to refuse the file, and
    // an endless stream (a device) is never read to its end.
    std::vector<std::uint8_t> image(ZMK_IMAGE_MAX + 1);
    std::size_t got = 0;
    while (got < image.size()) {
        std::size_t n = std::fread(image.data() + got, 1, image.size() - got, file.get());
        if (n == 0)
            break;
        got += n;
    }
    // A name that opens but cannot be read (a directory) is as unusable as one that does not open.
    if (std::ferror(file.get()))
        return refused(PrepareStatus::cannot_open, MSG_CANNOT_OPEN);
    if (got > ZMK_IMAGE_MAX) {
        struct stat info {};
        if (fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode))
            return refused_too_large(file_name, std::max<unsigned long long>(info.st_size, got));
        return refused(PrepareStatus::bad_size,
                       format_text(MSG_IMAGE_TOO_LARGE_STREAM, file_name.c_str(),
                                   static_cast<unsigned long long>(ZMK_IMAGE_MAX)));
    }
    image.resize(got);
    return prepare_cart_bytes(std::move(image), parse_cart_type(args[0]), file_name, tool);
}

void print_lines(const PreparedImage &image, std::FILE *out) {
    for (const std::string &line : image.lines)
        std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

std::vector<std::uint8_t> zmk_file_bytes(const PreparedImage &image) {
    std::vector<std::uint8_t> bytes = image.header;
    for (const StoredBank &bank : image.banks)
        bytes.insert(bytes.end(), bank.bytes.begin(), bank.bytes.end());
    return bytes;
}
