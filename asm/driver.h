// Assembler driver: command line, file names, passes and the exit path.
#pragma once

#include <string>
#include <string_view>

// Every end of an assembly, normal or fatal: the files are closed, main turns it into the exit
// status.
struct AssemblerExit {
    int status;
};

// Starts from a fresh state every time, so that one process may assemble many times.
[[noreturn]] void run_assembler(int argc, char **argv);
[[noreturn]] void fatal_exit(int status);
[[noreturn]] void print_usage(int status);
int dir_prefix_length(std::string_view path);
// When set, an include file whose name it refuses is treated like one that cannot be opened (a
// program embedding the assembler keeps includes inside its own directory this way).
extern bool (*include_filter)(const std::string &path);
// Builds a file name (own extension kept, else the given one, else "asm"); a name of more than
// 75 characters is fatal. `dir_length` receives the length of its directory part.
std::string make_file_name(std::string_view name, std::string_view extension, int &dir_length);
