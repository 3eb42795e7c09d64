// Helpers for kavlink's end-to-end tests: sources assembled with kavasm in a temporary
// directory, kavlink run there as a user runs it, and the files it leaves read back.
#pragma once

#include "harness/harness.h"

#include <map>
#include <string>
#include <vector>

namespace link_test {

struct Workspace {
    kav_test::TempDir dir;

    // Writes NAME.asm and assembles it with `options` (default: object file only); the
    // assembly must succeed.
    void assemble(const std::string &name, const std::string &source,
                  const std::string &options = "-o");
    // Writes a file as it is (hand-made object files).
    void write(const std::string &name, const std::string &contents);
    kav_test::RunResult link(const std::vector<std::string> &args);
    kav_test::RunResult run(const std::string &program, const std::vector<std::string> &args);
    bool exists(const std::string &name) const;
    std::string read(const std::string &name) const;
    // Names of the files in the directory that end in one of kavlink's image extensions.
    std::vector<std::string> images() const;
};

// "8E C0 12" -> bytes, and back.
std::string bytes_of(const std::string &hex);
std::string hex_of(const std::string &bytes);

// The bytes of every S1 record as address -> byte, after checking each record's checksum.
std::map<unsigned, unsigned char> s19_bytes(const std::string &text);

} // namespace link_test
