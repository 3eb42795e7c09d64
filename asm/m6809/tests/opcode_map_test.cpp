// Checks the instruction rows and cycle tables against the 6809's published opcode map, so a
// wrong base opcode or kind shows up as a wrong derived form.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <set>
#include <string>

#include "m6809/cycle_tables.h"
#include "m6809/instruction_table.h"
#include "m6809/register_tables.h"
#include "published_opcodes.h"

namespace {

using namespace published;

// Proves that the assembler's compact rows expand to the published opcodes. Each test takes a name
// from the published tables, finds its row here by exact, case-sensitive match, derives opcodes
// from the row's value and kind, and looks those up in the cycle page the prefix selects. A
// missing name yields null, so callers assert on it before reading the row. Further tests check
// the compat sequences, the indexed extras, the register codes and the unused opcodes against the
// same tables.
const MnemonicRow *find_row(const char *name) {
    for (const auto &row : machine_rows)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

// The prefix lives in the row's kind, not in its value, so cmpd and subd can share base 0x83 and
// differ only here. A new prefixed kind must be added, or it falls to the default and reads as
// unprefixed.
int prefix_of_kind(int kind) {
    switch (kind) {
    case OP_LBRANCH_P10:
    case OP_STORE_P10:
    case OP_WORD_P10:
    case OP_INHERENT_P10: return 0x10;
    case OP_WORD_P11:
    case OP_INHERENT_P11: return 0x11;
    default: return 0;
    }
}

// Only these kinds use the base itself as an opcode. For the others the base is just a seed for
// the derived forms.
bool has_immediate(int kind) {
    return kind == OP_ACC8 || kind == OP_WORD || kind == OP_WORD_P10 || kind == OP_WORD_P11;
}

// The base cycle count the tables give for an opcode, 0x80 when none.
int table_cycles(int prefix, int opcode) {
    // The same opcode byte means different instructions on different pages, so the prefix picks
    // the table before the byte indexes it.
    const CycleTable &page = prefix == 0x10   ? cycles_page10
                             : prefix == 0x11 ? cycles_page11
                                              : cycles_page0;
    int entry = page[static_cast<std::size_t>(opcode)];
    // CYCLES_NONE is returned before masking, since the mask could turn it into an
    // ordinary-looking count.
    return entry == CYCLES_NONE ? entry : entry & CYCLES_BASE_MASK;
}

TEST(OpcodeMap, MemoryFormsDerivedFromRowsMatchThePublishedMap) {
    for (const auto &want : memory_forms) {
        SCOPED_TRACE(want.name);
        const MnemonicRow *row = find_row(want.name);
        ASSERT_NE(row, nullptr);
        // The base is the immediate opcode where one exists. For lda, 0x86 gives 0x96 direct, 0xA6
        // indexed and 0xB6 extended by setting bits 4 and 5.
        int base = static_cast<int>(row->value & 0xFFFF);
        EXPECT_EQ(prefix_of_kind(row->kind), want.prefix);
        // The lea instructions have an indexed form only, so their other derived opcodes are
        // forced to NO instead of being computed.
        bool lea = row->kind == OP_LEA;
        EXPECT_EQ(has_immediate(row->kind) ? base : NO, want.immediate);
        // Single-operand instructions break the pattern: their direct form clears the high nibble.
        // A base of 0x40 gives 0x00 direct, 0x60 indexed and 0x70 extended.
        int direct = lea ? NO : row->kind == OP_SINGLE ? (base & 0x0F) : (base | 0x10);
        EXPECT_EQ(direct, want.direct);
        EXPECT_EQ(base | 0x20, want.indexed);
        EXPECT_EQ(lea ? NO : (base | 0x30), want.extended);
        // NO is -1 and would become a huge index once cast to size_t, so each optional form is
        // guarded before its lookup. Every memory instruction has an indexed form, so that lookup
        // needs no guard.
        if (want.immediate != NO) {
            EXPECT_EQ(table_cycles(want.prefix, want.immediate), want.cycles_imm);
        }
        if (want.direct != NO) {
            EXPECT_EQ(table_cycles(want.prefix, want.direct), want.cycles_dir);
        }
        if (want.extended != NO) {
            EXPECT_EQ(table_cycles(want.prefix, want.extended), want.cycles_ext);
        }
        EXPECT_EQ(table_cycles(want.prefix, want.indexed), want.cycles_idx);
        // every indexed form adds its postbyte's cycles
        const CycleTable &page = want.prefix == 0x10   ? cycles_page10
                                 : want.prefix == 0x11 ? cycles_page11
                                                       : cycles_page0;
        EXPECT_TRUE(page[static_cast<std::size_t>(want.indexed)] & CYCLES_INDEXED);
        // a store has no immediate opcode on the processor, and the table shows none for it
        if (want.immediate == NO && want.name[0] == 's' && want.name[1] == 't') {
            EXPECT_EQ(table_cycles(want.prefix, base), CYCLES_NONE);
        }
    }
}

TEST(OpcodeMap, FixedOpcodesMatchThePublishedMap) {
    for (const auto &want : fixed_forms) {
        SCOPED_TRACE(want.name);
        const MnemonicRow *row = find_row(want.name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(prefix_of_kind(row->kind), want.prefix);
        // Here the value is the complete opcode byte, used as it stands with no bits added.
        EXPECT_EQ(static_cast<int>(row->value), want.opcode);
        EXPECT_EQ(table_cycles(want.prefix, want.opcode), want.cycles);
        bool stack = row->kind == OP_STACK_S || row->kind == OP_STACK_U;
        // The stack flag is read from page 0 only, so the prefix test keeps a prefixed opcode from
        // borrowing the flag of the unprefixed one. The equality works both ways: a stack row must
        // have the flag and any other row must not.
        EXPECT_EQ((cycles_page0[static_cast<std::size_t>(want.opcode)] & CYCLES_STACK) != 0 &&
                      want.prefix == 0,
                  stack);
    }
}

TEST(OpcodeMap, EveryRowIsAccountedForOnceAndBsrIsLast) {
    std::set<std::string> expected;
    for (const auto &f : memory_forms)
        expected.insert(f.name);
    for (const auto &f : fixed_forms)
        expected.insert(f.name);
    for (const char *name : compat_names)
        expected.insert(name);

    std::set<std::string> seen;
    for (const auto &row : machine_rows) {
        // The insert reports false for a name already seen. That matters because find_row returns
        // the first match and would hide a second row.
        EXPECT_TRUE(seen.insert(row.name).second) << "duplicate row " << row.name;
        EXPECT_TRUE(expected.count(row.name)) << "row without a published form: " << row.name;
        for (const char *c = row.name; *c; ++c)
            EXPECT_FALSE(*c >= 'A' && *c <= 'Z') << row.name;
        EXPECT_LE(row.value, 0xFFFFu);
    }
    // Unexpected rows were caught in the loop; this comparison also catches published names that
    // have no row.
    EXPECT_EQ(seen, expected);

    const MnemonicRow &last = machine_rows[std::size(machine_rows) - 1];
    EXPECT_STREQ(last.name, "bsr");
    EXPECT_EQ(last.flags, MNEMONIC_LAST_ROW);
    // Adding one to i, rather than subtracting one from the size, avoids unsigned wraparound. Only
    // the final row may carry the end flag.
    for (std::size_t i = 0; i + 1 < std::size(machine_rows); ++i)
        EXPECT_EQ(machine_rows[i].flags, 0) << machine_rows[i].name;
}

TEST(OpcodeMap, CompatRowsIndexTheirSequenceInOrder) {
    // The row's value is an index into the compat tables, not an opcode, so "cba", second in the
    // list, must hold 1.
    for (int i = 0; i < 24; ++i) {
        const MnemonicRow *row = find_row(compat_names[i]);
        ASSERT_NE(row, nullptr) << compat_names[i];
        EXPECT_EQ(row->kind, OP_COMPAT);
        EXPECT_EQ(static_cast<int>(row->value), i) << compat_names[i];
    }
}

// A compat sequence is real 6809 code: walking it instruction by instruction with the published
// lengths must end exactly at its end, and its shown cycles must equal the sum of the parts.
TEST(OpcodeMap, CompatSequencesAreWholeInstructionsWithMatchingCycles) {
    for (std::size_t i = 0; i < compat_sequences.size(); ++i) {
        SCOPED_TRACE(compat_names[i]);
        const auto &seq = compat_sequences[i];
        std::size_t length = 0;
        // A sequence holds at most four bytes and a shorter one ends at its first zero, so a zero
        // can't serve as an opcode or operand inside it.
        while (length < 4 && seq[length] != 0)
            ++length;
        std::size_t pos = 0;
        int cycles = 0;
        while (pos < length) {
            int entry = cycles_page0[seq[pos]];
            ASSERT_NE(entry, CYCLES_NONE);
            int base = entry & CYCLES_BASE_MASK;
            // These opcodes carry an operand byte that the tests below wouldn't reveal. Treated as
            // inherent, they would leave that byte to be read as the next opcode.
            if (seq[pos] == 0x1A || seq[pos] == 0x1C || seq[pos] == 0x3C || seq[pos] == 0x1F) {
                cycles += base;
                pos += 2; // immediate byte or register pair
            } else if (entry & CYCLES_STACK) {
                // One cycle is added per bit set in the register mask: 0x34 with mask 0x06 costs 5
                // + 2 = 7.
                cycles += base + std::popcount(static_cast<unsigned>(seq[pos + 1]));
                pos += 2;
            } else if (entry & CYCLES_INDEXED) {
                std::uint8_t post = seq[pos + 1];
                // With bit 7 clear the postbyte holds a 5-bit offset, costing one extra cycle.
                // Otherwise the low five bits select the mode and the register bits drop out: adda
                // with 0xE0 (,s+) costs 4 + 2 = 6.
                cycles += base + ((post & 0x80) ? indexed_extra_cycles[post & 0x1F] : 1);
                pos += 2;
            } else {
                cycles += base;
                pos += 1; // inherent
            }
        }
        // Two-byte steps can overshoot, so a sequence cut off in the middle of an instruction ends
        // with pos above length.
        EXPECT_EQ(pos, length);
        EXPECT_EQ(cycles, compat_cycles[i]);
    }
}

// Extra cycles of the indexed modes, from the data sheet's postbyte table.
TEST(OpcodeMap, IndexedExtraCyclesFollowThePostbyteTable) {
    // Bit 4 of the postbyte marks indirection and stays in the index, so 0x84 and 0x94 use
    // separate entries, 4 and 20. The indirect form of a mode costs three cycles more.
    struct Mode {
        int postbyte;
        int extra;
        const char *form;
    };
    // clang-format off
    constexpr Mode modes[] = {
        {0x80, 2, ",r+"},   {0x81, 3, ",r++"},   {0x82, 2, ",-r"},    {0x83, 3, ",--r"},
        {0x84, 0, ",r"},    {0x85, 1, "b,r"},    {0x86, 1, "a,r"},    {0x88, 1, "n8,r"},
        {0x89, 4, "n16,r"}, {0x8B, 4, "d,r"},    {0x8C, 1, "n8,pc"},  {0x8D, 5, "n16,pc"},
        {0x91, 6, "[,r++]"}, {0x93, 6, "[,--r]"}, {0x94, 3, "[,r]"},  {0x95, 4, "[b,r]"},
        {0x96, 4, "[a,r]"}, {0x98, 4, "[n8,r]"}, {0x99, 7, "[n16,r]"}, {0x9B, 7, "[d,r]"},
        {0x9C, 4, "[n8,pc]"}, {0x9D, 8, "[n16,pc]"}, {0x9F, 5, "[n]"},
    };
    // clang-format on
    for (const auto &m : modes)
        EXPECT_EQ(indexed_extra_cycles[m.postbyte & 0x1F], m.extra) << m.form;
}

// Register codes as the processor's postbyte and register fields use them.
TEST(OpcodeMap, RegisterCodesMatchThePostbyteAndPairFields) {
    // Walks to the empty name that ends each table. A missing name gives -1, which masks to 0xFF
    // and still matches none of the values expected below.
    auto code = [](const RegisterName *table, const char *name) {
        for (; table->name[0]; ++table)
            if (std::strcmp(table->name, name) == 0)
                return static_cast<int>(table->code);
        return -1;
    };
    // Position is the register's 4-bit field value. Codes 6 and 7 are left blank and skipped,
    // which puts the 8-bit registers at 8 and up.
    const char *pair_order[] = {"d", "x", "y", "u", "s", "pc", "", "", "a", "b", "cc", "dp"};
    for (int field = 0; field < 12; ++field)
        if (pair_order[field][0]) {
            EXPECT_EQ(code(transfer_registers, pair_order[field]) & 0xFF, field)
                << pair_order[field];
        }
    const char *index_order[] = {"x", "y", "u", "s"};
    for (int r = 0; r < 4; ++r) {
        // The register number sits in bits 5 and 6 and the auto-step mode in the low bits, so
        // "--s" is 0x60 | 3 = 0x63.
        EXPECT_EQ(code(index_registers, index_order[r]) & 0xFF, r << 5);
        EXPECT_EQ(code(auto_step1_registers, (std::string(index_order[r]) + "+").c_str()) & 0xFF,
                  r << 5);
        EXPECT_EQ(code(auto_step2_registers, (std::string(index_order[r]) + "++").c_str()) & 0xFF,
                  (r << 5) | 1);
        EXPECT_EQ(code(auto_step1_registers, (std::string("-") + index_order[r]).c_str()) & 0xFF,
                  (r << 5) | 2);
        EXPECT_EQ(code(auto_step2_registers, (std::string("--") + index_order[r]).c_str()) & 0xFF,
                  (r << 5) | 3);
    }
    // 0x80 | mode: b,r 0x85; a,r 0x86; d,r 0x8B
    EXPECT_EQ(code(acc_offset_registers, "b"), 0x05);
    EXPECT_EQ(code(acc_offset_registers, "a"), 0x06);
    EXPECT_EQ(code(acc_offset_registers, "d"), 0x0B);
    EXPECT_EQ(code(pc_registers, "pc"), 0x0C);
    EXPECT_EQ(code(pcr_registers, "pcr"), 0x0C);
    // push/pull mask: cc a b dp x y (u|s) pc from bit 0 to 7, d = a|b
    const char *mask_order[] = {"cc", "a", "b", "dp", "x", "y", "", "pc"};
    // Bit 6 is blank because it names the other stack pointer, which depends on the stack used and
    // is checked separately below.
    for (int bit = 0; bit < 8; ++bit) {
        if (!mask_order[bit][0])
            continue;
        EXPECT_EQ(code(s_stack_registers, mask_order[bit]), 1 << bit) << mask_order[bit];
        EXPECT_EQ(code(u_stack_registers, mask_order[bit]), 1 << bit) << mask_order[bit];
    }
    EXPECT_EQ(code(s_stack_registers, "u"), 0x40);
    // A stack instruction can't list its own pointer, so the name must be absent from that table.
    EXPECT_EQ(code(s_stack_registers, "s"), -1);
    EXPECT_EQ(code(u_stack_registers, "s"), 0x40);
    EXPECT_EQ(code(u_stack_registers, "u"), -1);
    EXPECT_EQ(code(s_stack_registers, "d"), 0x06);
}

// Opcodes the processor does not have show no count; the prefix entries lead to their pages.
TEST(OpcodeMap, NonexistentOpcodesHaveNoCycleCount) {
    // The last five are where immediate forms of sta, stx, stb, std and stu would fall.
    constexpr int page0_holes[] = {0x01, 0x02, 0x05, 0x0B, 0x14, 0x15, 0x18, 0x1B, 0x38,
                                   0x3E, 0x41, 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x5E, 0x61,
                                   0x65, 0x71, 0x87, 0x8F, 0xC7, 0xCD, 0xCF};
    for (int op : page0_holes)
        EXPECT_EQ(cycles_page0[static_cast<std::size_t>(op)], CYCLES_NONE) << std::hex << op;
    EXPECT_EQ(cycles_page0[0x10], CYCLES_PAGE10);
    EXPECT_EQ(cycles_page0[0x11], CYCLES_PAGE11);
    // Counting the used entries catches a stray one that no published name would ever look up.
    // Aliases such as lbcc and lbhs share an opcode and count once, giving 38 and 9.
    int page10_used = 0, page11_used = 0;
    for (int i = 0; i < 256; ++i) {
        page10_used += cycles_page10[static_cast<std::size_t>(i)] != CYCLES_NONE;
        page11_used += cycles_page11[static_cast<std::size_t>(i)] != CYCLES_NONE;
    }
    // 15 long branches, swi2, and 4 forms each of cmpd, cmpy, ldy, lds, sty, sts (stores: 3)
    EXPECT_EQ(page10_used, 15 + 1 + 4 * 4 + 3 * 2);
    // swi3 and 4 forms each of cmpu, cmps
    EXPECT_EQ(page11_used, 1 + 4 * 2);
}

} // namespace
