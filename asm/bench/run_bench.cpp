// Whole runs of kavasm, start-up included, each started and timed on its own: an empty source
// (with -los), a generated 2,000-line 6809 program (with -los and with -o) and any source files
// named on the command line (with both option sets). Prints per case the median wall time and
// processor time of the runs. (Memory is for /usr/bin/time -v: a spawned child's largest
// resident size counts the parent's too.) With --baseline, a second kavasm runs
// alternately with the first on every case (each going first in turn), so that both meet the
// same load on a shared machine, and the ratio of the medians is printed beside them.
//
//   kavasm_run_bench [--runs N] [--baseline KAVASM] [--kavasm KAVASM] [FILE.asm ...]
//   kavasm_run_bench --write FILE     (only writes the 2,000-line program)
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "code_program.h"

namespace fs = std::filesystem;

namespace {

// The small program: 2,000 lines, the closing label included.
constexpr int SMALL_PROGRAM_LINES = 2000;

struct RunFigures {
    double wall_ms = 0;
    double cpu_ms = 0;
};

// One run of `kavasm` with `args` in the working directory, standard output and error thrown
// away. Returns false when it cannot be started or ends with a status other than 0.
bool run_once(const std::string &kavasm, const std::vector<std::string> &args, RunFigures &out) {
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(kavasm.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, kavasm.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", kavasm.c_str(), std::strerror(failed));
        return false;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", kavasm.c_str(), status);
        return false;
    }
    out.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
    out.cpu_ms = 1e3 * static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return true;
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? T{} : values[values.size() / 2];
}

struct Medians {
    std::vector<double> wall_ms;
    std::vector<double> cpu_ms;

    void add(const RunFigures &f) {
        wall_ms.push_back(f.wall_ms);
        cpu_ms.push_back(f.cpu_ms);
    }
    void print(const char *who) const {
        std::printf("    %-8s wall %8.3f ms  processor %8.3f ms\n", who, median(wall_ms),
                    median(cpu_ms));
    }
};

struct Case {
    std::string source;
    std::string options;
};

struct Settings {
    int runs = 51;
    std::string kavasm = KAVASM_PATH;
    std::string baseline;
    std::vector<std::string> sources;
};

bool read_settings(int argc, char **argv, Settings &s) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--runs" && has_value)
            s.runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--kavasm" && has_value)
            s.kavasm = argv[++i];
        else if (arg == "--baseline" && has_value)
            s.baseline = argv[++i];
        else if (arg.rfind("--", 0) == 0)
            return false;
        else
            s.sources.push_back(arg);
    }
    return true;
}

bool run_case(const Case &c, const Settings &s) {
    std::printf("  kavasm %s %s (median of %d runs)\n", c.options.c_str(), c.source.c_str(),
                s.runs);
    const std::vector<std::string> args = {c.options, c.source};
    Medians mine, theirs;
    // With a baseline the two take turns going first: a run right after another one on the
    // same files is measurably slower on some systems, which would favour whichever went first.
    for (int r = 0; r < s.runs; ++r) {
        RunFigures f;
        const bool baseline_first = !s.baseline.empty() && r % 2 == 1;
        if (baseline_first) {
            if (!run_once(s.baseline, args, f))
                return false;
            theirs.add(f);
        }
        if (!run_once(s.kavasm, args, f))
            return false;
        mine.add(f);
        if (!s.baseline.empty() && !baseline_first) {
            if (!run_once(s.baseline, args, f))
                return false;
            theirs.add(f);
        }
    }
    mine.print("kavasm");
    if (!s.baseline.empty()) {
        theirs.print("baseline");
        std::printf("    baseline / kavasm: wall %.2f, processor %.2f\n",
                    median(theirs.wall_ms) / median(mine.wall_ms),
                    median(theirs.cpu_ms) / median(mine.cpu_ms));
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--write") {
        write_code_program(argv[2], SMALL_PROGRAM_LINES - 1);
        return 0;
    }
    Settings s;
    if (!read_settings(argc, argv, s)) {
        std::fprintf(stderr, "usage: kavasm_run_bench [--runs N] [--baseline KAVASM] "
                             "[--kavasm KAVASM] [FILE.asm ...]\n");
        return 1;
    }
    // The runs happen in a temporary directory: every path is made absolute first, and the
    // named sources are copied there so that their outputs land there too.
    s.kavasm = fs::absolute(s.kavasm).string();
    if (!s.baseline.empty())
        s.baseline = fs::absolute(s.baseline).string();
    const fs::path dir =
        fs::temp_directory_path() / ("kavasm_run_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<Case> cases = {
        {"empty.asm", "-los"}, {"code2000.asm", "-los"}, {"code2000.asm", "-o"}};
    for (const std::string &source : s.sources) {
        const std::string name = fs::path(source).filename().string();
        fs::copy_file(source, dir / name, fs::copy_options::overwrite_existing);
        cases.push_back({name, "-los"});
        cases.push_back({name, "-o"});
    }
    std::ofstream(dir / "empty.asm").close();
    write_code_program(dir / "code2000.asm", SMALL_PROGRAM_LINES - 1);
    fs::current_path(dir);

    bool ok = true;
    for (const Case &c : cases)
        ok = ok && run_case(c, s);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return ok ? 0 : 1;
}
