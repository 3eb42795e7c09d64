// The lexer: character operations on one line, `as.line_buffer` at `as.line_pos`. There is no
// token stream; each caller reads exactly the characters it needs and puts back at most one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "asm_state.h"

// The character operations below run for every character of every line in each pass: they
// are defined here so that every caller gets them inlined.

// Bit 7 cleared; 0 at the end of the line (and stays there). A byte 0x80 reads as 0 like the
// end of the line, but is stepped over as a character. The read position never passes a NUL,
// and the line buffer ends in one that nothing overwrites.
inline int get_char() {
    int raw = static_cast<unsigned char>(as.line_buffer[as.line_pos]);
    if (raw != 0)
        ++as.line_pos;
    return raw & 0x7F;
}

// c is the character just read.
inline void unget_char(int c) {
    if (c != 0 && as.line_pos > 0)
        --as.line_pos;
}

// The first character that is neither space nor TAB, consumed.
inline int skip_blanks() {
    int c;
    do
        c = get_char();
    while (c == ' ' || c == '\t');
    return c;
}

// skip_blanks, with ';' reported as 0 (end of statement).
inline int next_item() {
    int c = skip_blanks();
    return c == ';' ? 0 : c;
}

// True unless the next non-blank character is 0 or ';'.
inline bool more_operands() {
    int c = skip_blanks();
    unget_char(c);
    return c != 0 && c != ';';
}

// A name as read from the line, at most NAME_MAX_CHARS characters, held in place: the names
// read for every statement and expression term cost no string of their own.
struct NameText {
    std::array<char, NAME_MAX_CHARS> chars;
    std::size_t length = 0;
    std::string_view view() const { return {chars.data(), length}; }
};

// Reads a name (letters and digits) into `name`, keeping the first 79 characters. With
// first < 0 the first non-blank character is read and must be a letter, else error q.
void read_name(NameText &name, int first = -1);
void read_name(std::string &name, int first = -1);
// The same with the wider set of word characters (operators too).
void read_word(std::string &name, int first = -1);
// One character of a quoted text with escapes; -1 at the delimiter; error q at the line end.
int read_quoted_char(int delimiter);
// The same with QUOTE_LINE_END at the line end instead of error q, for a caller that has
// something to finish first.
inline constexpr int QUOTE_LINE_END = -2;
int next_quoted_char(int delimiter);
// The text up to the next `delimiter` (which is read), keeping its first `keep` characters;
// error q when the line ends first.
std::string read_delimited(int delimiter, std::size_t keep);
