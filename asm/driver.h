// Assembler driver: the command line, the three passes with their line loop, and the end of the
// assembly.
#pragma once

// Assembles the program the command line names and returns the exit status: 0, or 2 when the
// final pass found errors; 1 when no source file is named; 3 for a fatal condition. Starts from
// a fresh state every time, so that one process may assemble many times.
int run_assembler(int argc, char **argv);
