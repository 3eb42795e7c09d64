// The bytes loaded into one bank: 64 KB seen as 256 pages made on first use.
#pragma once

#include "link_types.h"

// The page that holds `address` (below 0x10000), made when it does not exist yet.
ImagePage &page_for(BankImage &image, std::uint32_t address);

// The byte loaded at `address`, or -1 when nothing was loaded there.
int loaded_byte(const BankImage &image, std::uint32_t address);

// Notes that `address` now holds a byte, for the bank's lowest and highest loaded address.
void mark_loaded(BankImage &image, std::uint32_t address);
