// The 6809 encoder's entry points, for the statement processor and the driver.
#pragma once

#include "../asm_state.h"

struct FormReader;

// Assembles one machine statement (kinds 40 and up, .setdp, and any kind the statement
// processor does not handle itself); the read position stands after the operation word. With
// `form`, its operands are taken from the line's form instead (line_forms.h).
void assemble_machine(const Mnemonic &m, FormReader *form = nullptr);
// Called by the driver at the start of every pass.
void machine_pass_start();
