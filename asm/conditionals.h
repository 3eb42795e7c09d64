// Conditional assembly: .if and its relatives, .else and .endif switch whole lines off.
#pragma once

#include "asm_state.h"

// Runs one of the conditional directives; called for every line that holds one, also while
// lines are skipped. The rest of the line is not read.
void conditional_directive(const Mnemonic &m);
