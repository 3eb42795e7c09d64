// Listing and symbol file writer.
#pragma once

#include <cstdint>

#include "output/output_file.h"

// Lists the current line (final pass) by its list mode.
void list_line();
// The symbol and area tables, into the listing or the symbol file; nothing when it is not open.
void list_symbol_table(OutputFile &file);
// Counts a line of the page; with `paging` set, a full page starts a new one with its header.
void page_check(OutputFile &file, int paging);
// The -bb trace of one .define substitution: the line as it stood before it.
void list_define_trace(const char *line_before);
// The character shown before a listed byte for its relocation marker word (-f, -ff).
char reloc_marker(std::uint16_t word);
