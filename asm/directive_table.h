// The directive rows of the mnemonic table (they come before the 6809 rows). The attribute
// keywords of .area (kind 8) and .bank (kind 10) live here too, though they are no operations.
#pragma once

#include "mnemonic_row.h"

inline constexpr MnemonicRow directive_rows[] = {
    {".page", 3, 0, 0},
    {".title", 4, 0, 0},    {".sbttl", 4, 0, 1},
    {".module", 5, 0, 0},
    {".include", 6, 0, 0},
    {".area", 7, 0, 0},
    {"con", 8, 0, 0x0400},  {"ovr", 8, 0, 0x0404},  {"rel", 8, 0, 0x0800},
    {"abs", 8, 0, 0x0808},  {"nopag", 8, 0, 0x1000}, {"pag", 8, 0, 0x1010},
    {"cseg", 8, 0, 0x4000}, {"dseg", 8, 0, 0x4040}, {"bank", 8, 0, 0x8080},
    {".bank", 9, 0, 0},
    {"base", 10, 0, 1},     {"size", 10, 0, 2},     {"fsfx", 10, 0, 4},     {"map", 10, 0, 8},
    {".org", 11, 0, 0},
    {".radix", 12, 0, 0},
    {".globl", 13, 0, 0},
    {".local", 14, 0, 0},
    {".if", 15, 0, 0},      {".else", 15, 0, 1},    {".endif", 15, 0, 2},   {".ifdef", 15, 0, 3},
    {".ifndef", 15, 0, 4},  {".ifgt", 15, 0, 5},    {".iflt", 15, 0, 6},    {".ifge", 15, 0, 7},
    {".ifle", 15, 0, 8},    {".ifeq", 15, 0, 9},    {".ifne", 15, 0, 10},
    {".list", 16, 0, 0},    {".nlist", 16, 0, 1},
    {".equ", 17, 0, 0},     {".gblequ", 17, 0, 1},  {".lclequ", 17, 0, 2},
    {".byte", 18, 0, 1},    {".db", 18, 0, 1},      {".fcb", 18, 0, 1},
    {".word", 18, 0, 2},    {".dw", 18, 0, 2},      {".fdb", 18, 0, 2},
    {".blkb", 19, 0, 1},    {".ds", 19, 0, 1},      {".rmb", 19, 0, 1},     {".rs", 19, 0, 1},
    {".blkw", 19, 0, 2},
    {".ascii", 20, 0, 0},   {".ascis", 20, 0, 1},   {".asciz", 20, 0, 2},
    {".str", 20, 0, 0},     {".strs", 20, 0, 1},    {".strz", 20, 0, 2},    {".fcc", 20, 0, 0},
    {".define", 21, 0, 0},  {".undefine", 21, 0, 1},
    {".even", 22, 0, 0},    {".odd", 22, 0, 1},
    {".msg", 23, 0, 0},
    {".assume", 24, 0, 0},  {".error", 24, 0, 1},
    {".end", 27, 0, 0},
    {".setdp", 80, 0, 0},
};
static_assert(sizeof(directive_rows) / sizeof(directive_rows[0]) == 67);
