// Source reader and lexer: lines come from the innermost include file or the command-line
// sources; the character operations work on `as.line_buffer` at `as.line_pos`.
#pragma once

#include <string>

// 0: all input used up; 1: a line is ready; 2: a line is ready but its substitution failed.
int next_line();

int get_char();               // bit 7 cleared; 0 at the end of the line (and stays there)
void unget_char(int c);       // c is the character just read
int skip_blanks();            // first character that is neither space nor TAB, consumed
int next_item();              // skip_blanks, with ';' reported as 0 (end of statement)
bool more_operands();         // true unless the next non-blank character is 0 or ';'

// Reads a name (letters and digits) into `name`, keeping the first 79 characters. With
// first < 0 the first non-blank character is read and must be a letter, else error q.
void read_name(std::string &name, int first = -1);
// The same with the wider set of word characters (operators too).
void read_word(std::string &name, int first = -1);
// One character of a quoted text with escapes; -1 at the delimiter; error q at the line end.
int read_quoted_char(int delimiter);
