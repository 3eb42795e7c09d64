// Errors of the assembly: the letters recorded against a source line, their report on standard
// error, and the fatal exit.
#pragma once

#include <string>

#include "asm_state.h"

// Thrown by raise_error('q'): abandons the statement; the line loop catches it.
struct StatementAbandoned {};

// Thrown by fatal_exit: a fatal condition ends the assembly with `status`. The driver catches it,
// closes the files and returns the status.
struct AssemblerExit {
    int status;
};
[[noreturn]] void fatal_exit(int status);

void raise_error(char letter);
// The same, saying what the error is about (the symbol, mnemonic, file ...); only
// --diagnostics=gnu shows it.
void raise_error(char letter, const ErrorSubject &subject);
// Records a letter against the line like raise_error, but never abandons a statement (also for
// q): for faults found between statements, such as the end of an expansion.
void note_error(char letter);
void note_error(char letter, const ErrorSubject &subject);
inline void raise_a() { raise_error('a'); }
[[noreturn]] void raise_q();
inline void raise_r() { raise_error('r'); }
// Runs for every line: a line without errors (nearly all) has nothing else to clear.
inline void clear_line_errors() {
    as.line_error_count = 0;
    if (!as.line_diagnostics.empty())
        as.line_diagnostics.clear();
}
// The file an error of the current line is reported in (the innermost include file, but the
// including file for the .include line itself), and "FILE:LINE" for that line.
const SourceFile &reporting_file();
std::string error_place();
// The report of the current line's letters on standard error (final pass).
void report_line_errors();
std::string error_message(char letter);

// The file a line's report names: the innermost open file (the including one for the .include
// line itself). A line of an expansion is reported at its call's line.
const SourceFile &reporting_file();
// The expansion the current line comes from (its macro and the body line that produced it), or
// null for a line read from a file: what a report adds after the call's place.
const LineOrigin *expansion_origin();
// A report of `letter` at a place other than the current line (a definition cut short by the end
// of its file, found after its opening line was listed), in the letter form. Counts like
// raise_error.
void report_letter_at(char letter, const char *file, unsigned line);
