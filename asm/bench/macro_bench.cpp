// Speed of macro expansion against plain source: a program of 10,000 macro calls, each expanding
// to 10 lines (100,000 generated lines), and the same 100,000 lines written out by hand, both
// assembled end to end with the same options. Prints the time per generated line of each (best
// of several runs, by wall time and by processor time) and checks that both give the same object
// file.
//
//   kavasm_macro_bench [runs] [kavasm] [options]   (options default to -o)
//   kavasm_macro_bench --write DIR                 (only writes calls.asm and plain.asm)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int CALLS = 10000;

// The body: labels and temporary labels, indexed, indirect and pc-relative operands, a long
// branch and data, with the three parameters in most lines.
const char *const BODY[] = {
    " lda off,x", " ldb [ind,y]",    " leax lab,pcr", " std ,u++", " cmpx #off",
    " bne 1$",    "1$: ldy lab,pcr", " pshs a,b,x,y", " lbsr lab", " .byte 1,2,3,ind",
};

// The body line with the parameters replaced as an expansion replaces them (whole names).
std::string replaced(std::string line, int off, int ind, const std::string &lab) {
    const auto put = [&line](const std::string &name, const std::string &value) {
        for (std::size_t at = line.find(name); at != std::string::npos;
             at = line.find(name, at + value.size())) {
            line.replace(at, name.size(), value);
        }
    };
    put("off", std::to_string(off));
    put("ind", std::to_string(ind));
    put("lab", lab);
    return line;
}

void write_sources(const fs::path &dir) {
    std::ofstream calls(dir / "calls.asm");
    std::ofstream plain(dir / "plain.asm");
    calls << " .macro blk off, ind, lab\n";
    for (const char *line : BODY)
        calls << line << "\n";
    calls << " .endm\n";
    for (int i = 0; i < CALLS; ++i) {
        const int off = (i * 37) % 300 - 150;
        const int ind = (i * 13) % 40;
        const std::string lab = "L" + std::to_string(i);
        calls << lab << ": blk " << off << ", " << ind << ", " << lab << "\n";
        bool first = true;
        for (const char *line : BODY) {
            plain << (first ? lab + ":" : "") << replaced(line, off, ind, lab) << "\n";
            first = false;
        }
    }
    calls << "L" << CALLS << ": rts\n";
    plain << "L" << CALLS << ": rts\n";
}

// Processor time used by finished child processes, in seconds.
double children_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
};

bool time_runs(const std::string &command, int runs, Timing &best) {
    for (int r = 0; r < runs; ++r) {
        const double cpu_start = children_cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            return false;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = children_cpu_seconds() - cpu_start;
        best.wall = wall < best.wall ? wall : best.wall;
        best.cpu = cpu < best.cpu ? cpu : best.cpu;
    }
    return true;
}

std::string read_file(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--write") {
        write_sources(argv[2]);
        return 0;
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string kavasm = fs::absolute(argc > 2 ? argv[2] : KAVASM_PATH).string();
    const std::string options = argc > 3 ? argv[3] : "-o";
    const fs::path dir =
        fs::temp_directory_path() / ("kavasm_macro_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    write_sources(dir);

    const int generated = CALLS * 10 + 1;
    Timing calls, plain;
    // Interleaved, so that both meet the same load on a shared machine.
    const auto command = [&](const char *name) {
        return "cd '" + dir.string() + "' && '" + kavasm + "' " + options + " " + name +
               " > /dev/null 2>&1";
    };
    for (int r = 0; r < runs; ++r) {
        if (!time_runs(command("calls"), 1, calls) || !time_runs(command("plain"), 1, plain)) {
            std::fprintf(stderr, "kavasm failed in %s\n", dir.c_str());
            return 1;
        }
    }
    const bool same = read_file(dir / "calls.rel") == read_file(dir / "plain.rel");
    std::printf("%d generated lines, best of %d runs (kavasm %s):\n", generated, runs,
                options.c_str());
    std::printf("  10,000 calls: wall %.3f s (%.0f lines/s), processor %.3f s (%.0f lines/s)\n",
                calls.wall, generated / calls.wall, calls.cpu, generated / calls.cpu);
    std::printf("  plain source: wall %.3f s (%.0f lines/s), processor %.3f s (%.0f lines/s)\n",
                plain.wall, generated / plain.wall, plain.cpu, generated / plain.cpu);
    std::printf("  object files %s\n", same ? "identical" : "DIFFER");
    fs::remove_all(dir);
    return same ? 0 : 1;
}
