// Text substitution: .define and .undefine, and the scan that replaces defined names in a line
// before it is assembled.
#pragma once

#include <string_view>

#include "asm_state.h"

// Called before each replacement with the line as it stands, for the -bb trace in the listing.
using SubstitutionTrace = void (*)(const char *line);

// Replaces the defined names of the line in `as.line_buffer`; false when the line would grow
// beyond 255 characters (or substitutes without end). `trace` may be null.
bool substitute_line(SubstitutionTrace trace);
void define_directive(const Mnemonic &m);
void reset_defines(); // every entry inactive (pass start)
Define *find_define(std::string_view name);
