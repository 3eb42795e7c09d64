// Speed of kavlink: the object of a generated 100,000-line program (in banks of 32 KB, each with
// its own file suffix) plus 100 small modules that call into it and that it calls, assembled
// once with kavasm, then linked into S-records, Intel HEX, a raw image and the map.
//
// Prints the object size and MB of object per second, best of several runs, for the link done
// in-process (reading, layout, symbols, relocation, images and map, no file writing) and for the
// kavlink program run as a user runs it (files written). Processor time is given beside wall
// time because the machine may be shared.
//
//   link_bench [runs] [lines]     (lines: of the big program, 100,000 by default, at least 50,000)
#include "link.h"
#include "map_file.h"
#include "object_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

int big_lines = 100000;
constexpr int SMALL_MODULES = 100;
constexpr int LINES_PER_BANK = 8000; // about 22 KB of code: well inside a 32 KB bank

std::string text_of(const char *format, int a, int b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Eleven lines per label: indexed and pc-relative operands, a relocated immediate, branches
// within reach, a call into a small module and data.
void write_big_program(const std::filesystem::path &path) {
    std::ofstream out(path);
    out << "; generated program for the link benchmark\n .module big\n";
    for (int m = 0; m < SMALL_MODULES; ++m)
        out << text_of(" .globl m%d_entry\n", m);
    int lines = 3 + SMALL_MODULES;
    int label = 0;
    int bank = -1;
    while (lines < big_lines) {
        if (lines / LINES_PER_BANK != bank) {
            bank = lines / LINES_PER_BANK;
            out << text_of(" .bank b%d (BASE=0x8000,SIZE=0x8000,FSFX=_b%d)\n", bank, bank);
            out << text_of(" .area c%d (BANK=b%d)\n", bank, bank);
            lines += 2;
        }
        out << text_of(label % 40 == 0 ? "L%d:: nop\n" : "L%d: nop\n", label);
        out << text_of(" lda %d,x\n", (label * 37) % 300 - 150);
        out << text_of(" ldb [%d,y]\n", (label * 13) % 40);
        out << text_of(" leax L%d,pcr\n", label + 1);
        out << " std ,u++\n";
        out << text_of(" ldx #L%d\n", label);
        out << text_of(" bne L%d\n", label);
        out << text_of(" ldy L%d,pcr\n", label > 0 ? label - 1 : 0);
        out << text_of(" lbsr m%d_entry\n", label % SMALL_MODULES);
        out << " pshs a,b,x,y\n";
        out << text_of(" .byte 1,2,3,%d\n", label & 0xFF);
        lines += 11;
        ++label;
    }
    out << text_of("L%d:: rts\n", label);
}

void write_small_module(const std::filesystem::path &path, int m) {
    std::ofstream out(path);
    out << text_of(" .module m%d\n .globl L%d\n .area _CODE\n", m, m * 40);
    out << text_of("m%d_entry:: ldx #m%d_data\n", m, m);
    out << text_of(" ldd m%d_var\n lbsr L%d\n rts\n", m, m * 40);
    out << text_of("m%d_data: .byte %d,1,2,3\n", m, m);
    out << text_of(" .area _DATA\nm%d_var:: .blkb 2\n", m);
}

double cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One link in-process; returns the bytes of image text produced (to keep the work observable).
std::size_t link_in_process(const std::vector<std::string> &files) {
    LinkState link;
    for (const std::string &file : files) {
        link.modules.emplace_back();
        const std::string problem = read_object_file(file, link.modules.back());
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(1);
        }
    }
    LinkOptions options;
    options.srec = options.ihex = options.raw = true;
    options.output_base = "big";
    link_modules(link, options);
    std::size_t produced = 0;
    for (const OutputFile &file : build_images(link, options, start_address(link, options)))
        produced += file.contents.size();
    produced += map_text(link, options.output_base).size();
    if (link.diag.errors > 0) {
        std::fprintf(stderr, "the benchmark program does not link\n");
        std::exit(1);
    }
    return produced;
}

} // namespace

int main(int argc, char **argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (argc > 2)
        big_lines = std::max(50000, std::atoi(argv[2]));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kav_link_bench";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);

    std::vector<std::string> files{"big.rel"};
    write_big_program("big.asm");
    if (std::system(KAV_PROG_KAVASM " -o big > /dev/null") != 0)
        return 1;
    for (int m = 0; m < SMALL_MODULES; ++m) {
        const std::string name = "m" + std::to_string(m);
        write_small_module(name + ".asm", m);
        if (std::system((std::string(KAV_PROG_KAVASM) + " -o " + name + " > /dev/null").c_str()) !=
            0)
            return 1;
        files.push_back(name + ".rel");
    }
    std::uintmax_t object_bytes = 0;
    for (const std::string &file : files)
        object_bytes += std::filesystem::file_size(file);
    const double mb = static_cast<double>(object_bytes) / 1e6;
    std::printf("object: %d-line program + %d modules, %.2f MB\n", big_lines, SMALL_MODULES, mb);

    double best_wall = 1e9, best_cpu = 1e9;
    std::size_t produced = 0;
    for (int run = 0; run < runs; ++run) {
        const double wall = now_seconds(), cpu = cpu_seconds(RUSAGE_SELF);
        produced = link_in_process(files);
        best_wall = std::min(best_wall, now_seconds() - wall);
        best_cpu = std::min(best_cpu, cpu_seconds(RUSAGE_SELF) - cpu);
    }
    std::printf(
        "in-process link: %.3f s wall (%.1f MB/s), %.3f s processor (%.1f MB/s); %zu bytes of output\n",
        best_wall, mb / best_wall, best_cpu, mb / best_cpu, produced);

    std::string command = std::string(KAV_PROG_KAVLINK) + " -s -i -r -m -o big";
    for (const std::string &file : files)
        command += " " + file;
    best_wall = best_cpu = 1e9;
    for (int run = 0; run < runs; ++run) {
        const double wall = now_seconds(), cpu = cpu_seconds(RUSAGE_CHILDREN);
        if (std::system(command.c_str()) != 0)
            return 1;
        best_wall = std::min(best_wall, now_seconds() - wall);
        best_cpu = std::min(best_cpu, cpu_seconds(RUSAGE_CHILDREN) - cpu);
    }
    std::printf("kavlink program:  %.3f s wall (%.1f MB/s), %.3f s processor (%.1f MB/s)\n",
                best_wall, mb / best_wall, best_cpu, mb / best_cpu);
    return 0;
}
