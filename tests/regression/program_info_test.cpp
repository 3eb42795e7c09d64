// --help and --version of every program, run as a user runs them: the answer on standard output
// with status 0, the toolchain version set in CMake, and nothing else done.
#include "harness/harness.h"
#include "help_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kav_test;

namespace {

struct Program {
    const char *path;
    const char *name;        // as installed
    const char *own_version; // the program's own version text, "" when it has none
    // Where the program shows its banner, which holds the own version: the command line and
    // the stream. A program without an own version has no banner to check.
    std::vector<std::string> banner_args;
    bool banner_on_stdout;
};

const Program PROGRAMS[] = {
    {KAV_PROG_KAVASM, "kavasm", "Kavrix Assembler V04.11  (Motorola 6809)", {}, false},
    {KAV_PROG_KAVLINK, "kavlink", "", {}, false},
    {KAV_PROG_KAVCNV, "kavcnv", "Kavrix Assembler Listing Converter V05.00", {}, false},
    {KAV_PROG_KAVSCN, "kavscn", "Kavrix Assembler Listing Scanner V05.00", {"-?"}, false},
    {KAV_PROG_KAVOS9, "kavos9", "Kavrix S19 to OS9 Binary Module Translator V05.00", {}, false},
    {KAV_PROG_CARTPACK, "cartpack", "", {}, false},
    {KAV_PROG_CARTCHECK, "cartcheck", "", {}, false},
    {KAV_PROG_CARTSEND, "cartsend", "", {}, false},
    {KAV_PROG_BACK, "back", "", {}, false},
    {KAV_PROG_RAWTAB, "rawtab", "", {}, false},
    {KAV_PROG_WEAVIX, "weavix", "WEAVIX 1.46", {"-h"}, false},
    {KAV_PROG_TEE, "kavtee", "TEE version 3.2", {}, true},
};

const Program &program_named(const std::string &name) {
    for (const Program &program : PROGRAMS)
        if (program.name == name)
            return program;
    throw std::invalid_argument("no program " + name);
}

RunResult run_in(const TempDir &dir, const Program &program, const std::vector<std::string> &args) {
    RunOptions options;
    options.cwd = dir.path;
    options.stdin_closed = true;
    options.timeout_seconds = 20;
    return run_program(program.path, args, options);
}

bool is_empty(const TempDir &dir) {
    return std::filesystem::directory_iterator(dir.path) == std::filesystem::directory_iterator();
}

} // namespace

// --help alone, or among arguments that would otherwise name files: the usage and the long
// options on standard output, status 0, no file created or read.
TEST(ProgramInfo, HelpAnswersWithStatusZero) {
    const std::vector<std::vector<std::string>> command_lines = {
        {"--help"},
        {"in.bin", "out.bin", "--help"},
        {"--help", "--version"},
    };
    for (const Program &program : PROGRAMS) {
        for (const auto &args : command_lines) {
            SCOPED_TRACE(std::string(program.name) + " " + args.front());
            TempDir dir;
            const RunResult r = run_in(dir, program, args);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(r.out.rfind("Usage: ", 0) == 0 || r.out.rfind("usage: ", 0) == 0) << r.out;
            EXPECT_NE(r.out.find(program.name), std::string::npos) << r.out;
            const std::set<std::string> options = help_options(r.out);
            EXPECT_EQ(options.count("--help"), 1u) << r.out;
            EXPECT_EQ(options.count("--version"), 1u) << r.out;
            EXPECT_TRUE(is_empty(dir));
        }
    }
}

TEST(ProgramInfo, VersionNamesProgramAndToolchainVersion) {
    for (const Program &program : PROGRAMS) {
        SCOPED_TRACE(program.name);
        std::string expected = std::string(program.name) +
                               " (Kavrix 6809 cartridge toolchain) " KAV_PROJECT_VERSION "\n";
        if (*program.own_version)
            expected += std::string(program.own_version) + "\n";
        for (const auto &args : {std::vector<std::string>{"--version"},
                                 std::vector<std::string>{"file", "--version", "--help"}}) {
            TempDir dir;
            const RunResult r = run_in(dir, program, args);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, expected);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(is_empty(dir));
        }
        // The own version is the one the program's banner shows.
        if (*program.own_version) {
            TempDir dir;
            const RunResult r = run_in(dir, program, program.banner_args);
            const std::string &shown = program.banner_on_stdout ? r.out : r.err;
            EXPECT_NE(shown.find(program.own_version), std::string::npos) << shown;
        }
    }
}

// Only the whole argument counts: a near miss means what it meant before.
TEST(ProgramInfo, NearMissesKeepTheirOldMeaning) {
    struct Case {
        const Program &program;
        std::vector<std::string> args;
        int status;
        std::string out_begins; // the start of standard output
        const char *created;    // a file the run creates, or nullptr
    };
    const Case cases[] = {
        {program_named("kavcnv"), {"--helpx"}, 3, "\n", nullptr},    // a bad option letter
        {program_named("kavasm"), {"--versionx"}, 3, "\n", nullptr}, // an unknown long option
        {program_named("cartcheck"), {"--hel"}, 2, "// ERROR: unable to open --hel", nullptr},
        {program_named("weavix"), {"-help"}, 0, "", nullptr},           // the short help, on stderr
        {program_named("kavtee"), {"--versions"}, 0, "", "--versions"}, // a file name
        {program_named("kavlink"), {"--Version"}, 1, "", nullptr},      // an unknown option
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.program.name) + " " + c.args.front());
        TempDir dir;
        const RunResult r = run_in(dir, c.program, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.rfind(c.out_begins, 0), 0u) << r.out;
        if (c.created) {
            EXPECT_TRUE(file_exists(dir / c.created));
        } else {
            EXPECT_TRUE(is_empty(dir));
        }
    }
}
