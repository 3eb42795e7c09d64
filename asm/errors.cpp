#include "errors.h"

#include <cstdio>

#include "asm_state.h"

namespace {

// Looked up by the letter in the second character of each text.
constexpr const char *error_messages[] = {
    "<.> use \". = . + <arg>\" not \". = <arg>\"",
    "<a> machine specific addressing or addressing mode error",
    "<b> address / direct page boundary error",
    "<d> direct page addressing error",
    "<i> .include file error or an .if/.endif mismatch",
    "<m> multiple definitions error",
    "<o> .org in REL area or directive / mnemonic error",
    "<p> phase error: label location changing between passes 2 and 3",
    "<q> missing or improper operators, terminators, or delimiters",
    "<r> relocation error",
    "<s> string substitution / recursion error",
    "<u> undefined symbol encountered during assembly",
    "<z> divide by zero or mod of zero error",
};

// The file a line's report names. The .include line itself counts in the including file,
// although the new file is already open when an error on that line is raised.
const SourceFile &reporting_file() {
    int depth = as.include_depth;
    if (depth >= 0 && as.include_stack[static_cast<std::size_t>(depth)].line_number == 0)
        --depth;
    if (depth >= 0)
        return as.include_stack[static_cast<std::size_t>(depth)];
    return as.source_files[static_cast<std::size_t>(as.current_source < as.source_count
                                                        ? as.current_source
                                                        : as.source_count - 1)];
}

} // namespace

void clear_line_errors() { as.line_error_count = 0; }

void raise_error(char letter) {
    ++as.error_count;
    bool held = false;
    for (int i = 0; i < as.line_error_count; ++i)
        held = held || as.line_errors[static_cast<std::size_t>(i)] == letter;
    if (!held && as.line_error_count < 2)
        as.line_errors[static_cast<std::size_t>(as.line_error_count++)] = letter;
    if (letter == 'q')
        throw StatementAbandoned{};
}

void raise_q() {
    raise_error('q');
    throw StatementAbandoned{}; // not reached: raise_error throws for q
}

const char *error_message(char letter) {
    for (const char *text : error_messages)
        if (text[1] == letter)
            return text;
    static char buffer[160];
    std::snprintf(buffer, sizeof buffer, "<e> %.*s", 127, as.line_buffer.data());
    return buffer;
}

void report_line_errors() {
    if (as.line_error_count == 0)
        return;
    const SourceFile &src = reporting_file();
    std::fputs("?Kavrix-Error-<", stderr);
    for (int i = 0; i < as.line_error_count; ++i)
        std::fputc(as.line_errors[static_cast<std::size_t>(i)], stderr);
    std::fprintf(stderr, "> in line %d of %s\n", static_cast<int>(src.line_number),
                 src.name.c_str());
    for (int i = 0; i < as.line_error_count; ++i)
        std::fprintf(stderr, "              %s\n",
                     error_message(as.line_errors[static_cast<std::size_t>(i)]));
}
