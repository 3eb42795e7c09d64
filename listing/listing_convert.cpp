#include "listing_convert.h"

#include "char_class.h"
#include "text_lines.h"

#include <algorithm>
#include <string_view>

namespace {

// A code line's comment starts at or after this display column, so that the expected bytes line
// up in the converted source.
constexpr int COMMENT_COLUMN = 32;

bool passes_digit_test(const std::string &line, int column, int radix) {
    int c = column_char(line, column);
    return is_radix_digit(c, radix) || is_blank_class(c);
}

bool all_pass_digit_test(const std::string &line, int first, int last, int radix) {
    for (int col = first; col <= last; ++col)
        if (!passes_digit_test(line, col, radix))
            return false;
    return true;
}

int display_width(const std::string &text) {
    int w = 0;
    for (char c : text)
        w = (c == '\t') ? (w / 8 + 1) * 8 : w + 1;
    return w;
}

std::string text_from(const std::string &line, int column) {
    if (static_cast<std::size_t>(column) > line.size())
        return {};
    return line.substr(static_cast<std::size_t>(column) - 1);
}

bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }

// Steps over one character of a constant as the assembler reads it: a plain character, or a
// backslash with an escape letter (b f n r t) or up to three octal digits; a backslash before
// anything else stands alone.
std::size_t skip_quoted_char(const std::string &text, std::size_t at) {
    if (at >= text.size())
        return at;
    if (text[at] != '\\' || at + 1 >= text.size())
        return at + 1;
    const char escape = text[at + 1];
    if (std::string_view("bfnrt").find(escape) != std::string_view::npos)
        return at + 2;
    std::size_t end = at + 1;
    while (end < text.size() && end < at + 4 && is_octal_digit(text[end]))
        ++end;
    return end;
}

// Where the comment starts: the first ";" that is not the character of a constant ('c takes one
// character, "cc two), or npos.
std::size_t comment_start(const std::string &text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at++];
        if (c == ';')
            return at - 1;
        if (c == '\'')
            at = skip_quoted_char(text, at);
        else if (c == '"')
            at = skip_quoted_char(text, skip_quoted_char(text, at));
    }
    return std::string::npos;
}

bool is_name_char(char c) {
    return (class_of(static_cast<unsigned char>(c)) & (CC_LETTER | CC_DIGIT)) != 0;
}

