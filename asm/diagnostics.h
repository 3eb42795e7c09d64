// Error reports in the form editors and build tools read (--diagnostics=gnu): one line per error,
// "FILE:LINE: error: MESSAGE [x]", the message saying in words what is wrong and naming what it
// is about where the assembler knows it. Used instead of the letter report; the letters, the
// listing and the exit status stay as they are.
#pragma once

#include <string>

#include "asm_state.h"

// The message of one error, in words.
std::string diagnostic_message(const LineDiagnostic &d);

// The current line's errors (final pass), in place of report_line_errors.
void report_line_diagnostics();

// A report of `letter` at a place other than the current line, in the form chosen (see
// report_letter_at); `about` gives the GNU form its words.
void report_error_at(char letter, ErrorAbout about, const char *file, unsigned line);

// A conditional left open at the end of the assembly: one line per open .if, at the line that
// opened it; with none open (one .else too many), one line at the last line read.
void report_open_conditionals();

// The errors raised by a --define (final pass), in the form chosen: the letter report names the
// argument instead of a line, the GNU form names "<command-line>".
void report_define_errors(const std::string &argument);
