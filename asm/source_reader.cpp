#include "source_reader.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "errors.h"
#include "expansions.h"
#include "file_names.h"
#include "line_forms.h"
#include "line_memo.h"
#include "messages.h"

bool (*include_filter)(const std::string &path) = nullptr;

namespace {

SourceFile &current_source_file() {
    return as.source_files[static_cast<std::size_t>(as.current_source)];
}

// The name that error reports and includes are relative to follows the file being read.
void read_from(const SourceFile &src) {
    as.current_file_name = src.name;
    as.current_dir_len = src.dir_length;
    as.current_file_serial = src.serial;
}

// Each time a file starts being read it gets a number of its own.
void number_reading(SourceFile &src) { src.serial = as.file_serial_next++; }

void rewind_source(SourceFile &src) {
    std::rewind(src.file.get());
    std::clearerr(src.file.get());
    src.read_pos = 0;
    src.read_end = 0;
    src.block_offset = 0;
}

// Refills the read-ahead block of `src`; false at the end of the file or on a read error.
bool refill(SourceFile &src) {
    if (!src.read_buffer) {
        src.read_buffer.reset(new char[SOURCE_READ_BLOCK]);
        src.read_capacity = SOURCE_READ_BLOCK;
    }
    src.block_offset += src.read_end;
    src.read_pos = 0;
    src.read_end = std::fread(src.read_buffer.get(), 1, SOURCE_READ_BLOCK, src.file.get());
    // The short-line reader looks at most a line's length past the bytes read.
    std::memset(src.read_buffer.get() + src.read_end, 0,
                std::min(LINE_READ_MAX + 1, SOURCE_READ_BLOCK - src.read_end));
    // Most files have no CR at all: one look over the block spares a look over each line.
    src.block_has_cr = std::memchr(src.read_buffer.get(), '\r', src.read_end) != nullptr;
    return src.read_end != 0;
}

// What the line has past its first 127 characters, with one more character seen the way the
// lexer would read it: blanks go on, a comment (or a character the lexer stops at) or text
// decides.
std::uint8_t rest_with(char c) {
    const int seen = c & 0x7F;
    if (seen == ' ' || seen == '\t')
        return LINE_REST_BLANKS;
    if (seen == ';' || seen == 0)
        return LINE_REST_COMMENT;
    return LINE_REST_TEXT;
}

// The common line: it lies whole in the block read, within the characters kept, in a file with
// no CR. Its bytes are copied eight at a time while the newline is looked for in them, which
// finds the end and makes the copy in one pass; the bytes copied past the newline lie past the
// NUL put there. False, with nothing taken from the block, when the line is not of this kind.
bool read_short_line(SourceFile &src, char *out) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::size_t WORD = sizeof(std::uint64_t);
    constexpr std::size_t SCANNED = LINE_READ_MAX + 1; // a newline there still keeps the line
    static_assert(SCANNED % WORD == 0 && SCANNED <= LINE_BUFFER_SIZE);
    if (src.block_has_cr || src.read_capacity - src.read_pos < SCANNED)
        return false;
    const char *from = src.read_buffer.get() + src.read_pos;
    const std::size_t available = src.read_end - src.read_pos;
    for (std::size_t at = 0; at < SCANNED; at += WORD) {
        std::uint64_t word;
        std::memcpy(&word, from + at, WORD);
        std::memcpy(out + at, &word, WORD);
        // The lowest byte that equals '\n' sets the top bit of its byte here, and none below it.
        const std::uint64_t x = word ^ ('\n' * ONES);
        const std::uint64_t newlines = (x - ONES) & ~x & (0x80 * ONES);
        if (newlines == 0)
            continue;
        const std::size_t text = at + static_cast<std::size_t>(std::countr_zero(newlines)) / 8;
        if (text >= available)
            return false; // the rest of the line is still to be read
        out[text] = '\0';
        src.read_pos += text + 1;
        return true;
    }
    return false;
}

