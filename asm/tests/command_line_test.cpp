// kavasm's command line: options, file names, usage text and fatal exits.
#include <gtest/gtest.h>

#include "assemble_helper.h"

using namespace kav_test;

namespace {

// The complete text, compared exactly, so a change to the assembler's usage text has to be made
// here too. The long options, such as --define, are not listed in it.
const char *const USAGE = "\nKavrix Assembler V04.11  (Motorola 6809)\n\n"
                          "Usage: [-options] file1 [file2 file3 ...]\n"
                          "  -d   Decimal listing\n"
                          "  -q   Octal   listing\n"
                          "  -x   Hex     listing (default)\n"
                          "  -g   Undefined symbols made global\n"
                          "  -a   All user symbols made global\n"
                          "  -b   Display .define substitutions in listing\n"
                          "  -bb  and display without .define substitutions\n"
                          "  -c   Enable instruction cycle count in listing\n"
                          "  -j   Enable NoICE Debug Symbols\n"
                          "  -y   Enable SDCC  Debug Symbols\n"
                          "  -l   Create list   output file1[.lst]\n"
                          "  -o   Create object output file1[.rel]\n"
                          "  -s   Create symbol output file1[.sym]\n"
                          "  -p   Disable listing pagination\n"
                          "  -u   Disable .list/.nlist processing\n"
                          "  -w   Wide listing format for symbol table\n"
                          "  -z   Disable case sensitivity for symbols\n"
                          "  -f   Flag relocatable references by  `   in listing file\n"
                          "  -ff  Flag relocatable references by mode in listing file\n"
                          "\n";

// Runs kavasm in `dir`, so the relative names in `args` and in the expected messages are those of
// the test's own files.
RunResult run_in(const TempDir &dir, const std::vector<std::string> &args) {
    return run_kavasm_in(dir.path, args);
}

// Arguments that must be refused with the usage text. The status tells the reasons apart: 1 when
// no source is named, 3 when an option is bad or out of place.
struct UsageCase {
    std::vector<std::string> args;
    int status;
};

TEST(CommandLine, UsageTextAndStatus) {
    TempDir dir;
    // The source exists and has no errors, so a refusal can come only from the arguments.
    write_file(dir / "prog.asm", " .byte 1\n");
    // clang-format off
    const UsageCase cases[] = {
        {{}, 1},                   // no source file
        {{"-l"}, 1},               // options only
        {{"prog", "-l"}, 3},       // option after the file
        {{"-l9", "prog"}, 3},      // unknown option character
        {{"-k", "prog"}, 3},
        {{"prog", "-"}, 3},        // even a lone - after the file
    };
    // clang-format on
    for (const UsageCase &c : cases) {
        RunResult r = run_in(dir, c.args);
        EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args);
        // The line feed on standard output is there even when nothing is assembled; the usage text
        // goes to standard error.
        EXPECT_EQ(r.out, "\n");
        EXPECT_EQ(r.err, USAGE);
    }
}

// Long options are whole arguments: anything else beginning with "--" is a bad option, as it
// always was, wherever it stands.
TEST(CommandLine, LongOptionsThatAreNoneAreBadOptions) {
    TempDir dir;
    // prog.asm is present here too, so that a long option which was wrongly accepted would show as
    // status 0.
    write_file(dir / "prog.asm", " .byte 1\n");
    // clang-format off
    const UsageCase cases[] = {
        {{"--frob", "prog"}, 3},
        {{"prog", "--frob"}, 3},
        {{"--", "prog"}, 3},
        {{"--include-dir", "prog"}, 3},  // the value goes after '='
        {{"--include-dir=", "prog"}, 3}, // and is not empty
        {{"--depfile=", "prog"}, 3},
        {{"--diagnostics", "prog"}, 3},
        {{"--diagnostics=xml", "prog"}, 3},
        {{"--define=", "prog"}, 3},
        {{"--define==1", "prog"}, 3},
        {{"--define=1x", "prog"}, 3}, // not a symbol name
        {{"--define=a-b=1", "prog"}, 3},
        {{"--define=.=1", "prog"}, 3},   // the location counter
        {{"--DEFINE=x", "prog"}, 3},     // long options keep their case
        {{"-l", "--help=1", "prog"}, 3}, // not --help
    };
    // clang-format on
    for (const UsageCase &c : cases) {
        RunResult r = run_in(dir, c.args);
        EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "\n");
        EXPECT_EQ(r.err, USAGE);
    }
}

