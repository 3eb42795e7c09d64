// The statement processor: labels, assignments and the operation of each statement, with the
// data and location directives.
#pragma once

#include <string_view>

#include "asm_state.h"

// Assembles the statements of the line in `as.line_buffer`. A line cut short by the reader gets
// error q when its statements read on to the cut rather than stopping at a comment or before.
void assemble_line();
// Passes 1 and 2: the line, from the form pass 0 kept of it (line_forms.h).
struct FormReader;
void replay_line(FormReader &form);
// Pass 0, a line of an expansion whose form its template gave (line_templates.h): replay_line,
// noting for the line memo what assemble_line notes of the line it reads.
void replay_measured_line(FormReader &form);
// Pass 1, a line without labels whose statement pass 0 measured (line_memo): the location moves
// as it did then, and an instruction still gets its -j/-y line symbol; nothing is read.
void assemble_measured_line();
// name = expr, and .equ and its relatives: kind ASSIGN_PLAIN, ASSIGN_GLOBAL or ASSIGN_LOCAL.
void assign_symbol(std::string_view name, int kind);
// The assignment of a value already evaluated, as assign_symbol makes it.
void store_assignment(std::string_view name, int kind, const Expr &e);
