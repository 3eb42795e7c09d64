// Writing the outputs so that a failed run leaves nothing half-written: every file goes to a
// temporary name beside it first, and only when all are complete are they renamed.
#pragma once

#include <string>
#include <vector>

struct OutputFile {
    std::string name;
    std::string contents;
};

// Returns "" when every file was written, else the message; then none of them was.
std::string write_output_files(const std::vector<OutputFile> &files);

// Removes the files of these names that exist (images an earlier link left, which make must not
// take for current).
void remove_files(const std::vector<std::string> &names);
