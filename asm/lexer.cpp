#include "lexer.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "char_class.h"
#include "errors.h"

namespace {

// The class of every byte by its low 7 bits, so that the scan of a name takes one look-up per
// byte. char_class is constant data, complete before this is built.
const std::array<std::uint8_t, 256> byte_class = [] {
    std::array<std::uint8_t, 256> classes{};
    for (unsigned byte = 0; byte < 256; ++byte)
        classes[byte] = class_of(static_cast<int>(byte));
    return classes;
}();

// Copies `count` bytes of the line with bit 7 cleared, as get_char reads them. Most names are
// short: when 16 bytes can be read from the line and written to the name, they are moved as two
// words, whatever follows the name (the characters past `count` are not part of it).
void copy_name_chars(char *to, std::size_t room, const unsigned char *from, std::size_t available,
                     std::size_t count) {
    constexpr std::uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7Full;
    if (count <= 16 && available >= 16 && room >= 16) {
        std::uint64_t words[2];
        std::memcpy(words, from, 16);
        words[0] &= LOW_SEVEN;
        words[1] &= LOW_SEVEN;
        std::memcpy(to, words, 16);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        to[i] = static_cast<char>(from[i] & 0x7F);
}

// Reads a name with the characters of the classes ACCEPT; see read_name. Names are most of what
// the assembler reads, so the line is scanned here directly: a byte is taken while its class (by
// its low 7 bits, as get_char reads it) is accepted, which stops at the line's NUL (at the
// latest the one that ends the line buffer) and at a 0x80 byte, since the class of 0 is never
// accepted. The name's end is found first and its characters are then copied in one piece. A
// 0x80 byte that ends the name is stepped over, as get_char steps over it and unget_char does
// not step back over the 0 it reads as.
template <std::uint8_t ACCEPT> void read_chars(NameText &name, int first) {
    int c = first;
    if (c < 0) {
        c = skip_blanks();
        if (!(class_of(c) & CC_LETTER))
            raise_q();
    }
    name.chars[0] = static_cast<char>(c);
    const unsigned char *line = reinterpret_cast<const unsigned char *>(as.line_buffer.data());
    const std::size_t begin = as.line_pos;
    std::size_t pos = begin;
    while (byte_class[line[pos]] & ACCEPT)
        ++pos;
    std::size_t kept = pos - begin;
    if (kept > NAME_MAX_CHARS - 1)
        kept = NAME_MAX_CHARS - 1;
    copy_name_chars(name.chars.data() + 1, NAME_MAX_CHARS - 1, line + begin,
                    as.line_buffer.size() - begin, kept);
    name.length = kept + 1;
    as.line_pos = line[pos] == 0x80 ? pos + 1 : pos;
}

} // namespace

void read_name(NameText &name, int first) { read_chars<CC_LETTER | CC_DIGIT>(name, first); }

void read_name(std::string &name, int first) {
    NameText text;
    read_name(text, first);
    name.assign(text.view());
}

void read_word(std::string &name, int first) {
    NameText text;
    read_chars<static_cast<std::uint8_t>(~CC_ILLEGAL)>(text, first);
    name.assign(text.view());
}

int read_quoted_char(int delimiter) {
    const int c = next_quoted_char(delimiter);
    if (c == QUOTE_LINE_END)
        raise_q();
    return c;
}

int next_quoted_char(int delimiter) {
    int c = get_char();
    if (c == 0)
        return QUOTE_LINE_END;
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
