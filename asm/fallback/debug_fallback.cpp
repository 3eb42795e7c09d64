// TEMPORARY stand-in, compiled only while asm/output/debug_symbols.cpp does not exist.
#include "debug_hooks.h"

void add_line_symbol(const char *) {}
