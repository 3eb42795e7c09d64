#include "lexer.h"

#include <array>

#include "char_class.h"
#include "errors.h"

namespace {

// Reads a name with the characters of `accept`; see read_name. Names are most of what the
// assembler reads, so the line is scanned here directly: a byte is taken while its class (by
// its low 7 bits, as get_char reads it) is accepted, which stops at the line's NUL (at the
// latest the one that ends the line buffer) and at a 0x80 byte, since the class of 0 is never
// accepted. The character that ends the name is then read and put back with get_char and
// unget_char, so that the read position ends exactly where those steps leave it.
void read_chars(NameText &name, int first, std::uint8_t accept) {
    int c = first;
    if (c < 0) {
        c = skip_blanks();
        if (!(class_of(c) & CC_LETTER))
            raise_q();
    }
    std::size_t count = 0;
    name.chars[count++] = static_cast<char>(c);
    const unsigned char *line = reinterpret_cast<const unsigned char *>(as.line_buffer.data());
    std::size_t pos = as.line_pos;
    while (class_of(line[pos]) & accept) {
        if (count < NAME_MAX_CHARS)
            name.chars[count++] = static_cast<char>(line[pos] & 0x7F);
        ++pos;
    }
    name.length = count;
    as.line_pos = pos;
    unget_char(get_char());
}

} // namespace

void read_name(NameText &name, int first) { read_chars(name, first, CC_LETTER | CC_DIGIT); }

void read_name(std::string &name, int first) {
    NameText text;
    read_name(text, first);
    name.assign(text.view());
}

void read_word(std::string &name, int first) {
    NameText text;
    read_chars(text, first, static_cast<std::uint8_t>(~CC_ILLEGAL));
    name.assign(text.view());
}

int read_quoted_char(int delimiter) {
    int c = get_char();
    if (c == 0)
        raise_q();
    if (c == delimiter)
        return -1;
    if (c != '\\')
        return c;
    int e = get_char();
    switch (e) {
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    default: break;
    }
    if (e >= '0' && e <= '7') {
        int value = e - '0';
        int digits = 1;
        int d = get_char();
        while (d >= '0' && d <= '7' && digits < 3) {
            value = value * 8 + (d - '0');
            ++digits;
            d = get_char();
        }
        unget_char(d);
        return value;
    }
    unget_char(e);
    return '\\';
}

std::string read_delimited(int delimiter, std::size_t keep) {
    std::string text;
    for (;;) {
        int c = get_char();
        if (c == 0)
            raise_q();
        if (c == delimiter)
            return text;
        if (text.size() < keep)
            text.push_back(static_cast<char>(c));
    }
}
