// Line reading shared by the assembler family: a physical line is one line, whatever its length,
// and lines are cleaned the same way everywhere.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Reads one physical line, up to its newline or the end of the file, and cleans it: every CR and
// LF removed, then trailing spaces and TABs. At most `keep_max` characters of the cleaned line are
// kept; the rest of the line is read and dropped, so memory stays bounded however long it is.
// With `nul_ends_line`, a NUL byte ends the line's text (what follows up to the newline is
// dropped); otherwise NUL bytes are kept. False when nothing could be read (end of file or read
// error).
bool read_line(std::FILE *file, std::string &line, std::size_t keep_max,
               bool nul_ends_line = false);

// Removes every CR and LF wherever it stands.
void remove_line_ends(std::string &line);

// Removes every CR and LF, then trailing spaces and TABs.
void clean_line(std::string &line);