std::size_t skip_spaces(const std::string &text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

// The operation of a source line (after any labels, "name:" or "name::"), or "" when it starts
// with something else.
std::string_view operation_of(const std::string &text) {
    std::size_t at = skip_spaces(text, 0);
    for (;;) {
        const std::size_t name = at;
        while (at < text.size() && is_name_char(text[at]))
            ++at;
        if (at == name)
            return {};
        const std::size_t after = skip_spaces(text, at);
        if (after < text.size() && text[after] == ':') {
            const bool global = after + 1 < text.size() && text[after + 1] == ':';
            at = skip_spaces(text, after + (global ? 2 : 1));
            continue;
        }
        return std::string_view(text).substr(name, at - name);
    }
}

bool names_directive(std::string_view name, std::string_view directive) {
    if (name.size() != directive.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (fold(static_cast<unsigned char>(name[i])) != directive[i])
            return false;
    return true;
}

// Source text without its comment, tabbed out to the comment column, and ";".
std::string text_before_code(const std::string &line, const ListingLayout &layout) {
    std::string out = text_from(line, layout.text_column);
    // The old comment goes; a ";" that is a character constant's stays with its statement.
    if (std::size_t semi = comment_start(out); semi != std::string::npos)
        out.erase(semi);
    for (int w = display_width(out); w < COMMENT_COLUMN; w = (w / 8 + 1) * 8)
        out.push_back('\t');
    out.push_back(';');
    return out;
}

// Source text as above, then the byte columns from the first marker up to the last digit before
// `code_end`.
std::string code_line_output(const std::string &line, const ListingLayout &layout, int code_end) {
    const int scan_end = std::min(code_end - 1, static_cast<int>(line.size()));
    int last_digit = 0;
    for (int col = 1; col <= scan_end; ++col)
        if (is_radix_digit(column_char(line, col), layout.radix))
            last_digit = col;
    std::string out = text_before_code(line, layout);
    const int first = layout.marker_column();
    out.append(line, static_cast<std::size_t>(first) - 1,
               static_cast<std::size_t>(last_digit + 1 - first));
    return out;
}

// kavasm assembles the first 127 characters of a line: what the converter writes past them
// would be lost.
constexpr std::size_t ASSEMBLED_LINE_MAX = 127;

// A call with the bytes of its expansion: as a code line, with the bytes that do not fit on it
// on lines of their own after it, whole bytes on each.
void write_call(std::FILE *output, const std::string &line, const ListingLayout &layout,
                const std::string &bytes) {
    const std::size_t stride = static_cast<std::size_t>(layout.slot_stride);
    const auto fitting = [&](std::size_t used, std::size_t left) {
        const std::size_t room = used < ASSEMBLED_LINE_MAX ? ASSEMBLED_LINE_MAX - used : 0;
        return std::min(left, room / stride * stride);
    };
    std::string out = text_before_code(line, layout);
    std::size_t done = fitting(out.size(), bytes.size());
    out.append(bytes, 0, done);
    out.push_back('\n');
    const std::string more = std::string("\t\t\t\t") + MORE_EXPECTED_CODE;
    while (done < bytes.size()) {
        const std::size_t take = std::max(fitting(more.size(), bytes.size() - done), stride);
        out += more;
        out.append(bytes, done, take);
        out.push_back('\n');
        done += take;
    }
    std::fwrite(out.data(), 1, out.size(), output);
}

// How many definitions and blocks are open after a source line: inside one, an .include line is
// part of a body and stays as it is.
int definitions_open_after(const std::string &text, int open) {
    const std::string_view op = operation_of(text);
    if (names_directive(op, ".macro") || names_directive(op, ".rept") ||
        names_directive(op, ".irp") || names_directive(op, ".irpc"))
        return open + 1;
    if (names_directive(op, ".endm") && open > 0)
        return open - 1;
    return open;
}

bool convert_line_in(const std::string &line, const ListingLayout &layout, bool in_definition,
                     std::string &out);

// A converted line is held back until the next one shows whether an expansion follows it: then
// the expansion's bytes become the line's expected code.
struct HeldLine {
    bool held = false;
    std::string line;      // the listing line
    std::string converted; // the line converted on its own
    bool expanded = false; // lines of an expansion followed it
    std::string bytes;     // its bytes and those of the lines that followed it
};

void write_held(std::FILE *output, const HeldLine &h, const ListingLayout &layout) {
    if (!h.held)
        return;
    if (h.expanded && !h.bytes.empty()) {
        write_call(output, h.line, layout, h.bytes);
        return;
    }
    std::fwrite(h.converted.data(), 1, h.converted.size(), output);
    std::fputc('\n', output);
}

} // namespace

bool convert_line(const std::string &line, const ListingLayout &layout, std::string &out) {
    return convert_line_in(line, layout, false, out);
}

namespace {

bool convert_line_in(const std::string &line, const ListingLayout &layout, bool in_definition,
                     std::string &out) {
    int code_end = layout.code_field_end;
    int slots = layout.bytes_per_line;
    if (column_char(line, layout.open_bracket) == '[' &&
        column_char(line, layout.close_bracket) == ']') {
        // Octal and decimal listings write a space before the bracket.
        code_end = layout.radix == 16 ? layout.open_bracket : layout.close_bracket - 4;
        --slots;
    }

    if (!all_pass_digit_test(line, layout.address_first, layout.address_last, layout.radix))
        return false;
    for (int slot = 0; slot < slots; ++slot) {
        int first = layout.byte_digit_column(slot);
        if (!all_pass_digit_test(line, first, first + layout.digits_per_byte - 1, layout.radix))
            return false;
    }

    bool code = true;
    for (int d = 0; d < layout.digits_per_byte; ++d)
        code = code && is_radix_digit(column_char(line, layout.first_byte_digit + d), layout.radix);

    if (code) {
        // No source text: a continuation line of a long byte list.
        if (line.size() < static_cast<std::size_t>(layout.text_column))
            return false;
        out = code_line_output(line, layout, code_end);
        return true;
    }

    for (int col = layout.number_first; col <= layout.number_last; ++col) {
        int c = column_char(line, col);
        if (!is_radix_digit(c, 10) && !is_blank_class(c))
            return false;
    }
    out = text_from(line, layout.text_column);
    // The included lines follow in the listing, so the converted source has them already: the
    // .include stays only as a comment, any label before it still defined. Inside a definition
    // the .include is part of the body.
    const std::string_view op = operation_of(out);
    if (!in_definition && names_directive(op, ".include"))
        out.insert(static_cast<std::size_t>(op.data() - out.data()), 1, ';');
    return true;
}

} // namespace

void convert_listing(std::FILE *input, std::FILE *output, const ListingLayout &layout) {
    std::string line;
    std::string out;
    HeldLine held;
    int definitions_open = 0;
    while (read_line(input, line, LISTING_LINE_MAX)) {
        // The lines of an expansion come back from their call: only their bytes are kept.
        if (is_expanded_line(line, layout)) {
            if (held.held) {
                held.expanded = true;
                held.bytes += byte_columns(line, layout);
            }
            continue;
        }
        if (held.held && is_continuation_line(line, layout)) {
            held.bytes += byte_columns(line, layout);
            continue;
        }
        // Expected code written by an earlier conversion is written again from the new bytes.
        std::string more;
        if (held.expanded && more_expected_code(line, layout, more))
            continue;
        if (!convert_line_in(line, layout, definitions_open > 0, out))
            continue;
        write_held(output, held, layout);
        held = HeldLine{true, line, out, false, byte_columns(line, layout)};
        definitions_open =
            definitions_open_after(text_from(line, layout.text_column), definitions_open);
    }
    write_held(output, held, layout);
}
