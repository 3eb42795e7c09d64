// Times `kavasm -o` on a generated 100,000-line source with 20,000 symbols and reports lines
// per second. Usage: kavasm_bench [kavasm-path] [runs]
// `kavasm_bench --write FILE` only writes the generated source (for the output comparison).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int TOTAL_LINES = 100000;
constexpr int SYMBOLS = 20000; // 19,999 labels and one assignment

// Groups of five lines, one label each: look-ups of symbols behind and ahead of the line,
// forward references, relocation records, temporary labels and text all take their share.
int write_source(const fs::path &path) {
    std::ofstream out(path);
    const int groups = (TOTAL_LINES - 3) / 5; // one label per group, plus one assignment
    out << " .title generated data program\n .area DATA1\ncount = " << groups << "\n";
    int lines = 3;
    for (int g = 0; g < groups; ++g) {
        int back = g / 2;
        int ahead = (g * 7 + 13) % groups;
        out << "sym_" << g << ": .byte " << g % 256 << ", 1$\n";
        out << "1$: .word sym_" << ahead << " + " << g % 100 << "\n";
        out << " .byte >sym_" << ahead << ", <" << (g * 3) % 65536 << "\n";
        out << " .word (sym_" << g << " - sym_" << back << ") * count & 0xFF0F, 'A, \"BC\n";
        out << " .ascii /text " << g << "/ ; comment\n";
        lines += 5;
    }
    for (; lines < TOTAL_LINES; ++lines)
        out << "; end\n";
    return lines;
}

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
        write_source(argv[2]);
        return 0;
    }
    // the program runs in a temporary directory: make the path absolute first
    std::string kavasm = fs::absolute(argc > 1 ? argv[1] : KAVASM_PATH).string();
    int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    fs::path dir = fs::temp_directory_path() / ("kavasm_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    int lines = write_source(dir / "big.asm");
    std::string command = "cd '" + dir.string() + "' && '" + kavasm + "' -o big > /dev/null 2>&1";
    // Wall time depends on what else the machine runs; processor time much less so.
    double best = 1e9;
    double best_cpu = 1e9;
    for (int r = 0; r < runs; ++r) {
        double cpu_start = children_cpu_seconds();
        auto start = std::chrono::steady_clock::now();
        int status = std::system(command.c_str());
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            std::fprintf(stderr, "kavasm failed (status %d)\n", status);
            return 1;
        }
        double cpu = children_cpu_seconds() - cpu_start;
        if (seconds < best)
            best = seconds;
        if (cpu < best_cpu)
            best_cpu = cpu;
    }
    std::printf("%d lines, %d symbols, best of %d runs: wall %.3f s (%.0f lines/s), "
                "processor %.3f s (%.0f lines/s)\n",
                lines, SYMBOLS, runs, best, lines / best, best_cpu, lines / best_cpu);
    fs::remove_all(dir);
    return 0;
}
