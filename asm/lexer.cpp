#include "lexer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "asm_state.h"
#include "char_class.h"
#include "conditionals.h"
#include "errors.h"

namespace {

// Refills the read-ahead block of `src`; false at the end of the file or on a read error.
bool refill(SourceFile &src) {
    if (src.read_buffer.size() != SOURCE_READ_BLOCK)
        src.read_buffer.resize(SOURCE_READ_BLOCK);
    src.read_pos = 0;
    src.read_end = std::fread(src.read_buffer.data(), 1, SOURCE_READ_BLOCK, src.file.get());
    return src.read_end != 0;
}

// Reads one piece of `src` into the line buffer: at most 127 characters, up to and including
// a newline; CR and LF are dropped wherever they stand. The file is read in large blocks and
// the newline found with memchr, so a line costs one short copy; the pieces are exactly those
// of a character-by-character read (a piece may span two blocks).
bool read_piece(SourceFile &src) {
    if (!src.file)
        return false;
    char *out = as.line_buffer.data();
    std::size_t read = 0;
    std::size_t kept = 0;
    bool newline = false;
    while (read < LINE_READ_MAX && !newline) {
        if (src.read_pos == src.read_end && !refill(src))
            break;
        const char *from = src.read_buffer.data() + src.read_pos;
        std::size_t take = std::min(src.read_end - src.read_pos, LINE_READ_MAX - read);
        if (const void *nl = std::memchr(from, '\n', take)) {
            take = static_cast<std::size_t>(static_cast<const char *>(nl) - from) + 1;
            newline = true;
        }
        // The piece holds no LF before its end; a line without CR is copied in one piece.
        std::size_t text = newline ? take - 1 : take;
        if (!std::memchr(from, '\r', text)) {
            std::memcpy(out + kept, from, text);
            kept += text;
        } else {
            for (std::size_t i = 0; i < text; ++i)
                if (from[i] != '\r')
                    out[kept++] = from[i];
        }
        read += take;
        src.read_pos += take;
    }
    out[kept] = '\0';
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

void rewind_source(SourceFile &src) {
    std::rewind(src.file.get());
    std::clearerr(src.file.get());
    src.read_pos = 0;
    src.read_end = 0;
}

int next_line() {
    if (as.current_source >= as.source_count)
        return 0;
    if (!read_next_piece())
        return 0;
    std::memcpy(as.raw_line.data(), as.line_buffer.data(), std::strlen(as.line_buffer.data()) + 1);
    as.line_pos = 0;
    return substitute_line() ? 1 : 2;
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
