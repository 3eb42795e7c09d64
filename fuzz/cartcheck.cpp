// Checks an untrusted CART.ZMK file.
#include "zmk_check.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // A file of exactly ZMK_FILE_MAX bytes is not longer; beyond that, only the first ZMK_FILE_MAX
    // are copied.
    const bool longer = size > ZMK_FILE_MAX;
    std::vector<std::uint8_t> bytes(data, data + (longer ? ZMK_FILE_MAX : size));
    (void)check_zmk(bytes, longer);
    return 0;
}
