#include "os9_module.h"

#include "messages.h"
#include "os9_crc.h"

#include <span>

namespace {

// The CRC sits in the three bytes below where the last S1 record's data ended. That end may lie
// outside the image (a last record without data at a high address, or ending below 3): such a
// placeholder cannot be there, and looking for it must not read outside the image.
bool crc_position(const ModuleImage &image, std::size_t &position) {
    if (image.load_address < 3 || image.load_address > MODULE_IMAGE_SIZE)
        return false;
    position = image.load_address - 3u;
    return true;
}

bool crc_placeholder_present(const ModuleImage &image, std::size_t position) {
    for (std::size_t i = 0; i < 3; ++i)
        if (image.module_image[position + i] != CRC_PLACEHOLDER[i])
            return false;
    return true;
}

// With the placeholder 0xFF still in byte 8, the exclusive-or of bytes 0 to 8 is the one's
// complement of the exclusive-or of bytes 0 to 7, which makes the header's parity come out 0xFF.
void store_header_parity(ModuleImage &image) {
    std::uint8_t parity = 0;
    for (std::size_t i = 0; i <= MODULE_PARITY_OFFSET; ++i)
        parity ^= image.module_image[i];
    image.module_image[MODULE_PARITY_OFFSET] = parity;
}

} // namespace

std::string finish_module(ModuleImage &image) {
    if (image.module_size < MODULE_MIN_SIZE)
        return MSG_TOO_SMALL;
    if (image.module_size > MODULE_IMAGE_SIZE)
        return MSG_TOO_LARGE;
    if (image.module_image[0] != MODULE_SYNC_0 || image.module_image[1] != MODULE_SYNC_1)
        return MSG_BAD_SYNC;
    if (image.module_image[MODULE_PARITY_OFFSET] != PARITY_PLACEHOLDER)
        return MSG_BAD_PARITY_PLACEHOLDER;
    std::size_t position = 0;
    if (!crc_position(image, position) || !crc_placeholder_present(image, position))
        return MSG_BAD_CRC_PLACEHOLDER;

    store_header_parity(image);
    const std::uint32_t crc =
        os9_crc24(std::span(image.module_image).first(image.module_size - 3u));
    if (crc == OS9_CRC_GOOD)
        return MSG_CRC_FAILED;
    const std::uint32_t stored = ~crc & 0xFFFFFF;
    image.module_image[position] = static_cast<std::uint8_t>(stored >> 16);
    image.module_image[position + 1] = static_cast<std::uint8_t>(stored >> 8);
    image.module_image[position + 2] = static_cast<std::uint8_t>(stored);
    return {};
}
