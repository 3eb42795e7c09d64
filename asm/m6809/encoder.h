// The 6809 encoder's internal steps, shared by its files.
#pragma once

#include <cstdint>

#include "../asm_state.h"

// The low 16 bits of a value read as signed: offsets are computed in 16-bit arithmetic.
inline std::int32_t low16_signed(std::int32_t value) {
    return static_cast<std::int16_t>(value & 0xFFFF);
}

// The statement's size follows from its text alone, whatever values it names: pass 1 may take
// it from pass 0 (line memo). Called only where that holds; anything else stays measured anew.
inline void note_size_from_text() { as.line_memo.probe.size_from_text = true; }

// Emits prefix (when not 0), opcode and operand bytes for a parsed operand.
void emit_operand(int prefix, int opcode, int kind, Expr &operand);
// True when the target lies in the current area; an absolute target is turned into a
// reference to ".__.ABS." so that the linker computes its offset.
bool in_current_area(Expr &target);

// The variable-size tails of expr,r  expr,pc  expr,pcr after the opcode.
void emit_register_offset(const Expr &operand);
void emit_pc_offset(const Expr &operand);
void emit_pc_relative(const Expr &operand);

void assemble_setdp();
// The line's cycle count from the bytes it listed; as.cycle_info stays CYCLE_NO_COUNT when none.
void compute_cycle_count();
