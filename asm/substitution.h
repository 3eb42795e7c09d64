// Text substitution: .define and .undefine, and the scan that replaces defined names in a line
// before it is assembled.
#pragma once

#include <string_view>

#include "asm_state.h"

// Called before each replacement with the line as it stands, for the -bb trace in the listing.
using SubstitutionTrace = void (*)(const char *line);

// Replaces the defined names of the line in `as.line_buffer`; false when the line would grow
// beyond 255 characters (or substitutes without end). `trace` may be null.
bool substitute_names(SubstitutionTrace trace);
// The same, for every line: a line skipped by a conditional, or read while no definition is
// active, is left as it is without a call.
inline bool substitute_line(SubstitutionTrace trace) {
    return as.skip_depth != 0 || as.active_defines == 0 || substitute_names(trace);
}
void define_directive(const Mnemonic &m);
void reset_defines(); // every entry inactive (pass start)
Define *find_define(std::string_view name);
