/*
 * Runs kavasm on a set of in-memory sources and returns its output files as strings, so nothing
 * depends on the temporary directory once it is removed.
 */
#include "harness/kavasm_run.h"

namespace kav_test {

namespace {

// A missing file and an empty one both give "".
std::string read_if_written(const std::filesystem::path &path) {
    return file_exists(path) ? read_file(path) : std::string();
}

} // namespace

RunResult run_kavasm_in(const std::filesystem::path &dir, const std::vector<std::string> &args) {
    RunOptions options;
    options.cwd = dir;
    options.stdin_closed = true;
    return run_program(KAV_PROG_KAVASM, args, options);
}

KavasmRun run_kavasm(const std::map<std::string, std::string> &files,
                     const std::vector<std::string> &args, const std::string &stem) {
    TempDir dir;
    for (const auto &[name, contents] : files) {
        // For a plain name the parent is `dir` itself, which already exists, and the call does
        // nothing.
        std::filesystem::create_directories((dir / name).parent_path());
        write_file(dir / name, contents);
    }
    KavasmRun result;
    // The outputs must be read before `dir` goes out of scope.
    result.run = run_kavasm_in(dir.path, args);
    result.rel = read_if_written(dir / (stem + ".rel"));
    result.lst = read_if_written(dir / (stem + ".lst"));
    result.sym = read_if_written(dir / (stem + ".sym"));
    return result;
}

} // namespace kav_test
