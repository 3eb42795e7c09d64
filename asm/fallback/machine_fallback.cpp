// TEMPORARY stand-in, compiled only while asm/m6809/ has no build of its own: every machine
// statement is unknown (error o).
#include "errors.h"
#include "machine.h"

void assemble_machine(const Mnemonic &) {
    as.cycle_info = 0xFE;
    raise_error('o');
}

void machine_pass_start() {}
