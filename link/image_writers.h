// The loaded images as files: S-records, Intel HEX and raw binary. Banks with a file suffix
// (FSFX) go to NAME<suffix>.<ext>, all others to NAME.<ext>.
#pragma once

#include "command_line.h"
#include "link_types.h"

#include <string>
#include <vector>

// The banks that share one output file, in order of first appearance.
struct FileBanks {
    std::string suffix;
    std::vector<int> banks;
};
std::vector<FileBanks> group_banks_by_file(const LinkState &link);

// A whole 64 KB address space with the addresses that hold a byte.
struct FlatImage {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(0x10000);
    std::vector<std::uint16_t> owner =
        std::vector<std::uint16_t>(0x10000); // 1 + bank's place in the file
    bool loaded = false;
};

// The file's banks in one address space, for the formats that carry addresses. Two banks that
// load the same address are a link error naming the file.
FlatImage flatten_banks(LinkState &link, const FileBanks &file, const std::string &file_name);

// S0 with `header_name`, S1 records in ascending address order, S9 with the start address.
std::string srec_text(const FlatImage &image, const std::string &header_name, std::uint32_t start);
// Data records in ascending address order and the end record carrying the start address.
std::string ihex_text(const FlatImage &image, std::uint32_t start);
// Per bank a block from BASE to BASE+SIZE-1 (when it has a SIZE), else from its lowest to its
// highest loaded address; blocks back to back, gaps filled with `fill`.
std::string raw_image(const LinkState &link, const FileBanks &file, std::uint8_t fill);
