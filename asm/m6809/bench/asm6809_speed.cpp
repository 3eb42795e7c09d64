// Speed of kavasm on a generated 100,000-line 6809 program (labels, short and long branches,
// indexed and pc-relative operands, immediates, data), assembled end to end with -los.
// Prints source lines per second of the best of several runs, by wall time and by processor
// time (the machine may be shared; processor time depends much less on what else runs).
//
//   asm6809_speed [lines] [runs] [kavasm]
//   asm6809_speed --write FILE     (only writes the 100,000-line program, for comparisons)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "code_program.h"

namespace {

// Processor time used by finished child processes, in seconds.
double children_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--write") {
        write_code_program(argv[2], 100000);
        return 0;
    }
    int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kav_asm6809_speed";
    std::filesystem::create_directories(dir);
    write_code_program(dir / "bench.asm", lines);

    std::string kavasm = std::filesystem::absolute(argc > 3 ? argv[3] : KAV_PROG_KAVASM).string();
    std::string command =
        "cd '" + dir.string() + "' && '" + kavasm + "' -los bench >/dev/null 2>errors.txt";
    double best = 1e9;
    double best_cpu = 1e9;
    for (int run = 0; run < runs; ++run) {
        double cpu_start = children_cpu_seconds();
        auto start = std::chrono::steady_clock::now();
        int status = std::system(command.c_str());
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            std::fprintf(stderr, "kavasm failed (status %d); see %s\n", status,
                         (dir / "errors.txt").c_str());
            return 1;
        }
        double cpu = children_cpu_seconds() - cpu_start;
        if (seconds < best)
            best = seconds;
        if (cpu < best_cpu)
            best_cpu = cpu;
    }
    std::printf("%d lines, best of %d runs (kavasm -los): wall %.3f s (%.0f lines/s), "
                "processor %.3f s (%.0f lines/s)\n",
                lines + 1, runs, best, (lines + 1) / best, best_cpu, (lines + 1) / best_cpu);
    return 0;
}
