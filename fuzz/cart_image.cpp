// Prepares an arbitrary ROM image as each cartridge type would; the first byte picks the type.
#include "zmk_image.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    static const std::uint16_t types[] = {0, 1, 8, 10, 2, 3, 4, 7, 9, 11, 65535};
    const std::uint16_t type = types[data[0] % (sizeof types / sizeof types[0])];
    std::vector<std::uint8_t> image(data + 1, data + size);
    PreparedImage prepared = prepare_cart_bytes(std::move(image), type, "fuzz.rom", CartTool::pack);
    (void)zmk_file_bytes(prepared);
    return 0;
}
