// Bytes of a memory operand: the opcode form chosen by the addressing mode, then the postbyte
// and the operand value. Immediate, direct and extended values are not range checked: an
// absolute value is cut to its field, a relocatable one is left to the linker.
#include "../errors.h"
#include "../expr.h"
#include "../output/emit.h"
#include "../relocation.h"
#include "encoder.h"
#include "instruction_table.h"
#include "operand_syntax.h"

namespace {

[[gnu::always_inline]] inline void emit_opcode(int prefix, int opcode) {
    if (prefix)
        emit_abs(1, prefix);
    emit_abs(1, opcode);
}

} // namespace

// Immediate, direct, extended and indexed without offset have the size their syntax gives; the
// offset forms are sized by value (and pass 1 records the choice), so they are not noted.
void emit_operand(int prefix, int opcode, int kind, Expr &operand) {
    switch (operand.mode) {
    case AM_IMM8:
        emit_opcode(prefix, opcode);
        emit_rel(1, operand, R_NORMAL);
        note_size_from_text();
        break;
    case AM_IMM16:
        emit_opcode(prefix, opcode);
        emit_rel(2, operand, R_NORMAL);
        note_size_from_text();
        break;
    case AM_DIRECT:
        emit_opcode(prefix, kind == OP_SINGLE ? (opcode & 0x0F) : (opcode | 0x10));
        // always a relocation, even when absolute, so that the linker checks the page
        emit_rel(1, operand, R_PAGE);
        note_size_from_text();
        break;
    case AM_EXTENDED:
        if (operand_bracketed()) {
            emit_opcode(prefix, opcode | 0x20);
            emit_abs(1, (as.index_postbyte | 0x0F) & 0xFF);
        } else {
            emit_opcode(prefix, opcode | 0x30);
        }
        emit_rel(2, operand, R_NORMAL);
        note_size_from_text();
        break;
    case AM_INDEXED:
        emit_opcode(prefix, opcode | 0x20);
        emit_abs(1, as.index_postbyte & 0xFF);
        note_size_from_text();
        break;
    case AM_OFFSET:
        emit_opcode(prefix, opcode | 0x20);
        emit_register_offset(operand);
        break;
    case AM_PC_OFFSET:
        if (has_base(operand)) { // the offset itself must be a plain number
            raise_a();
            break;
        }
        emit_opcode(prefix, opcode | 0x20);
        emit_pc_offset(operand);
        break;
    case AM_PCR:
        emit_opcode(prefix, opcode | 0x20);
        emit_pc_relative(operand);
        break;
    default: // immediate where none exists, or an operand that failed to parse
        raise_a();
        break;
    }
}
