// Preparing a raw cartridge ROM image for the flash cartridge, shared by cartpack (which writes
// CART.ZMK) and cartsend (which uploads the same header and banks): reading the image, the
// rearrangement of types 8 and 10, cutting 32 KB banks, compressing them, their CRCs, the header
// and the printed lines. Both programs print `lines` as they are, so they print them identically.
//
// CART.ZMK, all numbers big-endian:
//   0  "ZMKB"   2 type   2 bank count N
//   8  per bank: CRC-32 (4), stored size (2)
//   8 + 6N      the stored banks back to back
// A stored size of 0x8000 is a raw bank; anything smaller is the length of a dzip stream. Each
// CRC is taken over the stored bytes, seeded with the magic read as a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr std::uint32_t ZMK_MAGIC = 0x5A4D4B42; // "ZMKB"
constexpr std::size_t ZMK_FIXED_HEADER = 8;
constexpr std::size_t ZMK_BANK_ENTRY = 6;
constexpr std::size_t ZMK_MAX_BANKS = 8;
constexpr std::size_t ZMK_BANK_SIZE = 32768;
constexpr std::size_t ZMK_IMAGE_MAX = ZMK_MAX_BANKS * ZMK_BANK_SIZE; // 262,144
constexpr std::uint32_t ZMK_RAW_SIZE = 0x8000;
constexpr std::uint16_t CART_TYPE_3X48K = 8;
constexpr std::uint16_t CART_TYPE_4X48K = 10;

// The two programs differ in one message only: cartsend refuses a type-10 image of the wrong
// size without naming the size and the file.
enum class CartTool { pack, send };

enum class PrepareStatus {
    ok,
    usage,       // fewer than two arguments
    cannot_open, // the image file cannot be opened or read
    bad_size,    // empty, over 262,144 bytes, or type 8 or 10 with an image of the wrong size
};

struct StoredBank {
    std::uint32_t crc = 0;
    std::vector<std::uint8_t> bytes; // the stored size is bytes.size(): a dzip stream or 0x8000
};

struct PreparedImage {
    PrepareStatus status = PrepareStatus::ok;
    std::vector<std::string> lines; // every printed line, newline included, in order
    std::uint16_t type = 0;
    std::uint32_t image_size = 0; // bytes read, or the rearranged size
    std::vector<StoredBank> banks;
    std::vector<std::uint8_t> header; // 8 + 6N bytes; empty unless status is ok
    std::uint32_t zmk_size = 0;       // header plus every stored bank
};

// The whole preparation from the program arguments (without the program name): args[0] is the
// type, args[1] the image file; further arguments are ignored. At most one byte more than the
// largest image is read.
PreparedImage prepare_cart_image(const std::vector<std::string> &args, CartTool tool);

// The preparation of an image already read. An empty image, or one of more than 262,144 bytes,
// is refused (bad_size) with a line naming the file and its size. `file_name` only appears in
// messages.
PreparedImage prepare_cart_bytes(std::vector<std::uint8_t> image, std::uint16_t type,
                                 const std::string &file_name, CartTool tool);

// The type argument: leading blanks, an optional sign and the leading decimal digits, 0 when there
// are none, taken modulo 65536 (so 65546 is type 10).
std::uint16_t parse_cart_type(const std::string &text);

// Compresses one bank of at most 32,768 bytes and returns its stored form: the dzip stream when
// it is shorter than 32,768 bytes, else the bank raw, zero-padded to 32,768 bytes.
StoredBank store_bank(const std::uint8_t *bank, std::size_t size);

// Writes `lines` to `out` as they are.
void print_lines(const PreparedImage &image, std::FILE *out);

// The bytes of CART.ZMK: the header, then the stored banks.
std::vector<std::uint8_t> zmk_file_bytes(const PreparedImage &image);
