#include "lexer.h"

#include <cstdio>
#include <cstring>

#include "asm_state.h"
#include "char_class.h"
#include "conditionals.h"
#include "errors.h"

namespace {

// Reads one piece of `src` into the line buffer: at most 127 characters, up to and including
// a newline; CR and LF are dropped wherever they stand. The unlocked character reads keep
// the reader cheap: one line costs one pass over its bytes.
bool read_piece(SourceFile &src) {
    std::FILE *f = src.file.get();
    if (!f)
        return false;
    std::size_t read = 0;
    std::size_t kept = 0;
    while (read < LINE_READ_MAX) {
        int c = getc_unlocked(f);
        if (c == EOF)
            break;
        ++read;
        if (c == '\n')
            break;
        if (c != '\r')
            as.line_buffer[kept++] = static_cast<char>(c);
    }
    as.line_buffer[kept] = '\0';
    if (read == 0)
        return false;
    ++src.line_number;
    return true;
}

void close_innermost_include() {
    as.include_stack[static_cast<std::size_t>(as.include_depth)] = SourceFile{};
    --as.include_depth;
    const SourceFile &now = as.include_depth >= 0
                                ? as.include_stack[static_cast<std::size_t>(as.include_depth)]
                                : as.source_files[static_cast<std::size_t>(as.current_source)];
    as.current_file_name = now.name;
    as.current_dir_len = now.dir_length;
    if (as.nlist_depth == 0)
        as.page_line = 60;
}

bool read_next_piece() {
    for (;;) {
        if (as.include_depth >= 0) {
            if (read_piece(as.include_stack[static_cast<std::size_t>(as.include_depth)]))
                return true;
            close_innermost_include();
            continue;
        }
        if (read_piece(as.source_files[static_cast<std::size_t>(as.current_source)]))
            return true;
        if (++as.current_source >= as.source_count)
            return false;
        SourceFile &next = as.source_files[static_cast<std::size_t>(as.current_source)];
        as.current_file_name = next.name;
        as.current_dir_len = next.dir_length;
        next.line_number = 0;
    }
}

// Reads a name with the characters of `accept`; see read_name.
void read_chars(std::string &name, int first, std::uint8_t accept) {
    int c = first;
    if (c < 0) {
        c = skip_blanks();
        if (!(class_of(c) & CC_LETTER))
            raise_q();
    }
    name.clear();
    name.push_back(static_cast<char>(c));
    for (;;) {
        c = get_char();
        if (!(class_of(c) & accept) || c == 0)
            break;
        if (name.size() < NAME_MAX_CHARS)
            name.push_back(static_cast<char>(c));
    }
    unget_char(c);
}

} // namespace

int next_line() {
    if (as.current_source >= as.source_count)
        return 0;
    if (!read_next_piece())
        return 0;
    std::memcpy(as.raw_line.data(), as.line_buffer.data(), std::strlen(as.line_buffer.data()) + 1);
    as.line_pos = 0;
    return substitute_line() ? 1 : 2;
}

int get_char() {
    // A byte 0x80 reads as 0 like the end of the line, but is stepped over as a character.
    int raw = static_cast<unsigned char>(as.line_buffer[as.line_pos]);
    if (raw != 0 && as.line_pos < LINE_BUFFER_SIZE - 1)
        ++as.line_pos;
    return raw & 0x7F;
}

void unget_char(int c) {
    if (c != 0 && as.line_pos > 0)
        --as.line_pos;
}

int skip_blanks() {
    int c;
    do
        c = get_char();
    while (c == ' ' || c == '\t');
    return c;
}

int next_item() {
    int c = skip_blanks();
    return c == ';' ? 0 : c;
}

bool more_operands() {
    int c = skip_blanks();
    unget_char(c);
    return c != 0 && c != ';';
}

void read_name(std::string &name, int first) { read_chars(name, first, CC_LETTER | CC_DIGIT); }

void read_word(std::string &name, int first) {
    read_chars(name, first, static_cast<std::uint8_t>(0x7F));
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
