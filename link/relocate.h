// Relocation: every T line's bytes, relocated by its R line, loaded into its bank's image; P
// lines set the direct page the references after them are checked against.
#pragma once

#include "link_types.h"

#include <cstdint>

// Relocates and loads every module in command-line order (after resolve_symbols), so that where
// overlaid parts load the same address the later module's byte stands.
void load_modules(LinkState &link);

// The G mode `map` applied to a 16-bit value: each used value bit goes to its destination bit;
// destination bits that no value bit reaches keep their bit of `field` (the T line's bytes).
std::uint32_t apply_gmode(const GMode &map, std::uint32_t value, std::uint32_t field);
