// The directive rows of the mnemonic table (they come before the 6809 rows), with the names of
// their kinds and values. The attribute keywords of .area and .bank live here too, though they
// are no operations.
#pragma once

#include <cstdint>

#include "asm_state.h"
#include "mnemonic_row.h"

// Directive kinds.
enum : std::uint8_t {
    DIR_PAGE = 3,
    DIR_TITLE = 4,
    DIR_MODULE = 5,
    DIR_INCLUDE = 6,
    DIR_AREA = 7,
    DIR_AREA_ATTR = 8, // keyword inside .area ( ): the value holds the area flags it sets
    DIR_BANK = 9,
    DIR_BANK_ATTR = 10, // keyword inside .bank ( ): the value is the BANK_* flag it gives
    DIR_ORG = 11,
    DIR_RADIX = 12,
    DIR_GLOBL = 13,
    DIR_LOCAL = 14,
    DIR_COND = 15,
    DIR_LIST = 16,
    DIR_EQU = 17,
    DIR_DATA = 18,  // the value is the size of an item in bytes
    DIR_BLOCK = 19, // the value is the size of a reserved unit in bytes
    DIR_ASCII = 20,
    DIR_DEFINE = 21,
    DIR_EVEN = 22,
    DIR_MSG = 23,
    DIR_ERROR = 24,
    DIR_END = 27,
    DIR_MACRO = 28, // macros and blocks: the value says which directive
    DIR_SETDP = 80, // carried out by the 6809 encoder
};

// Values of the directive rows, by kind.
enum : std::uint8_t { TITLE_MAIN = 0, TITLE_SUB = 1 };
enum : std::uint8_t {
    COND_IF = 0,
    COND_ELSE = 1,
    COND_ENDIF = 2,
    COND_IFDEF = 3,
    COND_IFNDEF = 4,
    COND_IFGT = 5,
    COND_IFLT = 6,
    COND_IFGE = 7,
    COND_IFLE = 8,
    COND_IFEQ = 9,
    COND_IFNE = 10,
};
enum : std::uint8_t { LISTING_ON = 0, LISTING_OFF = 1 };
enum : std::uint8_t { ASSIGN_PLAIN = 0, ASSIGN_GLOBAL = 1, ASSIGN_LOCAL = 2 };
enum : std::uint8_t { ASCII_PLAIN = 0, ASCII_LAST_MARKED = 1, ASCII_ZERO_ENDED = 2 };
enum : std::uint8_t { DEFINE_ADD = 0, DEFINE_REMOVE = 1 };
enum : std::uint8_t { ALIGN_EVEN = 0, ALIGN_ODD = 1 };
enum : std::uint8_t { ERROR_ASSUME = 0, ERROR_ERROR = 1 };
enum : std::uint8_t {
    MACRO_DEFINE = 0,
    MACRO_END = 1,
    MACRO_REPT = 2,
    MACRO_IRP = 3,
    MACRO_IRPC = 4,
    MACRO_EXIT = 5,
    MACRO_NARG = 6,
    MACRO_NCHR = 7,
};

