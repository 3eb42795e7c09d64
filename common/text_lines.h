// Line reading shared by the assembler family: a physical line is read in pieces of at most a
// fixed number of characters (like the C library's line reader), and lines are cleaned the same
// way everywhere.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Reads at most `max_chars` characters into `piece`, stopping after the first newline.
// Returns false when nothing could be read (end of file or read error). NUL bytes are kept.
bool read_line_piece(std::FILE *file, std::size_t max_chars, std::string &piece);

// Removes every CR and LF wherever it stands.
void remove_line_ends(std::string &line);

// Removes every CR and LF, then trailing spaces and TABs.
void clean_line(std::string &line);
