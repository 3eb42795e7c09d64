// Turning a loaded image into an OS-9 module: the header and placeholder checks, the header
// parity and the module CRC.
#pragma once

#include "s19_loader.h"

#include <string>

inline constexpr std::uint16_t MODULE_MIN_SIZE = 12;
inline constexpr std::uint8_t MODULE_SYNC_0 = 0x87;
inline constexpr std::uint8_t MODULE_SYNC_1 = 0xCD;
inline constexpr std::size_t MODULE_PARITY_OFFSET = 8;
inline constexpr std::uint8_t PARITY_PLACEHOLDER = 0xFF;
inline constexpr std::uint8_t CRC_PLACEHOLDER[3] = {0x80, 0x0F, 0xE3};

// Checks the image, then stores the header parity and the CRC at the end of the last S1 record.
// Returns the error message, or "" when the image now holds a finished module of
// `module_size` bytes.
std::string finish_module(ModuleImage &image);