// One more line of `src` was read, from `start` in the file to the read position: where it lies
// goes to the line memo.
void note_line_read(SourceFile &src, std::uint64_t start, std::uint8_t rest) {
    as.line_rest = rest;
    ++src.line_number;
    as.line_memo.line_file = src.memo_file;
    as.line_memo.line_start = start;
    as.line_memo.line_end = src.block_offset + src.read_pos;
}

// read_line for every line: one that spans two blocks, holds a CR or is cut. Kept out of
// read_line, whose common case then needs none of the registers this loop does.
[[gnu::noinline]] bool read_any_line(SourceFile &src, std::uint64_t start) {
    char *out = as.line_buffer.data();
    std::size_t kept = 0;
    bool read_any = false;
    bool newline = false;
    std::uint8_t rest = LINE_REST_NONE;
    while (!newline) {
        if (src.read_pos == src.read_end && !refill(src))
            break;
        read_any = true;
        const char *from = src.read_buffer.get() + src.read_pos;
        std::size_t take = src.read_end - src.read_pos;
        if (const void *nl = std::memchr(from, '\n', take)) {
            take = static_cast<std::size_t>(static_cast<const char *>(nl) - from) + 1;
            newline = true;
        }
        src.read_pos += take;
        std::size_t text = newline ? take - 1 : take;
        if (kept + text <= LINE_READ_MAX && (!src.block_has_cr || !std::memchr(from, '\r', text))) {
            std::memcpy(out + kept, from, text);
            kept += text;
            continue;
        }
        for (std::size_t i = 0; i < text; ++i) {
            if (from[i] == '\r')
                continue;
            if (kept < LINE_READ_MAX)
                out[kept++] = from[i];
            else if (rest <= LINE_REST_BLANKS)
                rest = rest_with(from[i]);
        }
    }
    out[kept] = '\0';
    if (!read_any)
        return false;
    // Past a NUL the lexer reads nothing: whatever was cut off goes unread anyway.
    if (rest != LINE_REST_NONE && std::strlen(out) < kept)
        rest = LINE_REST_COMMENT;
    note_line_read(src, start, rest);
    return true;
}

// Reads the next physical line of `src`, up to and including its newline, into the line buffer:
// its first 127 characters, with CR and LF dropped wherever they stand. What lies past them is
// read and dropped, and noted in as.line_rest. The file is read in large blocks, so that a line
// costs one short copy (a line may span two blocks).
bool read_line(SourceFile &src) {
    if (!src.file)
        return false;
    const std::uint64_t start = src.block_offset + src.read_pos;
    if (!read_short_line(src, as.line_buffer.data()))
        return read_any_line(src, start);
    note_line_read(src, start, LINE_REST_NONE);
    return true;
}

void close_innermost_include() {
    as.include_stack[static_cast<std::size_t>(as.include_depth)] = SourceFile{};
    --as.include_depth;
    read_from(as.include_depth >= 0 ? as.include_stack[static_cast<std::size_t>(as.include_depth)]
                                    : current_source_file());
    // The listing goes on with a new page after an include file.
    if (as.nlist_depth == 0)
        as.page_line = 60;
}

enum class NextLine { READ, INPUT_ENDED, INCLUDE_ENDED };

// An include file that ends is reported: an expansion that read it may go on under it.
NextLine read_next_line() {
    for (;;) {
        if (as.include_depth >= 0) {
            if (read_line(as.include_stack[static_cast<std::size_t>(as.include_depth)]))
                return NextLine::READ;
            close_innermost_include();
            return NextLine::INCLUDE_ENDED;
        }
        if (read_line(current_source_file()))
            return NextLine::READ;
        if (++as.current_source >= as.source_count)
            return NextLine::INPUT_ENDED;
        SourceFile &next = current_source_file();
        number_reading(next);
        read_from(next);
        next.line_number = 0;
    }
}

