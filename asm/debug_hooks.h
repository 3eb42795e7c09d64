// Debugger line symbols (-j NoICE, -y SDCC), defined in asm/output/debug_symbols.cpp.
#pragma once

inline constexpr const char *NOICE_LINE_FORMAT = "%s.%u";
inline constexpr const char *SDCC_LINE_FORMAT = "A$%s$%u";

// Called after a machine statement in pass 1 while no include file is open.
void add_line_symbol(const char *format);
