// The 6809 encoder: one machine statement into bytes. The row's kind picks the handler; the
// handlers are grouped by operand class (branches, memory operands, register lists and pairs,
// condition-code immediates, inherent, 6800 sequences).
#include "machine.h"

#include <string_view>

#include "../errors.h"
#include "../expr.h"
#include "../lexer.h"
#include "../line_forms.h"
#include "../output/emit.h"
#include "../relocation.h"
#include "cycle_tables.h"
#include "encoder.h"
#include "instruction_table.h"
#include "operand_syntax.h"

namespace {

// --- branches -------------------------------------------------------------------------------

// The target as written, for the report of a branch out of reach.
std::string_view operand_text(std::size_t start) {
    if (start >= as.line_pos || as.line_pos >= as.line_buffer.size())
        return {};
    std::string_view text(as.line_buffer.data() + start, as.line_pos - start);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The operand of a branch, read from the line or taken from the line's form, with the read
// positions of its text for a report.
std::size_t take_branch_target(Expr &target, FormReader *form) {
    clear_expr(target);
    if (form) {
        eval_form_expr(*form, target);
        form->byte(); // FORM_SPAN
        const std::size_t start = form->byte();
        as.line_pos = form->byte();
        return start;
    }
    const std::size_t start = as.line_pos;
    eval_expr(target, 0);
    if (form_recording_terms())
        form_note_span(start, as.line_pos);
    return start;
}

void assemble_branch(int opcode, FormReader *form) {
    Expr target;
    const std::size_t operand_start = take_branch_target(target, form);
    emit_abs(1, opcode);
    if (in_current_area(target)) {
        std::int32_t offset = low16_signed(target.value - location() - 1);
        if (offset < -128 || offset > 127) // the cut byte is still emitted
            raise_error('a', {.about = ErrorAbout::branch_out_of_range,
                              .name = operand_text(operand_start),
                              .value = target.value,
                              .distance = offset});
        emit_abs(1, offset);
    } else {
        emit_rel(1, target, R_PCR);
    }
    if (target.mode != 1)
        raise_r();
    note_size_from_text(); // two bytes, in reach or not
}

void assemble_long_branch(int prefix, int opcode, FormReader *form) {
    Expr target;
    take_branch_target(target, form);
    if (prefix)
        emit_abs(1, prefix);
    emit_abs(1, opcode);
    if (in_current_area(target))
        emit_abs(2, target.value - location() - 2);
    else
        emit_rel(2, target, R_PCR);
    if (target.mode != 1)
        raise_a();
    note_size_from_text();
}

// --- memory operands ------------------------------------------------------------------------

// A memory operand, parsed from the line or taken from the line's form; returns its mode.
int take_operand(Expr &operand, FormReader *form) {
    clear_expr(operand);
    if (form) {
        eval_form_expr(*form, operand);
        form->byte(); // FORM_OPERAND
        operand.mode = form->byte();
        const std::uint16_t low = form->byte();
        as.index_postbyte = static_cast<std::uint16_t>(low | form->byte() << 8);
        return operand.mode;
    }
    parse_operand(operand);
    if (form_recording_terms())
        form_note_operand(operand.mode, as.index_postbyte);
    return operand.mode;
}

// `immediate_mode` is what #expr becomes for this kind: AM_IMM8, AM_IMM16 or AM_IMM_NONE.
void assemble_memory(int prefix, int opcode, int kind, std::uint8_t immediate_mode,
                     FormReader *form) {
    Expr operand;
    if (take_operand(operand, form) == AM_IMMEDIATE)
        operand.mode = immediate_mode;
    emit_operand(prefix, opcode, kind, operand);
}

void assemble_lea(int opcode, FormReader *form) {
    Expr operand;
    take_operand(operand, form);
    // Without a register or brackets there is no indexed form to load. Direct mode has no lea
    // opcode either: op | 0x10 would be a different instruction.
    if (as.index_postbyte == 0 || operand.mode == AM_DIRECT) {
        raise_a();
        return;
    }
    emit_operand(0, opcode, OP_LEA, operand);
}

void assemble_cc_immediate(int opcode, FormReader *form) {
    Expr operand;
    if (take_operand(operand, form) != AM_IMMEDIATE) {
        raise_a();
        return;
    }
    operand.mode = AM_IMM8;
    emit_operand(0, opcode, OP_CC_IMM, operand);
}

// --- register lists and pairs ---------------------------------------------------------------

// The byte after the opcode that names the registers: read from the line by `read`, or taken
// from the line's form.
template <typename READ> void assemble_registers(int opcode, FormReader *form, READ read) {
    int byte;
    if (form) {
        form->byte(); // FORM_BYTE
        byte = form->byte();
    } else {
        byte = read();
        if (form_recording_terms())
            form_note_byte(byte);
    }
    emit_abs(1, opcode);
    emit_abs(1, byte);
    note_size_from_text();
}

void assemble_stack(int opcode, const RegisterName *table, FormReader *form) {
    assemble_registers(opcode, form, [table] {
        int mask = 0;
        do {
            int reg = match_register(table);
            if (reg == 0 || (reg & mask) != 0)
                raise_a();
            mask |= reg;
        } while (more_operands() && expect_comma());
        return mask;
    });
}

void assemble_register_pair(int opcode, FormReader *form) {
    assemble_registers(opcode, form, [] {
        int first = match_register(transfer_registers);
        expect_comma();
        // an unknown second name reads as d (code 0) and is left for the statement processor
        int second = match_register(transfer_registers);
        if ((first ^ second) & 0x08)
            raise_a(); // 8-bit with 16-bit register
        return (first * 16 + second) & 0xFF;
    });
}

// --- inherent and 6800 sequences ------------------------------------------------------------

void assemble_inherent(int prefix, int opcode) {
    if (prefix)
        emit_abs(1, prefix);
    emit_abs(1, opcode);
    note_size_from_text();
}

void assemble_compat(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= compat_sequences.size()) {
        as.cycle_info = CYCLE_UNKNOWN_KIND;
        raise_error('o');
        return;
    }
    for (std::uint8_t byte : compat_sequences[static_cast<std::size_t>(index)]) {
        if (byte == 0)
            break;
        emit_abs(1, byte);
    }
    as.cycle_info = compat_cycles[static_cast<std::size_t>(index)];
    note_size_from_text();
}

} // namespace

