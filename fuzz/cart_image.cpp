// Prepares an arbitrary ROM image as each cartridge type would; the first byte picks the type.
// With its top bit set, a type-8 or type-10 image is repeated to the exact size those types
// need, so that the rearrangement runs too. Every stored bank must give back its part of the
// image.
#include "dzip_decode.h"
#include "zmk_image.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// A bank stored raw holds its image bytes and zeros after the end of a short image.
void check_banks(const PreparedImage &prepared, const std::vector<std::uint8_t> &image) {
    check(prepared.banks.size() == (image.size() + ZMK_BANK_SIZE - 1) / ZMK_BANK_SIZE);
    std::vector<std::uint8_t> bank;
    for (std::size_t i = 0; i < prepared.banks.size(); ++i) {
        const std::vector<std::uint8_t> &stored = prepared.banks[i].bytes;
        if (stored.size() == ZMK_RAW_SIZE) {
            bank = stored;
        } else {
            const DzipDecodeResult r =
                dzip_decode(stored.data(), stored.size(), ZMK_BANK_SIZE, bank);
            check(r.status == DzipDecodeStatus::ok);
        }
        const std::size_t start = i * ZMK_BANK_SIZE;
        const std::size_t length = std::min(ZMK_BANK_SIZE, image.size() - start);
        check(bank.size() >= length);
        check(std::memcmp(bank.data(), image.data() + start, length) == 0);
        check(std::all_of(bank.begin() + static_cast<std::ptrdiff_t>(length), bank.end(),
                          [](std::uint8_t b) { return b == 0; }));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    static const std::uint16_t types[] = {0, 1, 8, 10, 2, 3, 4, 7, 9, 11, 65535};
    const std::uint16_t type = types[(data[0] & 0x7F) % (sizeof types / sizeof types[0])];
    std::vector<std::uint8_t> image(data + 1, data + size);
    const bool rearranged = type == CART_TYPE_3X48K || type == CART_TYPE_4X48K;
    if (rearranged && (data[0] & 0x80) && !image.empty()) {
        const std::size_t exact = type == CART_TYPE_3X48K ? 0x20000 : 0x40000;
        const std::size_t given = image.size();
        image.resize(exact);
        for (std::size_t i = given; i < exact; ++i)
            image[i] = image[i % given];
    }
    PreparedImage prepared = prepare_cart_bytes(image, type, "fuzz.rom", CartTool::pack);
    if (prepared.status == PrepareStatus::ok) {
        (void)zmk_file_bytes(prepared);
        if (rearranged)
            check(prepared.banks.size() == (type == CART_TYPE_3X48K ? 3u : 6u));
        else
            check_banks(prepared, image);
    }
    return 0;
}