inline constexpr MnemonicRow directive_rows[] = {
    {".page", DIR_PAGE, 0, 0},
    {".title", DIR_TITLE, 0, TITLE_MAIN},
    {".sbttl", DIR_TITLE, 0, TITLE_SUB},
    {".module", DIR_MODULE, 0, 0},
    {".include", DIR_INCLUDE, 0, 0},
    {".area", DIR_AREA, 0, 0},
    {"con", DIR_AREA_ATTR, 0, AREA_CON},
    {"ovr", DIR_AREA_ATTR, 0, AREA_OVR},
    {"rel", DIR_AREA_ATTR, 0, AREA_REL},
    {"abs", DIR_AREA_ATTR, 0, AREA_ABS},
    {"nopag", DIR_AREA_ATTR, 0, AREA_NOPAG},
    {"pag", DIR_AREA_ATTR, 0, AREA_PAG},
    {"cseg", DIR_AREA_ATTR, 0, AREA_CSEG},
    {"dseg", DIR_AREA_ATTR, 0, AREA_DSEG},
    {"bank", DIR_AREA_ATTR, 0, AREA_BANK},
    {".bank", DIR_BANK, 0, 0},
    {"base", DIR_BANK_ATTR, 0, BANK_BASE},
    {"size", DIR_BANK_ATTR, 0, BANK_SIZE},
    {"fsfx", DIR_BANK_ATTR, 0, BANK_FSFX},
    {"map", DIR_BANK_ATTR, 0, BANK_MAP},
    {".org", DIR_ORG, 0, 0},
    {".radix", DIR_RADIX, 0, 0},
    {".globl", DIR_GLOBL, 0, 0},
    {".local", DIR_LOCAL, 0, 0},
    {".if", DIR_COND, 0, COND_IF},
    {".else", DIR_COND, 0, COND_ELSE},
    {".endif", DIR_COND, 0, COND_ENDIF},
    {".ifdef", DIR_COND, 0, COND_IFDEF},
    {".ifndef", DIR_COND, 0, COND_IFNDEF},
    {".ifgt", DIR_COND, 0, COND_IFGT},
    {".iflt", DIR_COND, 0, COND_IFLT},
    {".ifge", DIR_COND, 0, COND_IFGE},
    {".ifle", DIR_COND, 0, COND_IFLE},
    {".ifeq", DIR_COND, 0, COND_IFEQ},
    {".ifne", DIR_COND, 0, COND_IFNE},
    {".list", DIR_LIST, 0, LISTING_ON},
    {".nlist", DIR_LIST, 0, LISTING_OFF},
    {".equ", DIR_EQU, 0, ASSIGN_PLAIN},
    {".gblequ", DIR_EQU, 0, ASSIGN_GLOBAL},
    {".lclequ", DIR_EQU, 0, ASSIGN_LOCAL},
    {".byte", DIR_DATA, 0, 1},
    {".db", DIR_DATA, 0, 1},
    {".fcb", DIR_DATA, 0, 1},
    {".word", DIR_DATA, 0, 2},
    {".dw", DIR_DATA, 0, 2},
    {".fdb", DIR_DATA, 0, 2},
    {".blkb", DIR_BLOCK, 0, 1},
    {".ds", DIR_BLOCK, 0, 1},
    {".rmb", DIR_BLOCK, 0, 1},
    {".rs", DIR_BLOCK, 0, 1},
    {".blkw", DIR_BLOCK, 0, 2},
    {".ascii", DIR_ASCII, 0, ASCII_PLAIN},
    {".ascis", DIR_ASCII, 0, ASCII_LAST_MARKED},
    {".asciz", DIR_ASCII, 0, ASCII_ZERO_ENDED},
    {".str", DIR_ASCII, 0, ASCII_PLAIN},
    {".strs", DIR_ASCII, 0, ASCII_LAST_MARKED},
    {".strz", DIR_ASCII, 0, ASCII_ZERO_ENDED},
    {".fcc", DIR_ASCII, 0, ASCII_PLAIN},
    {".define", DIR_DEFINE, 0, DEFINE_ADD},
    {".undefine", DIR_DEFINE, 0, DEFINE_REMOVE},
    {".even", DIR_EVEN, 0, ALIGN_EVEN},
    {".odd", DIR_EVEN, 0, ALIGN_ODD},
    {".msg", DIR_MSG, 0, 0},
    {".assume", DIR_ERROR, 0, ERROR_ASSUME},
    {".error", DIR_ERROR, 0, ERROR_ERROR},
    {".end", DIR_END, 0, 0},
    {".setdp", DIR_SETDP, 0, 0},
    {".macro", DIR_MACRO, 0, MACRO_DEFINE},
    {".endm", DIR_MACRO, 0, MACRO_END},
    {".rept", DIR_MACRO, 0, MACRO_REPT},
    {".irp", DIR_MACRO, 0, MACRO_IRP},
    {".irpc", DIR_MACRO, 0, MACRO_IRPC},
    {".mexit", DIR_MACRO, 0, MACRO_EXIT},
    {".narg", DIR_MACRO, 0, MACRO_NARG},
    {".nchr", DIR_MACRO, 0, MACRO_NCHR},
};
static_assert(sizeof(directive_rows) / sizeof(directive_rows[0]) == 75);
