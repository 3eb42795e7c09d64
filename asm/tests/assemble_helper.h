// Assembles a small source and reads the object file and the error reports back.
#pragma once

#include <string>
#include <vector>

#include "harness/kavasm_run.h"

struct Assembled {
    int status = -1;
    std::string out;
    std::string err;
    std::string rel;                // the whole object file ("" when none was written)
    std::vector<std::string> lines; // the object file's lines
};

// Writes `source` as prog.asm and runs `kavasm <options...> prog`.
Assembled assemble(const std::string &source, std::vector<std::string> options = {"-o"});

// The T, R and P lines of an object file (everything after the header), one per element.
std::vector<std::string> record_lines(const Assembled &a);
// The header of an object file: every line up to the first T line.
std::vector<std::string> header_lines(const Assembled &a);
// The error letters of the first report on standard error ("" when none).
std::string first_error_letters(const std::string &err);
using kav_test::split_lines;
// The data bytes of all T lines of an object file (location bytes dropped), joined by spaces.
std::string data_bytes(const std::vector<std::string> &lines);
inline std::string data_bytes(const std::string &rel) { return data_bytes(split_lines(rel)); }
inline std::string data_bytes(const Assembled &a) { return data_bytes(a.lines); }