// A line of a file: not expanded, though an include file opened inside an expansion is listed
// as part of it.
bool take_file_line() {
    for (;;) {
        if (as.current_source >= as.source_count)
            return false;
        switch (read_next_line()) {
        case NextLine::READ:
            // The raw copy serves the listing, and the line memo while a .define may change
            // the line (substitution follows the reading). A line read from a file ends within
            // its first LINE_READ_MAX + 1 bytes: they are copied whole, which costs less than
            // finding the end first.
            if ((as.pass_index == 2 && as.listing_file) || as.active_defines != 0)
                std::memcpy(as.raw_line.data(), as.line_buffer.data(), LINE_READ_MAX + 1);
            as.line_expanded = as.expansion_depth > 0;
            if (as.line_expanded)
                as.line_memo.line_file = 0; // not known again
            as.line_origin.macro = nullptr;
            as.line_symbol_done = false;
            return true;
        case NextLine::INPUT_ENDED: return false;
        case NextLine::INCLUDE_ENDED:
            if (as.expansion_depth > 0 && take_expanded_line())
                return true;
            break;
        }
    }
}

// For --depfile (which may follow the files on the command line): every file read once, in the
// order first opened.
void note_file_read(const std::string &name) {
    for (const std::string &known : as.files_read)
        if (known == name)
            return;
    as.files_read.push_back(name);
}

// Opens an include file by its built name, unless it is a directory or the filter refuses it.
FileHandle open_include_file(const std::string &built) {
    std::error_code ec;
    if (std::filesystem::is_directory(built, ec))
        return FileHandle(nullptr);
    if (include_filter && !include_filter(built))
        return FileHandle(nullptr);
    return FileHandle(std::fopen(built.c_str(), "r"));
}

// A name that starts at a root or names a device is looked for only where it says.
bool searchable(const std::string &given) {
    return !given.empty() && given[0] != '/' && given[0] != '\\' &&
           given.find(':') == std::string::npos;
}

// Tries the --include-dir directories in order; on success `built` and `dir_length` describe
// the file opened. A name over the length limit is fatal here too, as every file name is.
FileHandle open_from_include_dirs(const std::string &given, std::string &built, int &dir_length) {
    if (!searchable(given))
        return FileHandle(nullptr);
    for (const std::string &dir : as.include_dirs) {
        if (dir.empty())
            continue;
        const char last = dir.back();
        const std::string joined = last == '/' || last == '\\' ? dir + given : dir + '/' + given;
        std::string candidate = make_file_name(joined, "", dir_length);
        FileHandle f = open_include_file(candidate);
        if (f) {
            built = candidate;
            return f;
        }
    }
    return FileHandle(nullptr);
}

} // namespace

void add_source_file(std::string_view name) {
    if (as.source_count == MAX_SOURCE_FILES) {
        std::fputs(MSG_TOO_MANY_FILES, stderr);
        fatal_exit(3);
    }
    SourceFile &src = as.source_files[static_cast<std::size_t>(as.source_count)];
    src.file = open_named_file(name, "", false, src.name, src.dir_length);
    src.memo_file = memo_file_number(src.name);
    ++as.source_count;
    note_file_read(src.name);
}

void start_reading() {
    as.source_files[0].line_number = 0;
    as.current_source = 0;
    number_reading(as.source_files[0]);
    read_from(as.source_files[0]);
    as.lines_read = 0;
    for (auto &inc : as.include_stack)
        inc = SourceFile{};
    as.include_depth = -1;
    for (int i = 0; i < as.source_count; ++i)
        rewind_source(as.source_files[static_cast<std::size_t>(i)]);
}

namespace {

// The file lines are read from now (an expansion aside), or none when all input is used up.
SourceFile *file_being_read() {
    if (as.include_depth >= 0)
        return &as.include_stack[static_cast<std::size_t>(as.include_depth)];
    if (as.current_source < as.source_count)
        return &current_source_file();
    return nullptr;
}

// The line of `src` at `start`, `known` bytes, taken as read, and counted.
void commit_stepped_line(SourceFile &src, std::uint64_t start, std::size_t known) {
    src.read_pos += known;
    as.line_buffer[0] = '\0';
    note_line_read(src, start, LINE_REST_NONE);
    as.line_expanded = false;
    as.line_origin.macro = nullptr;
    as.line_symbol_done = false;
    ++as.lines_read;
    as.line_pos = 0;
}

// The final pass with a listing: the text of the line about to be stepped over is listed from
// the block as the reader would have taken it: without its newline, up to a NUL. A block with a
// CR is read as usual (the reader drops them).
[[gnu::noinline]] bool step_over_listed_line(SourceFile &src, std::uint64_t start,
                                             std::size_t known) {
    if (src.block_has_cr)
        return false;
    const char *text = src.read_buffer.get() + src.read_pos;
    const std::size_t length = text[known - 1] == '\n' ? known - 1 : known;
    const void *nul = std::memchr(text, '\0', length);
    as.stepped_text = text;
    as.stepped_length =
        nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - text) : length;
    commit_stepped_line(src, start, known);
    return true;
}

