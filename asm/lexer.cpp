#include "lexer.h"

#include <array>

#include "char_class.h"
#include "errors.h"

namespace {

// Reads a name with the characters of `accept`; see read_name. Names are most of what the
// assembler reads, so the line is scanned here directly, with exactly the steps of get_char
// (bit 7 cleared, a 0x80 byte reads as 0 but is stepped over) and of the final unget_char,
// and the name is assigned once.
void read_chars(std::string &name, int first, std::uint8_t accept) {
    int c = first;
    if (c < 0) {
        c = skip_blanks();
        if (!(class_of(c) & CC_LETTER))
            raise_q();
    }
    std::array<char, NAME_MAX_CHARS> kept;
    std::size_t count = 0;
    kept[count++] = static_cast<char>(c);
    const char *line = as.line_buffer.data();
    std::size_t pos = as.line_pos;
    for (;;) {
        int raw = static_cast<unsigned char>(line[pos]);
        if (raw != 0 && pos < LINE_BUFFER_SIZE - 1)
            ++pos;
        c = raw & 0x7F;
        if (!(class_of(c) & accept) || c == 0)
            break;
        if (count < NAME_MAX_CHARS)
            kept[count++] = static_cast<char>(c);
    }
    as.line_pos = pos;
    unget_char(c);
    name.assign(kept.data(), count);
}

} // namespace

void read_name(std::string &name, int first) { read_chars(name, first, CC_LETTER | CC_DIGIT); }

void read_word(std::string &name, int first) {
    read_chars(name, first, static_cast<std::uint8_t>(~CC_ILLEGAL));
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
