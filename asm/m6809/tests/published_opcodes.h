// The 6809's published opcode map, written out from the processor's data sheet independently
// of the assembler's own rows: for every mnemonic, the opcode (with prefix) and the base cycle
// count of each addressing mode it has.
#pragma once

// The tables below are laid out by hand, column under column.
// clang-format off

namespace published {

// Supplies the expected values that the assembler's instruction rows and cycle tables are compared
// with. Instructions with a memory operand list one opcode and count per addressing mode, those
// with a single encoding list just one of each, and the compat names stand apart because they
// expand to sequences. The three lists together must name every assembler row, aliases included.
// NO is negative because zero is a real opcode: neg has 0x00 as its direct form.
constexpr int NO = -1; // the form does not exist

// One row covers all the modes of a mnemonic, so the regular steps between opcodes can be checked
// from a single base.
struct PublishedForms {
    // Matched exactly against the assembler's lowercase name. Aliases such as lda and ldaa need a
    // row each, even with identical numbers.
    const char *name;
    // Selects the cycle page and tells apart instructions with the same opcode byte: 0x83 is subd
    // alone, cmpd after 0x10 and cmpu after 0x11.
    int prefix;                          // 0x10, 0x11 or 0 for none
    // Any of these except indexed may be NO, which the checks test for before using the value as
    // an index.
    int immediate, direct, indexed, extended; // opcode bytes (after the prefix)
    // A count of 0 stands beside each NO and is never compared. The indexed count leaves out the
    // postbyte's share: lda ,x+ takes 4 plus 2 more, 6 in all.
    int cycles_imm, cycles_dir, cycles_idx, cycles_ext; // base counts; indexed before extras
};

// Memory-operand instructions.
constexpr PublishedForms memory_forms[] = {
    // name    pfx   imm   dir   idx   ext    cycles: imm dir idx ext
    {"suba", 0, 0x80, 0x90, 0xA0, 0xB0, 2, 4, 4, 5},
    {"cmpa", 0, 0x81, 0x91, 0xA1, 0xB1, 2, 4, 4, 5},
    {"sbca", 0, 0x82, 0x92, 0xA2, 0xB2, 2, 4, 4, 5},
    {"anda", 0, 0x84, 0x94, 0xA4, 0xB4, 2, 4, 4, 5},
    {"bita", 0, 0x85, 0x95, 0xA5, 0xB5, 2, 4, 4, 5},
    {"lda", 0, 0x86, 0x96, 0xA6, 0xB6, 2, 4, 4, 5},
    {"ldaa", 0, 0x86, 0x96, 0xA6, 0xB6, 2, 4, 4, 5},
    {"eora", 0, 0x88, 0x98, 0xA8, 0xB8, 2, 4, 4, 5},
    {"adca", 0, 0x89, 0x99, 0xA9, 0xB9, 2, 4, 4, 5},
    {"ora", 0, 0x8A, 0x9A, 0xAA, 0xBA, 2, 4, 4, 5},
    {"oraa", 0, 0x8A, 0x9A, 0xAA, 0xBA, 2, 4, 4, 5},
    {"adda", 0, 0x8B, 0x9B, 0xAB, 0xBB, 2, 4, 4, 5},
    {"subb", 0, 0xC0, 0xD0, 0xE0, 0xF0, 2, 4, 4, 5},
    {"cmpb", 0, 0xC1, 0xD1, 0xE1, 0xF1, 2, 4, 4, 5},
    {"sbcb", 0, 0xC2, 0xD2, 0xE2, 0xF2, 2, 4, 4, 5},
    {"andb", 0, 0xC4, 0xD4, 0xE4, 0xF4, 2, 4, 4, 5},
    {"bitb", 0, 0xC5, 0xD5, 0xE5, 0xF5, 2, 4, 4, 5},
    {"ldb", 0, 0xC6, 0xD6, 0xE6, 0xF6, 2, 4, 4, 5},
    {"ldab", 0, 0xC6, 0xD6, 0xE6, 0xF6, 2, 4, 4, 5},
    {"eorb", 0, 0xC8, 0xD8, 0xE8, 0xF8, 2, 4, 4, 5},
    {"adcb", 0, 0xC9, 0xD9, 0xE9, 0xF9, 2, 4, 4, 5},
    {"orb", 0, 0xCA, 0xDA, 0xEA, 0xFA, 2, 4, 4, 5},
    {"orab", 0, 0xCA, 0xDA, 0xEA, 0xFA, 2, 4, 4, 5},
    {"addb", 0, 0xCB, 0xDB, 0xEB, 0xFB, 2, 4, 4, 5},
    {"sta", 0, NO, 0x97, 0xA7, 0xB7, 0, 4, 4, 5},
    {"staa", 0, NO, 0x97, 0xA7, 0xB7, 0, 4, 4, 5},
    {"stb", 0, NO, 0xD7, 0xE7, 0xF7, 0, 4, 4, 5},
    {"stab", 0, NO, 0xD7, 0xE7, 0xF7, 0, 4, 4, 5},
    {"subd", 0, 0x83, 0x93, 0xA3, 0xB3, 4, 6, 6, 7},
    {"addd", 0, 0xC3, 0xD3, 0xE3, 0xF3, 4, 6, 6, 7},
    {"cmpx", 0, 0x8C, 0x9C, 0xAC, 0xBC, 4, 6, 6, 7},
    {"cpx", 0, 0x8C, 0x9C, 0xAC, 0xBC, 4, 6, 6, 7},
    {"ldd", 0, 0xCC, 0xDC, 0xEC, 0xFC, 3, 5, 5, 6},
    {"ldx", 0, 0x8E, 0x9E, 0xAE, 0xBE, 3, 5, 5, 6},
    {"ldu", 0, 0xCE, 0xDE, 0xEE, 0xFE, 3, 5, 5, 6},
    {"std", 0, NO, 0xDD, 0xED, 0xFD, 0, 5, 5, 6},
    {"stx", 0, NO, 0x9F, 0xAF, 0xBF, 0, 5, 5, 6},
    {"stu", 0, NO, 0xDF, 0xEF, 0xFF, 0, 5, 5, 6},
    {"jsr", 0, NO, 0x9D, 0xAD, 0xBD, 0, 7, 7, 8},
    {"cmpd", 0x10, 0x83, 0x93, 0xA3, 0xB3, 5, 7, 7, 8},
    {"cmpy", 0x10, 0x8C, 0x9C, 0xAC, 0xBC, 5, 7, 7, 8},
    {"ldy", 0x10, 0x8E, 0x9E, 0xAE, 0xBE, 4, 6, 6, 7},
    {"lds", 0x10, 0xCE, 0xDE, 0xEE, 0xFE, 4, 6, 6, 7},
    {"sty", 0x10, NO, 0x9F, 0xAF, 0xBF, 0, 6, 6, 7},
    {"sts", 0x10, NO, 0xDF, 0xEF, 0xFF, 0, 6, 6, 7},
    {"cmpu", 0x11, 0x83, 0x93, 0xA3, 0xB3, 5, 7, 7, 8},
    {"cmps", 0x11, 0x8C, 0x9C, 0xAC, 0xBC, 5, 7, 7, 8},
    {"neg", 0, NO, 0x00, 0x60, 0x70, 0, 6, 6, 7},
    {"com", 0, NO, 0x03, 0x63, 0x73, 0, 6, 6, 7},
    {"lsr", 0, NO, 0x04, 0x64, 0x74, 0, 6, 6, 7},
    {"ror", 0, NO, 0x06, 0x66, 0x76, 0, 6, 6, 7},
    {"asr", 0, NO, 0x07, 0x67, 0x77, 0, 6, 6, 7},
    {"asl", 0, NO, 0x08, 0x68, 0x78, 0, 6, 6, 7},
    {"lsl", 0, NO, 0x08, 0x68, 0x78, 0, 6, 6, 7},
    {"rol", 0, NO, 0x09, 0x69, 0x79, 0, 6, 6, 7},
    {"dec", 0, NO, 0x0A, 0x6A, 0x7A, 0, 6, 6, 7},
    {"inc", 0, NO, 0x0C, 0x6C, 0x7C, 0, 6, 6, 7},
    {"tst", 0, NO, 0x0D, 0x6D, 0x7D, 0, 6, 6, 7},
    {"jmp", 0, NO, 0x0E, 0x6E, 0x7E, 0, 3, 3, 4},
    {"clr", 0, NO, 0x0F, 0x6F, 0x7F, 0, 6, 6, 7},
    {"leax", 0, NO, NO, 0x30, NO, 0, 0, 4, 0},
    {"leay", 0, NO, NO, 0x31, NO, 0, 0, 4, 0},
    {"leas", 0, NO, NO, 0x32, NO, 0, 0, 4, 0},
    {"leau", 0, NO, NO, 0x33, NO, 0, 0, 4, 0},
};

// Instructions with one fixed opcode: inherent, branches, register lists and pairs, cc
// immediates. The count is the data sheet's; long conditional branches show their taken
// count, stack instructions their count before the registers.
struct PublishedOpcode {
    const char *name;
    // Long forms don't all have one: lbra and lbsr are unprefixed, while the conditional long
    // branches reuse the short branch's byte after 0x10, so beq 0x27 becomes lbeq 0x10 0x27.
    int prefix;
    // Excludes the prefix, so it isn't unique by itself: swi, swi2 and swi3 are all 0x3F and only
    // the prefix separates them.
    int opcode;
    // A single number even where the real time varies. For pshs it is 5, and each register pushed
    // adds to that when the instruction runs.
    int cycles;
};

// Repeated opcodes are aliases, such as bcc, bhs and bhis at 0x24. Each spelling needs its own
// entry, because a row whose name is in none of the lists fails the accounting test. A new entry
// likewise fails until the assembler has a matching row.
constexpr PublishedOpcode fixed_forms[] = {
    {"bra", 0, 0x20, 3},  {"brn", 0, 0x21, 3},  {"bhi", 0, 0x22, 3},  {"bls", 0, 0x23, 3},
    {"blos", 0, 0x23, 3}, {"bcc", 0, 0x24, 3},  {"bhs", 0, 0x24, 3},  {"bhis", 0, 0x24, 3},
    {"bcs", 0, 0x25, 3},  {"blo", 0, 0x25, 3},  {"bne", 0, 0x26, 3},  {"beq", 0, 0x27, 3},
    {"bvc", 0, 0x28, 3},  {"bvs", 0, 0x29, 3},  {"bpl", 0, 0x2A, 3},  {"bmi", 0, 0x2B, 3},
    {"bge", 0, 0x2C, 3},  {"blt", 0, 0x2D, 3},  {"bgt", 0, 0x2E, 3},  {"ble", 0, 0x2F, 3},
    {"bsr", 0, 0x8D, 7},
    {"lbra", 0, 0x16, 5}, {"lbsr", 0, 0x17, 9},
    {"lbrn", 0x10, 0x21, 6},  {"lbhi", 0x10, 0x22, 6}, {"lbls", 0x10, 0x23, 6},
    {"lblos", 0x10, 0x23, 6}, {"lbcc", 0x10, 0x24, 6}, {"lbhs", 0x10, 0x24, 6},
    {"lbhis", 0x10, 0x24, 6}, {"lbcs", 0x10, 0x25, 6}, {"lblo", 0x10, 0x25, 6},
    {"lbne", 0x10, 0x26, 6},  {"lbeq", 0x10, 0x27, 6}, {"lbvc", 0x10, 0x28, 6},
    {"lbvs", 0x10, 0x29, 6},  {"lbpl", 0x10, 0x2A, 6}, {"lbmi", 0x10, 0x2B, 6},
    {"lbge", 0x10, 0x2C, 6},  {"lblt", 0x10, 0x2D, 6}, {"lbgt", 0x10, 0x2E, 6},
    {"lble", 0x10, 0x2F, 6},
    {"pshs", 0, 0x34, 5}, {"puls", 0, 0x35, 5}, {"pshu", 0, 0x36, 5}, {"pulu", 0, 0x37, 5},
    {"exg", 0, 0x1E, 8},  {"tfr", 0, 0x1F, 6},
    {"cwai", 0, 0x3C, 20}, {"orcc", 0, 0x1A, 3}, {"andcc", 0, 0x1C, 3},
    {"swi", 0, 0x3F, 19}, {"swi1", 0, 0x3F, 19}, {"swi2", 0x10, 0x3F, 20}, {"swi3", 0x11, 0x3F, 20},
    {"abx", 0, 0x3A, 3},  {"daa", 0, 0x19, 2},  {"mul", 0, 0x3D, 11}, {"nop", 0, 0x12, 2},
    {"rti", 0, 0x3B, 15}, {"rts", 0, 0x39, 5},  {"sex", 0, 0x1D, 2},  {"sync", 0, 0x13, 4},
    {"nega", 0, 0x40, 2}, {"coma", 0, 0x43, 2}, {"lsra", 0, 0x44, 2}, {"rora", 0, 0x46, 2},
    {"asra", 0, 0x47, 2}, {"asla", 0, 0x48, 2}, {"lsla", 0, 0x48, 2}, {"rola", 0, 0x49, 2},
    {"deca", 0, 0x4A, 2}, {"inca", 0, 0x4C, 2}, {"tsta", 0, 0x4D, 2}, {"clra", 0, 0x4F, 2},
    {"negb", 0, 0x50, 2}, {"comb", 0, 0x53, 2}, {"lsrb", 0, 0x54, 2}, {"rorb", 0, 0x56, 2},
    {"asrb", 0, 0x57, 2}, {"aslb", 0, 0x58, 2}, {"lslb", 0, 0x58, 2}, {"rolb", 0, 0x59, 2},
    {"decb", 0, 0x5A, 2}, {"incb", 0, 0x5C, 2}, {"tstb", 0, 0x5D, 2}, {"clrb", 0, 0x5F, 2},
};

// Names of 6800 instructions that the 6809 replaces with short sequences. Order matters: the
// position is the value the assembler's row must hold and the index of its sequence and cycle
// count, from "aba" at 0 to "wai" at 23. Inserting a name in the middle shifts all those after it,
// and the test that walks this list has the length 24 written in.
constexpr const char *compat_names[] = {
    "aba", "cba", "clc", "cli", "clv", "des", "dex", "ins", "inx", "psha", "pshb", "pula",
    "pulb", "sba", "sec", "sei", "sev", "tab", "tap", "tba", "tpa", "tsx", "txs", "wai"};

} // namespace published
// clang-format on
