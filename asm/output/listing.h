// Listing and symbol file writer.
#pragma once

#include <cstdint>
#include <cstdio>

void list_line();
void list_symbol_table(std::FILE *file);
void page_check(std::FILE *file, int paging);
// The -bb trace of one .define substitution, written before the line changes.
void list_define_trace();
// The character shown before a listed byte for its relocation marker word (-f, -ff).
char reloc_marker(std::uint16_t word);
// The line number a listed line shows.
unsigned listing_line_number();
