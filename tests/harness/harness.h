// End-to-end test harness: runs a built program as a user would, in a temporary directory,
// and captures its standard output, standard error and exit status.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kav_test {

// A fresh directory under the system temporary directory, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    std::filesystem::path operator/(const std::string &name) const { return path / name; }
};

struct RunResult {
    int status = -1;        // exit status, or -1 when the program did not exit normally
    bool timed_out = false; // killed because it ran past the time limit
    int signal = 0;         // the signal that ended it, if any
    std::string out;        // standard output
    std::string err;        // standard error
};

struct RunOptions {
    std::filesystem::path cwd;   // empty: the current directory
    std::string input;           // fed to standard input
    bool stdin_closed = false;   // standard input from /dev/null instead of `input`
    double timeout_seconds = 60; // bounded wait: the program is killed after this
};

// Runs `program` with `args` (not including argv[0]).
RunResult run_program(const std::string &program, const std::vector<std::string> &args,
                      const RunOptions &options = {});

std::string read_file(const std::filesystem::path &path);
void write_file(const std::filesystem::path &path, const std::string &bytes);
bool file_exists(const std::filesystem::path &path);
// The lines of a text, without their line ends.
std::vector<std::string> split_lines(const std::string &text);

// Source-tree path of a fixture, relative to the project root.
std::filesystem::path source_path(const std::string &relative);

} // namespace kav_test
