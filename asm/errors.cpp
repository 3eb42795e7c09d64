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

void fatal_exit(int status) { throw AssemblerExit{status}; }

void clear_line_errors() { as.line_error_count = 0; }

void note_error(char letter) {
    ++as.error_count;
    bool held = false;
    for (int i = 0; i < as.line_error_count; ++i)
        held = held || as.line_errors[static_cast<std::size_t>(i)] == letter;
    if (!held && as.line_error_count < 2)
        as.line_errors[static_cast<std::size_t>(as.line_error_count++)] = letter;
}

void raise_error(char letter) {
    note_error(letter);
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

void report_error_at(char letter, const char *file, unsigned line) {
    ++as.error_count;
    std::fputs(MSG_REPORT_START, stderr);
    std::fputc(letter, stderr);
    std::fprintf(stderr, MSG_REPORT_PLACE, static_cast<int>(line), file);
    std::fprintf(stderr, MSG_REPORT_MESSAGE, error_message(letter).c_str());
}
