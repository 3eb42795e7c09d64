// Reading a 6809 operand: addressing-mode syntax and register names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../asm_state.h"
#include "register_tables.h"

// Addressing modes; after parsing, an operand's Expr::mode holds one of these instead of the
// evaluator's 1.
inline constexpr std::uint8_t AM_EXTENDED = 30;  // expr; bracketed: [expr], extended indirect
inline constexpr std::uint8_t AM_IMMEDIATE = 31; // #expr, before the instruction kind sizes it
inline constexpr std::uint8_t AM_IMM8 = 32;
inline constexpr std::uint8_t AM_IMM16 = 33;
inline constexpr std::uint8_t AM_IMM_NONE = 34;  // #expr given to an instruction without one
inline constexpr std::uint8_t AM_DIRECT = 35;    // *expr
inline constexpr std::uint8_t AM_INDEXED = 36;   // ,r ,r+ ,r++ ,-r ,--r a,r b,r d,r
inline constexpr std::uint8_t AM_OFFSET = 37;    // expr,r
inline constexpr std::uint8_t AM_PC_OFFSET = 38; // expr,pc: the value is the offset
inline constexpr std::uint8_t AM_PCR = 39;       // expr,pcr: the value is the target address

// Bits of as.index_postbyte.
inline constexpr std::uint16_t POSTBYTE_INDEXED = 0x80;
inline constexpr std::uint16_t POSTBYTE_INDIRECT = 0x10;

inline bool operand_bracketed() { return (as.index_postbyte & POSTBYTE_INDIRECT) != 0; }

// The code of the first entry of `table` found at the read position (blanks skipped), ORed
// with 0x80 into as.index_postbyte; 0 and the read position unchanged when none matches.
int match_register(const RegisterName *table);
// Whether `name` is, in any case, a register name of any table, or the letters of one that
// holds a sign (x+, --x): where it stands, the operand syntax may take it for that register.
bool names_a_register(const char *name, std::size_t length);
// The next non-blank character must be ','; otherwise error q abandons the statement.
bool expect_comma();

// Reads one operand into `e` and returns its mode (also left in e.mode).
int parse_operand(Expr &e);
int parse_operand_body(Expr &e);
