// Register names the operand parser searches, in the order given; each table ends with an
// entry whose name is empty. The low byte of a code is what the register contributes to a
// postbyte or register field; bit 8 only marks a found entry, so that a register whose bits
// are all zero (x, d) still yields a non-zero code.
#pragma once

#include <cstddef>
#include <cstdint>

// A register name of one to three characters packed into one word: its characters from the
// lowest byte up and its length in the top byte; 0 for the empty name and for longer ones. The
// operand parser packs the name it finds in the source the same way, so that a table entry is
// compared with one integer comparison.
constexpr std::uint32_t pack_register_name(const char *name) {
    std::uint32_t key = 0;
    std::uint32_t length = 0;
    for (; name[length] != '\0'; ++length) {
        if (length == 3)
            return 0;
        key |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[length])) << (8 * length);
    }
    return key | (length << 24);
}

// The tables below are laid out by hand, column under column.
// clang-format off

struct RegisterName {
    const char *name; // lower case; matched without regard to case
    std::uint16_t code;
    std::uint32_t key = pack_register_name(name); // 0 on the entry that ends a table
};

// a,r  b,r  d,r
inline constexpr RegisterName acc_offset_registers[] = {
    {"a", 0x06}, {"b", 0x05}, {"d", 0x0B}, {"", 0}};

inline constexpr RegisterName index_registers[] = {
    {"x", 0x100}, {"y", 0x120}, {"u", 0x140}, {"s", 0x160}, {"", 0}};

inline constexpr RegisterName auto_step1_registers[] = {
    {"x+", 0x100}, {"-x", 0x102}, {"y+", 0x120}, {"-y", 0x122},
    {"u+", 0x140}, {"-u", 0x142}, {"s+", 0x160}, {"-s", 0x162}, {"", 0}};

inline constexpr RegisterName auto_step2_registers[] = {
    {"x++", 0x101}, {"--x", 0x103}, {"y++", 0x121}, {"--y", 0x123},
    {"u++", 0x141}, {"--u", 0x143}, {"s++", 0x161}, {"--s", 0x163}, {"", 0}};

// expr,pc takes the value as the offset itself; expr,pcr computes it from a target address.
inline constexpr RegisterName pc_registers[] = {{"pc", 0x0C}, {"", 0}};
inline constexpr RegisterName pcr_registers[] = {{"pcr", 0x0C}, {"", 0}};

// Bit 3 of a code marks an 8-bit register (a, b, cc, dp).
inline constexpr RegisterName transfer_registers[] = {
    {"d", 0x100}, {"x", 0x101}, {"y", 0x102}, {"u", 0x103}, {"s", 0x104},
    {"pc", 0x105}, {"a", 0x108}, {"b", 0x109}, {"cc", 0x10A}, {"dp", 0x10B}, {"", 0}};

// The two stack tables differ only in the register at bit 6: the other stack pointer.
inline constexpr RegisterName s_stack_registers[] = {
    {"cc", 0x01}, {"a", 0x02}, {"b", 0x04}, {"d", 0x06}, {"dp", 0x08},
    {"x", 0x10}, {"y", 0x20}, {"u", 0x40}, {"pc", 0x80}, {"", 0}};

inline constexpr RegisterName u_stack_registers[] = {
    {"cc", 0x01}, {"a", 0x02}, {"b", 0x04}, {"d", 0x06}, {"dp", 0x08},
    {"x", 0x10}, {"y", 0x20}, {"s", 0x40}, {"pc", 0x80}, {"", 0}};
// clang-format on

// Every name but the last has one to three characters, so that only the empty key ends a table.
template <std::size_t N> constexpr bool register_keys_complete(const RegisterName (&table)[N]) {
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (table[i].key == 0)
            return false;
    return table[N - 1].key == 0;
}
static_assert(register_keys_complete(acc_offset_registers) &&
              register_keys_complete(index_registers) &&
              register_keys_complete(auto_step1_registers) &&
              register_keys_complete(auto_step2_registers) &&
              register_keys_complete(pc_registers) && register_keys_complete(pcr_registers) &&
              register_keys_complete(transfer_registers) &&
              register_keys_complete(s_stack_registers) &&
              register_keys_complete(u_stack_registers));
