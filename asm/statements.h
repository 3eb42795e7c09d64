// The statement processor: labels, assignments and the operation of each statement, with the
// data and location directives.
#pragma once

#include <string_view>

#include "asm_state.h"

// Assembles the statements of the line in `as.line_buffer`. A line cut short by the reader gets
// error q when its statements read on to the cut rather than stopping at a comment or before.
void assemble_line();
// name = expr, and .equ and its relatives: kind ASSIGN_PLAIN, ASSIGN_GLOBAL or ASSIGN_LOCAL.
void assign_symbol(std::string_view name, int kind);
// The assignment of a value already evaluated, as assign_symbol makes it.
void store_assignment(std::string_view name, int kind, const Expr &e);
