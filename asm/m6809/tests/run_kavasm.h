// Runs kavasm on small sources and reads back what it wrote: the code bytes of the object file's
// T lines, its other lines, and the error letters it reported.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "harness/kavasm_run.h"

namespace m6809_test {

struct Assembly {
    int status = -1;
    std::string err;
    std::vector<std::uint8_t> code;     // T-line data bytes in order (location bytes dropped)
    std::vector<std::string> rel_lines; // every line of the object file
    std::vector<std::string> letters;   // the letters of each error report, in order
    std::map<int, std::string> letters_by_line; // line number -> letters
    std::string listing;
};

// Writes `files` (name -> contents, names may hold a directory) into a fresh directory, runs
// kavasm there with `args`, and reads back <output_stem>.rel and <output_stem>.lst.
Assembly run_kavasm(const std::map<std::string, std::string> &files,
                    const std::vector<std::string> &args, const std::string &output_stem = "prog");

// Assembles `source` as prog.asm with -o.
Assembly assemble(const std::string &source);

// "A6 88 10" -> bytes
std::vector<std::uint8_t> hex_bytes(const std::string &text);
std::string hex_text(const std::vector<std::uint8_t> &bytes);

} // namespace m6809_test
