// Speed of macro expansion against plain source: a program of 10,000 macro calls, each expanding
// to 10 lines (100,000 generated lines), and the same 100,000 lines written out by hand, both
// assembled end to end with the same options; then a .rept block of 10 lines repeated 10,000
// times against its lines written out, which shows the cost of the expanded lines alone, without
// the call lines. Prints the time per generated line of each (best of several runs, by wall time
// and by processor time) and checks that each pair gives the same object file.
//
//   kavasm_macro_bench [runs] [kavasm] [options]   (options default to -o)
//   kavasm_macro_bench --write DIR                 (only writes the four programs)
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

    std::ofstream block(dir / "block.asm");
    std::ofstream block_plain(dir / "block_plain.asm");
    block << "L0:\n .rept " << CALLS << "\n";
    block_plain << "L0:\n";
    // Written out, each repetition needs temporary labels of its own.
    for (int i = 0; i < CALLS; ++i) {
        for (const char *body_line : BODY) {
            std::string text = replaced(body_line, 5, 7, "L0");
            if (const std::size_t at = text.find("1$"); at != std::string::npos)
                text.replace(at, 2, std::to_string(i + 1) + "$");
            block_plain << text << "\n";
        }
    }
    for (const char *line : BODY)
        block << replaced(line, 5, 7, "L0") << "\n";
    block << " .endm\n";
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
    if (runs < 1) {
        std::fputs("usage: kavasm_macro_bench [RUNS [KAVASM [OPTIONS]]] | --write DIR\n", stderr);
        return 2;
    }
    const std::string kavasm = fs::absolute(argc > 2 ? argv[2] : KAVASM_PATH).string();
    const std::string options = argc > 3 ? argv[3] : "-o";
    const fs::path dir =
        fs::temp_directory_path() / ("kavasm_macro_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    write_sources(dir);

    const auto command = [&](const char *name) {
        return "cd '" + dir.string() + "' && '" + kavasm + "' " + options + " " + name +
               " > /dev/null 2>&1";
    };
    const auto line = [](const char *what, int lines, const Timing &t) {
        std::printf("  %s: wall %.3f s (%.0f lines/s), processor %.3f s (%.0f lines/s)\n", what,
                    t.wall, lines / t.wall, t.cpu, lines / t.cpu);
    };
    std::printf("best of %d runs (kavasm %s):\n", runs, options.c_str());
    bool same = true;
    // Each pair interleaved, so that both meet the same load on a shared machine.
    const char *const pairs[][4] = {
        {"calls", "plain", "10,000 calls", "plain source"},
        {"block", "block_plain", ".rept block ", "plain source"},
    };
    for (const auto &pair : pairs) {
        Timing expanded, written;
        for (int r = 0; r < runs; ++r) {
            if (!time_runs(command(pair[0]), 1, expanded) ||
                !time_runs(command(pair[1]), 1, written)) {
                std::fprintf(stderr, "kavasm failed in %s\n", dir.c_str());
                return 1;
            }
        }
        const int generated = CALLS * 10 + 1;
        std::printf(" %d generated lines:\n", generated);
        line(pair[2], generated, expanded);
        line(pair[3], generated, written);
        const bool pair_same = read_file(dir / (std::string(pair[0]) + ".rel")) ==
                               read_file(dir / (std::string(pair[1]) + ".rel"));
        std::printf("  object files %s\n", pair_same ? "identical" : "DIFFER");
        same = same && pair_same;
    }
    fs::remove_all(dir);
    return same ? 0 : 1;
}
