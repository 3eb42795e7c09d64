// Error letters of assembly lines: the per-line record, the messages and the report.
#pragma once

#include <string>

// Thrown by raise_error('q'): abandons the statement; the line loop catches it.
struct StatementAbandoned {};

void raise_error(char letter);
inline void raise_a() { raise_error('a'); }
[[noreturn]] void raise_q();
inline void raise_r() { raise_error('r'); }
void report_line_errors();
const char *error_message(char letter);
void clear_line_errors();
