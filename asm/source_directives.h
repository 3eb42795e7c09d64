// Area, bank and source-control directives.
#pragma once

#include "asm_state.h"

void area_directive();
void bank_directive();
void include_directive();
void module_directive();
void title_directive(const Mnemonic &m);
void radix_directive();
void msg_directive();
