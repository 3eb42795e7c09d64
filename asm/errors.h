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
inline void raise_a() { raise_error('a'); }
[[noreturn]] void raise_q();
inline void raise_r() { raise_error('r'); }
void clear_line_errors();
// The file an error of the current line is reported in (the innermost include file, but the
// including file for the .include line itself), and "FILE:LINE" for that line.
const SourceFile &reporting_file();
std::string error_place();
// The report of the current line's letters on standard error (final pass).
void report_line_errors();
std::string error_message(char letter);
