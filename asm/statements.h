// Statement processor and the directives of the core.
#pragma once

#include <string>

#include "asm_state.h"

// Directive kinds of the mnemonic table.
enum : std::uint8_t {
    DIR_PAGE = 3,
    DIR_TITLE = 4,
    DIR_MODULE = 5,
    DIR_INCLUDE = 6,
    DIR_AREA = 7,
    DIR_AREA_ATTR = 8,
    DIR_BANK = 9,
    DIR_BANK_ATTR = 10,
    DIR_ORG = 11,
    DIR_RADIX = 12,
    DIR_GLOBL = 13,
    DIR_LOCAL = 14,
    DIR_COND = 15,
    DIR_LIST = 16,
    DIR_EQU = 17,
    DIR_DATA = 18,
    DIR_BLOCK = 19,
    DIR_ASCII = 20,
    DIR_DEFINE = 21,
    DIR_EVEN = 22,
    DIR_MSG = 23,
    DIR_ERROR = 24,
    DIR_END = 27,
    DIR_SETDP = 80,
};

void assemble_line();
// kind 0 plain, 1 global, 2 local.
void assign_symbol(const std::string &name, int kind);
