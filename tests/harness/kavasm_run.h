// The one way tests run the assembler: kavasm started as a user starts it, in a temporary
// directory, with what it wrote read back.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace kav_test {

// kavasm run in `dir` with `args`, standard input closed.
RunResult run_kavasm_in(const std::filesystem::path &dir, const std::vector<std::string> &args);

struct KavasmRun {
    RunResult run;   // status, standard output and standard error
    std::string rel; // <stem>.rel, .lst and .sym as written ("" when not written)
    std::string lst;
    std::string sym;
};

// Writes `files` (name -> contents; a name may hold a directory) into a fresh temporary
// directory, runs kavasm there with `args` and reads back the output files named after `stem`.
KavasmRun run_kavasm(const std::map<std::string, std::string> &files,
                     const std::vector<std::string> &args, const std::string &stem = "prog");

} // namespace kav_test
