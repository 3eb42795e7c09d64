// The 6809 machine rows of the built-in mnemonic table, the instruction kinds that tell the
// encoder how to treat a row, and the byte sequences that stand in for 6800 mnemonics.
//
// A row's value is the base opcode; the encoder derives the other forms from it: direct is
// base | 0x10 (base & 0x0F for OP_SINGLE), indexed base | 0x20, extended base | 0x30.
#pragma once

#include <array>
#include <cstdint>

#include "../mnemonic_row.h"

// The tables below are laid out by hand, column under column.
// clang-format off

inline constexpr std::uint8_t OP_BRANCH = 40;       // 8-bit relative branch
inline constexpr std::uint8_t OP_LBRANCH_P10 = 41;  // 16-bit relative branch, prefix 0x10
inline constexpr std::uint8_t OP_LBRANCH = 42;      // 16-bit relative branch
inline constexpr std::uint8_t OP_SINGLE = 43;       // memory operand, direct opcode = base & 0x0F
inline constexpr std::uint8_t OP_ACC8 = 44;         // memory operand or 8-bit immediate
inline constexpr std::uint8_t OP_STORE_P10 = 45;    // memory operand only, prefix 0x10
inline constexpr std::uint8_t OP_STORE = 46;        // memory operand only
inline constexpr std::uint8_t OP_WORD_P11 = 47;     // memory operand or 16-bit immediate, prefix 0x11
inline constexpr std::uint8_t OP_WORD_P10 = 48;     // memory operand or 16-bit immediate, prefix 0x10
inline constexpr std::uint8_t OP_WORD = 49;         // memory operand or 16-bit immediate
inline constexpr std::uint8_t OP_LEA = 50;          // indexed operand only
inline constexpr std::uint8_t OP_STACK_S = 51;      // register list, S stack
inline constexpr std::uint8_t OP_STACK_U = 52;      // register list, U stack
inline constexpr std::uint8_t OP_REG_PAIR = 53;     // tfr / exg
inline constexpr std::uint8_t OP_CC_IMM = 54;       // 8-bit immediate only
inline constexpr std::uint8_t OP_INHERENT_P11 = 55; // no operand, prefix 0x11
inline constexpr std::uint8_t OP_INHERENT_P10 = 56; // no operand, prefix 0x10
inline constexpr std::uint8_t OP_INHERENT = 57;     // no operand
inline constexpr std::uint8_t OP_COMPAT = 70;       // 6800 mnemonic: value indexes compat_sequences
inline constexpr std::uint8_t OP_SETDP = 80;        // the .setdp directive


