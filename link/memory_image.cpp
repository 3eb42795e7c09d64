/*
 * Keeps a bank's bytes in pages made on demand, where 0x1234 is byte 0x34 of page 0x12, and the
 * owner entry tells a loaded byte from an untouched one.
 */
#include "memory_image.h"

ImagePage &page_for(BankImage &image, std::uint32_t address) {
    auto &page = image.pages[(address >> 8) & 0xFF];
    if (!page)
        page = std::make_unique<ImagePage>();
    return *page;
}

// Returns int so that -1 differs from a loaded 0xFF.
int loaded_byte(const BankImage &image, std::uint32_t address) {
    if (address > 0xFFFF)
        return -1;
    const auto &page = image.pages[address >> 8];
    if (!page || page->owner[address & 0xFF] == 0)
        return -1;
    return page->bytes[address & 0xFF];
}

void mark_loaded(BankImage &image, std::uint32_t address) {
    if (!image.loaded) {
        image.loaded = true;
        image.lowest = image.highest = address;
    } else if (address < image.lowest) {
        image.lowest = address;
    } else if (address > image.highest) {
        image.highest = address;
    }
}
