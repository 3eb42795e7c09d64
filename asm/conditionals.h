// Conditional assembly and .define text substitution.
#pragma once

#include "asm_state.h"

// false when the line would grow beyond 255 characters (or substitutes without end).
bool substitute_line();
void conditional_directive(const Mnemonic &m);
void define_directive(const Mnemonic &m);
void reset_defines();   // every entry inactive (pass start)
Define *find_define(std::string_view name);