inline constexpr MnemonicRow machine_rows[] = {
    // 8-bit branches (bsr is the table's last row, at the end)
    {"bra", OP_BRANCH, 0, 0x20},
    {"brn", OP_BRANCH, 0, 0x21},
    {"bhi", OP_BRANCH, 0, 0x22},
    {"bls", OP_BRANCH, 0, 0x23},
    {"blos", OP_BRANCH, 0, 0x23},
    {"bcc", OP_BRANCH, 0, 0x24},
    {"bhs", OP_BRANCH, 0, 0x24},
    {"bhis", OP_BRANCH, 0, 0x24},
    {"bcs", OP_BRANCH, 0, 0x25},
    {"blo", OP_BRANCH, 0, 0x25},
    {"bne", OP_BRANCH, 0, 0x26},
    {"beq", OP_BRANCH, 0, 0x27},
    {"bvc", OP_BRANCH, 0, 0x28},
    {"bvs", OP_BRANCH, 0, 0x29},
    {"bpl", OP_BRANCH, 0, 0x2A},
    {"bmi", OP_BRANCH, 0, 0x2B},
    {"bge", OP_BRANCH, 0, 0x2C},
    {"blt", OP_BRANCH, 0, 0x2D},
    {"bgt", OP_BRANCH, 0, 0x2E},
    {"ble", OP_BRANCH, 0, 0x2F},
    // 16-bit branches
    {"lbrn", OP_LBRANCH_P10, 0, 0x21},
    {"lbhi", OP_LBRANCH_P10, 0, 0x22},
    {"lbls", OP_LBRANCH_P10, 0, 0x23},
    {"lblos", OP_LBRANCH_P10, 0, 0x23},
    {"lbcc", OP_LBRANCH_P10, 0, 0x24},
    {"lbhs", OP_LBRANCH_P10, 0, 0x24},
    {"lbhis", OP_LBRANCH_P10, 0, 0x24},
    {"lbcs", OP_LBRANCH_P10, 0, 0x25},
    {"lblo", OP_LBRANCH_P10, 0, 0x25},
    {"lbne", OP_LBRANCH_P10, 0, 0x26},
    {"lbeq", OP_LBRANCH_P10, 0, 0x27},
    {"lbvc", OP_LBRANCH_P10, 0, 0x28},
    {"lbvs", OP_LBRANCH_P10, 0, 0x29},
    {"lbpl", OP_LBRANCH_P10, 0, 0x2A},
    {"lbmi", OP_LBRANCH_P10, 0, 0x2B},
    {"lbge", OP_LBRANCH_P10, 0, 0x2C},
    {"lblt", OP_LBRANCH_P10, 0, 0x2D},
    {"lbgt", OP_LBRANCH_P10, 0, 0x2E},
    {"lble", OP_LBRANCH_P10, 0, 0x2F},
    {"lbra", OP_LBRANCH, 0, 0x16},
    {"lbsr", OP_LBRANCH, 0, 0x17},
    // read-modify-write on memory, and jmp
    {"neg", OP_SINGLE, 0, 0x40},
    {"com", OP_SINGLE, 0, 0x43},
    {"lsr", OP_SINGLE, 0, 0x44},
    {"ror", OP_SINGLE, 0, 0x46},
    {"asr", OP_SINGLE, 0, 0x47},
    {"asl", OP_SINGLE, 0, 0x48},
    {"lsl", OP_SINGLE, 0, 0x48},
    {"rol", OP_SINGLE, 0, 0x49},
    {"dec", OP_SINGLE, 0, 0x4A},
    {"inc", OP_SINGLE, 0, 0x4C},
    {"tst", OP_SINGLE, 0, 0x4D},
    {"clr", OP_SINGLE, 0, 0x4F},
    {"jmp", OP_SINGLE, 0, 0x4E},
    // 8-bit accumulator operations (6800 spellings share the 6809 opcodes)
    {"ldaa", OP_ACC8, 0, 0x86},
    {"ldab", OP_ACC8, 0, 0xC6},
    {"oraa", OP_ACC8, 0, 0x8A},
    {"orab", OP_ACC8, 0, 0xCA},
    {"suba", OP_ACC8, 0, 0x80},
    {"subb", OP_ACC8, 0, 0xC0},
    {"cmpa", OP_ACC8, 0, 0x81},
    {"cmpb", OP_ACC8, 0, 0xC1},
    {"sbca", OP_ACC8, 0, 0x82},
    {"sbcb", OP_ACC8, 0, 0xC2},
    {"anda", OP_ACC8, 0, 0x84},
    {"andb", OP_ACC8, 0, 0xC4},
    {"bita", OP_ACC8, 0, 0x85},
    {"bitb", OP_ACC8, 0, 0xC5},
    {"lda", OP_ACC8, 0, 0x86},
    {"ldb", OP_ACC8, 0, 0xC6},
    {"eora", OP_ACC8, 0, 0x88},
    {"eorb", OP_ACC8, 0, 0xC8},
    {"adca", OP_ACC8, 0, 0x89},
    {"adcb", OP_ACC8, 0, 0xC9},
    {"ora", OP_ACC8, 0, 0x8A},
    {"orb", OP_ACC8, 0, 0xCA},
    {"adda", OP_ACC8, 0, 0x8B},
    {"addb", OP_ACC8, 0, 0xCB},
    // stores and jsr: memory operand only
    {"sty", OP_STORE_P10, 0, 0x8F},
    {"sts", OP_STORE_P10, 0, 0xCF},
    {"staa", OP_STORE, 0, 0x87},
    {"stab", OP_STORE, 0, 0xC7},
    {"sta", OP_STORE, 0, 0x87},
    {"stb", OP_STORE, 0, 0xC7},
    {"std", OP_STORE, 0, 0xCD},
    {"stx", OP_STORE, 0, 0x8F},
    {"stu", OP_STORE, 0, 0xCF},
    {"jsr", OP_STORE, 0, 0x8D},
    // 16-bit operations
    {"cmpu", OP_WORD_P11, 0, 0x83},
    {"cmps", OP_WORD_P11, 0, 0x8C},
    {"cmpd", OP_WORD_P10, 0, 0x83},
    {"cmpy", OP_WORD_P10, 0, 0x8C},
    {"ldy", OP_WORD_P10, 0, 0x8E},
    {"lds", OP_WORD_P10, 0, 0xCE},
    {"subd", OP_WORD, 0, 0x83},
    {"addd", OP_WORD, 0, 0xC3},
    {"cmpx", OP_WORD, 0, 0x8C},
    {"cpx", OP_WORD, 0, 0x8C},
    {"ldd", OP_WORD, 0, 0xCC},
    {"ldx", OP_WORD, 0, 0x8E},
    {"ldu", OP_WORD, 0, 0xCE},
    // effective address
    {"leax", OP_LEA, 0, 0x30},
    {"leay", OP_LEA, 0, 0x31},
    {"leas", OP_LEA, 0, 0x32},
    {"leau", OP_LEA, 0, 0x33},
    // register lists and pairs
    {"pshs", OP_STACK_S, 0, 0x34},
    {"puls", OP_STACK_S, 0, 0x35},
    {"pshu", OP_STACK_U, 0, 0x36},
    {"pulu", OP_STACK_U, 0, 0x37},
    {"exg", OP_REG_PAIR, 0, 0x1E},
    {"tfr", OP_REG_PAIR, 0, 0x1F},
    // condition code immediates
    {"cwai", OP_CC_IMM, 0, 0x3C},
    {"orcc", OP_CC_IMM, 0, 0x1A},
    {"andcc", OP_CC_IMM, 0, 0x1C},
    // inherent
    {"swi3", OP_INHERENT_P11, 0, 0x3F},
    {"swi2", OP_INHERENT_P10, 0, 0x3F},
    {"swi1", OP_INHERENT, 0, 0x3F},
    {"abx", OP_INHERENT, 0, 0x3A},
    {"asla", OP_INHERENT, 0, 0x48},
    {"aslb", OP_INHERENT, 0, 0x58},
    {"asra", OP_INHERENT, 0, 0x47},
    {"asrb", OP_INHERENT, 0, 0x57},
    {"clra", OP_INHERENT, 0, 0x4F},
    {"clrb", OP_INHERENT, 0, 0x5F},
    {"coma", OP_INHERENT, 0, 0x43},
    {"comb", OP_INHERENT, 0, 0x53},
    {"daa", OP_INHERENT, 0, 0x19},
    {"deca", OP_INHERENT, 0, 0x4A},
    {"decb", OP_INHERENT, 0, 0x5A},
    {"inca", OP_INHERENT, 0, 0x4C},
    {"incb", OP_INHERENT, 0, 0x5C},
    {"lsla", OP_INHERENT, 0, 0x48},
    {"lslb", OP_INHERENT, 0, 0x58},
    {"lsra", OP_INHERENT, 0, 0x44},
    {"lsrb", OP_INHERENT, 0, 0x54},
    {"mul", OP_INHERENT, 0, 0x3D},
    {"nega", OP_INHERENT, 0, 0x40},
    {"negb", OP_INHERENT, 0, 0x50},
    {"nop", OP_INHERENT, 0, 0x12},
    {"rola", OP_INHERENT, 0, 0x49},
    {"rolb", OP_INHERENT, 0, 0x59},
    {"rora", OP_INHERENT, 0, 0x46},
    {"rorb", OP_INHERENT, 0, 0x56},
    {"rti", OP_INHERENT, 0, 0x3B},
    {"rts", OP_INHERENT, 0, 0x39},
    {"sex", OP_INHERENT, 0, 0x1D},
    {"swi", OP_INHERENT, 0, 0x3F},
    {"sync", OP_INHERENT, 0, 0x13},
    {"tsta", OP_INHERENT, 0, 0x4D},
    {"tstb", OP_INHERENT, 0, 0x5D},
    // 6800 mnemonics without a 6809 counterpart (value: index into compat_sequences)
    {"aba", OP_COMPAT, 0, 0},
    {"cba", OP_COMPAT, 0, 1},
    {"clc", OP_COMPAT, 0, 2},
    {"cli", OP_COMPAT, 0, 3},
    {"clv", OP_COMPAT, 0, 4},
    {"des", OP_COMPAT, 0, 5},
    {"dex", OP_COMPAT, 0, 6},
    {"ins", OP_COMPAT, 0, 7},
    {"inx", OP_COMPAT, 0, 8},
    {"psha", OP_COMPAT, 0, 9},
    {"pshb", OP_COMPAT, 0, 10},
    {"pula", OP_COMPAT, 0, 11},
    {"pulb", OP_COMPAT, 0, 12},
    {"sba", OP_COMPAT, 0, 13},
    {"sec", OP_COMPAT, 0, 14},
    {"sei", OP_COMPAT, 0, 15},
    {"sev", OP_COMPAT, 0, 16},
    {"tab", OP_COMPAT, 0, 17},
    {"tap", OP_COMPAT, 0, 18},
    {"tba", OP_COMPAT, 0, 19},
    {"tpa", OP_COMPAT, 0, 20},
    {"tsx", OP_COMPAT, 0, 21},
    {"txs", OP_COMPAT, 0, 22},
    {"wai", OP_COMPAT, 0, 23},
    // the last row of the whole table
    {"bsr", OP_BRANCH, MNEMONIC_LAST_ROW, 0x8D},
};