bool in_current_area(Expr &target) {
    if (!target.external && target.area != nullptr && target.area == as.current_area)
        return true;
    if (!has_base(target)) {
        target.external = 1;
        target.symbol = as.abs_symbol;
    }
    return false;
}

void assemble_machine(const Mnemonic &m, FormReader *form) {
    int op = static_cast<int>(m.value & 0xFFFF);
    switch (m.kind) {
    case OP_BRANCH: assemble_branch(op, form); break;
    case OP_LBRANCH_P10: assemble_long_branch(0x10, op, form); break;
    case OP_LBRANCH: assemble_long_branch(0, op, form); break;
    case OP_SINGLE: assemble_memory(0, op, m.kind, AM_IMM_NONE, form); break;
    case OP_STORE: assemble_memory(0, op, m.kind, AM_IMM_NONE, form); break;
    case OP_STORE_P10: assemble_memory(0x10, op, m.kind, AM_IMM_NONE, form); break;
    case OP_ACC8: assemble_memory(0, op, m.kind, AM_IMM8, form); break;
    case OP_WORD_P11: assemble_memory(0x11, op, m.kind, AM_IMM16, form); break;
    case OP_WORD_P10: assemble_memory(0x10, op, m.kind, AM_IMM16, form); break;
    case OP_WORD: assemble_memory(0, op, m.kind, AM_IMM16, form); break;
    case OP_LEA: assemble_lea(op, form); break;
    case OP_STACK_S: assemble_stack(op, s_stack_registers, form); break;
    case OP_STACK_U: assemble_stack(op, u_stack_registers, form); break;
    case OP_REG_PAIR: assemble_register_pair(op, form); break;
    case OP_CC_IMM: assemble_cc_immediate(op, form); break;
    case OP_INHERENT_P11: assemble_inherent(0x11, op); break;
    case OP_INHERENT_P10: assemble_inherent(0x10, op); break;
    case OP_INHERENT: assemble_inherent(0, op); break;
    case OP_COMPAT: assemble_compat(op); break;
    case OP_SETDP: assemble_setdp(); break;
    default:
        as.cycle_info = CYCLE_UNKNOWN_KIND;
        raise_error('o');
        break;
    }
    // Only a listing with cycle counts shows them.
    if (as.cycle_info == CYCLE_NO_COUNT && as.opt_cycles && as.listing_file)
        compute_cycle_count();
}
