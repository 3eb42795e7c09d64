#include "errors.h"

#include <cstdio>

#include "asm_state.h"
#include "messages.h"
#include "text_format.h"

// The file a line's report names. The .include line itself counts in the including file,
// although the new file is already open when an error on that line is raised.
const SourceFile &reporting_file() {
    int depth = as.include_depth;
    if (depth >= 0 && as.include_stack[static_cast<std::size_t>(depth)].line_number == 0)
        --depth;
    if (depth >= 0)
        return as.include_stack[static_cast<std::size_t>(depth)];
    return as.source_files[static_cast<std::size_t>(
        as.current_source < as.source_count ? as.current_source : as.source_count - 1)];
}

std::string error_place() {
    const SourceFile &src = reporting_file();
    return src.name + ':' + std::to_string(src.line_number);
}

namespace {

// Where a q stopped the statement: a few characters of the line from the character just read,
// as printable text; empty when the reader had come to the end of the line.
std::string text_near_read_position() {
    constexpr std::size_t SHOWN = 16;
    if (as.line_pos >= as.line_buffer.size() || as.line_buffer[as.line_pos] == '\0')
        return {};
    std::size_t pos = as.line_pos > 0 ? as.line_pos - 1 : 0;
    std::string text;
    for (; pos < as.line_buffer.size() && as.line_buffer[pos] != '\0' && text.size() < SHOWN;
         ++pos) {
        const int c = as.line_buffer[pos] & 0x7F;
        text.push_back(c < ' ' || c == 0x7F ? ' ' : static_cast<char>(c));
    }
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool same_error(const LineDiagnostic &a, const LineDiagnostic &b) {
    return a.letter == b.letter && a.about == b.about && a.name == b.name && a.value == b.value &&
           a.distance == b.distance;
}

// Keeps what an error of the line is about, once per letter and subject. A letter raised with
// nothing said about it adds nothing to one that names its subject.
void record_diagnostic(char letter, const ErrorSubject &subject) {
    LineDiagnostic d;
    d.letter = letter;
    d.about = subject.about;
    d.value = subject.value;
    d.distance = subject.distance;
    std::vector<LineDiagnostic> &held = as.line_diagnostics;
    if (subject.about == ErrorAbout::nothing) {
        for (const LineDiagnostic &h : held)
            if (h.letter == letter)
                return;
        if (letter == 'q')
            d.name = text_near_read_position();
        held.push_back(std::move(d));
        return;
    }
    d.name = subject.name;
    if (subject.key)
        d.first_place = as.first_definitions.try_emplace(subject.key, error_place()).first->second;
    for (LineDiagnostic &h : held) {
        if (h.letter == letter && h.about == ErrorAbout::nothing) {
            h = std::move(d);
            return;
        }
        if (same_error(h, d))
            return;
    }
    held.push_back(std::move(d));
}

} // namespace

void fatal_exit(int status) { throw AssemblerExit{status}; }

void note_error(char letter) { note_error(letter, ErrorSubject{}); }

void note_error(char letter, const ErrorSubject &subject) {
    if (as.pass_index == 2 && as.diagnostics_gnu)
        record_diagnostic(letter, subject);
    ++as.error_count;
    bool held = false;
    for (int i = 0; i < as.line_error_count; ++i)
        held = held || as.line_errors[static_cast<std::size_t>(i)] == letter;
    if (!held && as.line_error_count < 2)
        as.line_errors[static_cast<std::size_t>(as.line_error_count++)] = letter;
}

void raise_error(char letter) { raise_error(letter, ErrorSubject{}); }

void raise_error(char letter, const ErrorSubject &subject) {
    note_error(letter, subject);
    if (letter == 'q')
        throw StatementAbandoned{};
}

void raise_q() {
    raise_error('q');
    throw StatementAbandoned{}; // not reached: raise_error throws for q
}

std::string error_message(char letter) {
    for (const char *text : ERROR_MESSAGES)
        if (text[1] == letter)
            return text;
    return format_text(MSG_ERROR_DIRECTIVE, 127, as.line_buffer.data());
}

const LineOrigin *expansion_origin() { return as.line_origin.macro ? &as.line_origin : nullptr; }

void report_line_errors() {
    if (as.line_error_count == 0)
        return;
    const SourceFile &src = reporting_file();
    std::fputs(MSG_REPORT_START, stderr);
    for (int i = 0; i < as.line_error_count; ++i)
        std::fputc(as.line_errors[static_cast<std::size_t>(i)], stderr);
    std::fprintf(stderr, MSG_REPORT_PLACE, static_cast<int>(src.line_number), src.name.c_str());
    for (int i = 0; i < as.line_error_count; ++i)
        std::fprintf(stderr, MSG_REPORT_MESSAGE,
                     error_message(as.line_errors[static_cast<std::size_t>(i)]).c_str());
    if (const LineOrigin *origin = expansion_origin())
        std::fprintf(stderr, origin->block ? MSG_REPORT_EXPANDED_BLOCK : MSG_REPORT_EXPANDED_MACRO,
                     origin->macro, origin->line, origin->file);
}

void report_letter_at(char letter, const char *file, unsigned line) {
    ++as.error_count;
    std::fputs(MSG_REPORT_START, stderr);
    std::fputc(letter, stderr);
    std::fprintf(stderr, MSG_REPORT_PLACE, static_cast<int>(line), file);
    std::fprintf(stderr, MSG_REPORT_MESSAGE, error_message(letter).c_str());
}
