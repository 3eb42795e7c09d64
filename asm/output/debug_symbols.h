// Debugger line symbols (-j NoICE, -y SDCC): a global symbol for every instruction line of a
// command-line source file, and ";!FILE" lines in the object file.
#pragma once

#include <string>

inline constexpr const char *NOICE_LINE_FORMAT = "%s.%u";
inline constexpr const char *SDCC_LINE_FORMAT = "A$%s$%u";

// Called after a machine statement in pass 1 while no include file is open.
void add_line_symbol(const char *format);

// The base name of the current command-line source file; the first call for a new file
// writes its ";!FILE" line to the object file when one is open.
const std::string &source_base_name();