// The next line of the file being read, stepped over and counted when it takes `known` bytes
// there and lies where the line forms expect it (see step_over_known_line).
bool step_over_file_line(std::size_t known) {
    SourceFile *src = file_being_read();
    if (!src)
        return false;
    const std::uint64_t start = src->block_offset + src->read_pos;
    const FormPlace &place = as.forms.next_place;
    if (src->memo_file != place.file || start != place.offset ||
        known > src->read_end - src->read_pos || !src->file)
        return false;
    if (as.forms.list_stepped)
        return step_over_listed_line(*src, start, known);
    commit_stepped_line(*src, start, known);
    return true;
}

} // namespace

// Kept apart from step_over_known_line, which then needs none of the registers this does.
[[gnu::noinline]] bool read_next_source_line() {
    as.stepped_text = nullptr;
    // The lines of an expansion come before the next line of the file it was called from.
    as.line_memo.line_file = 0; // unless a file gives the line
    const bool expanded = as.expansion_depth > 0 && take_expanded_line();
    if (!expanded && !take_file_line())
        return false;
    ++as.lines_read;
    as.line_pos = 0;
    return true;
}

bool step_over_known_line() {
    if (as.expansion_depth != 0) {
        Expansion *e = expansion_to_step();
        return e && step_over_next_expanded_line(*e);
    }
    const std::size_t known = forms_text_free_line();
    return known != 0 && step_over_file_line(known);
}

bool read_source_line() { return step_over_known_line() || read_next_source_line(); }

bool include_stack_full() { return as.include_depth + 1 >= MAX_INCLUDE_DEPTH; }

bool open_include(const std::string &given) {
    std::string prefix =
        as.current_file_name.substr(0, static_cast<std::size_t>(as.current_dir_len));
    std::string joined = dir_prefix_length(given) > 0 ? given : prefix + given;
    int dir_length = 0;
    std::string built = make_file_name(joined, "", dir_length);
    FileHandle f = open_include_file(built);
    if (!f)
        f = open_from_include_dirs(given, built, dir_length);
    if (!f)
        return false;
    note_file_read(built);
    ++as.include_depth;
    SourceFile &inc = as.include_stack[static_cast<std::size_t>(as.include_depth)];
    inc.name = built;
    inc.file = std::move(f);
    inc.dir_length = dir_length;
    inc.memo_file = memo_file_number(built);
    inc.line_number = 0;
    number_reading(inc);
    read_from(inc);
    if (as.nlist_depth == 0)
        as.page_line = 60;
    return true;
}

bool file_still_open(std::uint32_t serial) {
    for (int d = 0; d <= as.include_depth; ++d)
        if (as.include_stack[static_cast<std::size_t>(d)].serial == serial)
            return true;
    return as.current_source < as.source_count && current_source_file().serial == serial;
}

unsigned listed_line_number() {
    if (as.include_depth >= 0) {
        const SourceFile &inner = as.include_stack[static_cast<std::size_t>(as.include_depth)];
        if (inner.line_number != 0)
            return inner.line_number;
        if (as.include_depth >= 1)
            return as.include_stack[static_cast<std::size_t>(as.include_depth - 1)].line_number;
    }
    if (as.source_count <= 0)
        return 0;
    return as
        .source_files[static_cast<std::size_t>(
            as.current_source < as.source_count ? as.current_source : as.source_count - 1)]
        .line_number;
}