// 6809 code for each OP_COMPAT row: emitted in order up to the first 0x00 byte or all four.
inline constexpr std::array<std::array<std::uint8_t, 4>, 24> compat_sequences = {{
    {0x34, 0x04, 0xAB, 0xE0}, // aba: pshs b; adda ,s+
    {0x34, 0x04, 0xA1, 0xE0}, // cba: pshs b; cmpa ,s+
    {0x1C, 0xFE, 0x00, 0x00}, // clc: andcc #0xFE
    {0x1C, 0xEF, 0x00, 0x00}, // cli: andcc #0xEF
    {0x1C, 0xFD, 0x00, 0x00}, // clv: andcc #0xFD
    {0x32, 0x7F, 0x00, 0x00}, // des: leas -1,s
    {0x30, 0x1F, 0x00, 0x00}, // dex: leax -1,x
    {0x32, 0x61, 0x00, 0x00}, // ins: leas 1,s
    {0x30, 0x01, 0x00, 0x00}, // inx: leax 1,x
    {0x34, 0x02, 0x00, 0x00}, // psha: pshs a
    {0x34, 0x04, 0x00, 0x00}, // pshb: pshs b
    {0x35, 0x02, 0x00, 0x00}, // pula: puls a
    {0x35, 0x04, 0x00, 0x00}, // pulb: puls b
    {0x34, 0x04, 0xA0, 0xE0}, // sba: pshs b; suba ,s+
    {0x1A, 0x01, 0x00, 0x00}, // sec: orcc #0x01
    {0x1A, 0x10, 0x00, 0x00}, // sei: orcc #0x10
    {0x1A, 0x02, 0x00, 0x00}, // sev: orcc #0x02
    {0x1F, 0x89, 0x4D, 0x00}, // tab: tfr a,b; tsta
    {0x1F, 0x8A, 0x00, 0x00}, // tap: tfr a,cc
    {0x1F, 0x98, 0x5D, 0x00}, // tba: tfr b,a; tstb
    {0x1F, 0xA8, 0x00, 0x00}, // tpa: tfr cc,a
    {0x1F, 0x41, 0x00, 0x00}, // tsx: tfr s,x
    {0x1F, 0x14, 0x00, 0x00}, // txs: tfr x,s
    {0x3C, 0xFF, 0x00, 0x00}, // wai: cwai #0xFF
}};
// clang-format on