// Long options may stand before, between and after the files; option letters still go before
// the first file.
TEST(CommandLine, LongOptionsStandAnywhere) {
    TempDir dir;
    // Each source uses one of the two names, so status 0 means that both defines took effect
    // wherever they stood, even one given after the file that needs it.
    write_file(dir / "prog.asm", " .byte X\n");
    write_file(dir / "two.asm", " .byte Y\n");
    const std::vector<std::vector<std::string>> accepted = {
        {"--define=X", "-l", "--define=Y", "-o", "prog", "two"},
        {"-lo", "prog", "--define=X", "two", "--define=Y"},
    };
    for (const auto &args : accepted) {
        RunResult r = run_in(dir, args);
        EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(file_exists(dir / "prog.lst"));
    }
    // The long option between them does not reopen the place for option letters: -l still comes
    // after the first file and is refused.
    RunResult r = run_in(dir, {"--define=X", "prog", "--define=Y", "-l"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, USAGE);
}

TEST(CommandLine, OptionLettersInEitherCaseAndLoneDash) {
    TempDir dir;
    write_file(dir / "prog.asm", " .byte 1\n");
    // A lone - before the files is accepted and does nothing, and -LoS asks for listing, object
    // and symbol file, which are checked one by one below.
    RunResult r = run_in(dir, {"-", "-LoS", "prog"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(file_exists(dir / "prog.lst"));
    EXPECT_TRUE(file_exists(dir / "prog.rel"));
    EXPECT_TRUE(file_exists(dir / "prog.sym"));
}

TEST(CommandLine, FileNamesKeepTheirExtensionOrGetAsm) {
    TempDir dir;
    std::filesystem::create_directory(dir / "dir");
    // All that follows the first dot of the file name is dropped for the outputs, so prog.x.s
    // gives prog.lst and not prog.x.lst. They are written beside the source, in dir.
    write_file(dir / "dir" / "prog.x.s", " .byte 1\n");
    write_file(dir / "plain.asm", " .byte 2\n");
    write_file(dir / "dotted.", " .byte 3\n");

    RunResult r = run_in(dir, {"-lo", "dir/prog.x.s"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(file_exists(dir / "dir" / "prog.lst"));
    EXPECT_TRUE(file_exists(dir / "dir" / "prog.rel"));

    r = run_in(dir, {"-o", "plain"}); // reads plain.asm
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(file_exists(dir / "plain.rel"));

    // The trailing dot counts as an extension, so .asm is not added and the file "dotted." is
    // read. The output takes its place: dotted.rel.
    r = run_in(dir, {"-o", "dotted."}); // a name ending in a dot keeps the bare dot
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(file_exists(dir / "dotted.rel"));
}

TEST(CommandLine, FatalConditions) {
    TempDir dir;
    write_file(dir / "prog.asm", " .byte 1\n");

    RunResult r = run_in(dir, {"missing"});
    EXPECT_EQ(r.status, 3);
    // The message gives the name with .asm added, as it was tried.
    EXPECT_EQ(r.err, "missing.asm: cannot open.\n");

    // One character over the limit of 75 before any extension is added, so the message shows the
    // name as it was given.
    std::string long_name(76, 'a');
    r = run_in(dir, {long_name});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "File Specification " + long_name + " is too long.");

    std::string just_fits(71, 'b'); // 75 characters with ".asm"
    write_file(dir / (just_fits + ".asm"), " .byte 1\n");
    // The extension is part of the argument here and counts: 71 and 4 make 75, which still fits.
    r = run_in(dir, {just_fits + ".asm"});
    EXPECT_EQ(r.status, 0) << r.err;

    r = run_in(dir, {"-o", "nodir/prog"});
    EXPECT_EQ(r.status, 3);
    // The source is what fails, although -o would need the same directory for its output.
    EXPECT_EQ(r.err, "nodir/prog.asm: cannot open.\n");

    std::filesystem::create_directory(dir / "adir.asm"); // a directory is no source file
    r = run_in(dir, {"adir"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "adir.asm: cannot open.\n");

    // Here the source can be opened, so the run gets as far as creating the output.
    std::filesystem::create_directory(dir / "ro");
    write_file(dir / "ro" / "prog.asm", " .byte 1\n");
    std::filesystem::create_directory(dir / "ro" / "prog.rel"); // cannot be created as a file
    r = run_in(dir, {"-o", "ro/prog"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "ro/prog.rel: cannot create.\n");
}

TEST(CommandLine, SevenSourceFilesAreTooMany) {
    TempDir dir;
    // The listing option leaves a file that shows how far the run came before it stopped.
    std::vector<std::string> args = {"-l"};
    for (int i = 1; i <= 7; ++i) {
        write_file(dir / ("f" + std::to_string(i) + ".asm"), " .byte 1\n");
        args.push_back("f" + std::to_string(i));
    }
    RunResult r = run_in(dir, args);
    EXPECT_EQ(r.status, 3);
    // A message of its own, not the usage text, though the status is 3 as for a bad option.
    EXPECT_EQ(r.err, "too many input files\n");
    EXPECT_TRUE(file_exists(dir / "f1.lst")); // created before the seventh name was seen
}

TEST(CommandLine, SeveralSourcesAreOneProgram) {
    TempDir dir;
    // Two bytes, so the code of b.asm continues at 0002 and its reference to start reaches back
    // into the first file.
    write_file(dir / "a.asm", "start: .byte 1\n .byte 2\n");
    write_file(dir / "b.asm", " .word start\n .byte nosuch\n");
    RunResult r = run_in(dir, {"-o", "a", "b"});
    // Status 2 means that errors were reported, yet the object file is written and is read below.
    // It is named after the first source.
    EXPECT_EQ(r.status, 2);
    // line numbers count per file
    EXPECT_EQ(r.err, "?Kavrix-Error-<u> in line 2 of b.asm\n"
                     "              <u> undefined symbol encountered during assembly\n");
    std::vector<std::string> lines = split_lines(read_file(dir / "a.rel"));
    ASSERT_GE(lines.size(), 2u);
    // Location 0000, then 01 02 from a.asm, 00 00 for the word holding the address of start, and
    // 00 for the undefined nosuch. Both sources share one T line, as they would not if each were a
    // program of its own.
    EXPECT_EQ(lines[lines.size() - 2], "T 00 00 01 02 00 00 00");
    // The R line goes with the T line before it; it is needed because the address of start is
    // relocatable.
    EXPECT_EQ(lines.back(), "R 00 00 00 00 01 04 00 00");
}

} // namespace
