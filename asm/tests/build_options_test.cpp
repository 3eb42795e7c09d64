// The long options that fit kavasm into a build: include directories, command-line defines and
// the make rule of --depfile, run as a build would run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assemble_helper.h"

using namespace kav_test;
namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

// One run of kavasm and what it must give. `files` maps paths below the run's directory to their
// contents, and an empty `letters` means that no error report is expected.
struct BuildCase {
    const char *what;
    Files files;
    std::vector<std::string> args; // the source prog is added at the end
    std::string bytes;
    std::string letters; // of the first error report
    int status;
};

void check(const BuildCase &c) {
    // `args` holds options only; the source goes last, so a case cannot choose another source
    // name.
    std::vector<std::string> args = c.args;
    args.push_back("prog");
    const KavasmRun r = run_kavasm(c.files, args);
    // Each message carries `what`, since many cases share one test and the line number alone would
    // not tell which of them failed.
    EXPECT_EQ(r.run.status, c.status) << c.what << "\n" << r.run.err;
    EXPECT_EQ(data_bytes(r.rel), c.bytes) << c.what;
    EXPECT_EQ(first_error_letters(r.run.err), c.letters) << c.what << "\n" << r.run.err;
}

} // namespace

TEST(IncludeDir, DirectoriesAreTriedInOrderAfterTheUsualPlace) {
    // The bytes tell which file was read, as competing files named defs hold different values.
    // With none, b and a given in that order, the result is 02: none does not exist and is passed
    // over, and b comes before a. In `.include /more/` the slashes only delimit the name. A file
    // that is not found gives error i and status 2 but does not stop the assembly, so the last
    // case still produces 09 from the line after it.
    const BuildCase cases[] = {
        {"without the option the file is not found",
         {{"prog.asm", " .include \"defs\"\n"}, {"inc/defs.asm", " .byte 1\n"}},
         {"-o"},
         "",
         "i",
         2},
        {"found through a directory",
         {{"prog.asm", " .include \"defs\"\n"}, {"inc/defs.asm", " .byte 1\n"}},
         {"-o", "--include-dir=inc"},
         "01",
         "",
         0},
        {"a trailing slash on the directory",
         {{"prog.asm", " .include \"defs\"\n"}, {"inc/defs.asm", " .byte 1\n"}},
         {"-o", "--include-dir=inc/"},
         "01",
         "",
         0},
        {"beside the including file comes first",
         {{"prog.asm", " .include \"defs\"\n"},
          {"defs.asm", " .byte 2\n"},
          {"inc/defs.asm", " .byte 1\n"}},
         {"-o", "--include-dir=inc"},
         "02",
         "",
         0},
        {"the first directory that has it",
         {{"prog.asm", " .include \"defs\"\n"},
          {"a/defs.asm", " .byte 1\n"},
          {"b/defs.asm", " .byte 2\n"}},
         {"-o", "--include-dir=none", "--include-dir=b", "--include-dir=a"},
         "02",
         "",
         0},
        {"a directory part of the name is kept below the directory",
         {{"prog.asm", " .include \"sub/defs.h\"\n"}, {"inc/sub/defs.h", " .byte 3\n"}},
         {"-o", "--include-dir=inc"},
         "03",
         "",
         0},
        {"a file found there includes beside itself",
         {{"prog.asm", " .include \"defs\"\n"},
          {"inc/defs.asm", " .byte 1\n .include /more/\n"},
          {"inc/more.asm", " .byte 4\n"}},
         {"-o", "--include-dir=inc"},
         "01 04",
         "",
         0},
        {"a name from the root is not looked for elsewhere",
         {{"prog.asm", " .include \"/no_such_kav_dir/defs\"\n"},
          {"inc/no_such_kav_dir/defs.asm", " .byte 1\n"}},
         {"-o", "--include-dir=inc"},
         "",
         "i",
         2},
        {"not found anywhere",
         {{"prog.asm", " .include \"defs\"\n .byte 9\n"}, {"inc/other.asm", ""}},
         {"-o", "--include-dir=inc"},
         "09",
         "i",
         2},
    };
    for (const BuildCase &c : cases)
        check(c);
}

// The directories are taken from the working directory, not from the source's.
TEST(IncludeDir, DirectoryIsRelativeToTheWorkingDirectory) {
    TempDir dir;
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "inc");
    // There is no src/inc, so a search starting from the source's own directory would not find
    // defs.asm.
    write_file(dir / "src" / "main.asm", " .include \"defs\"\n");
    write_file(dir / "inc" / "defs.asm", " .byte 5\n");
    const RunResult r = run_kavasm_in(dir.path, {"-o", "--include-dir=inc", "src/main"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The object file goes beside its source, not into the working directory.
    EXPECT_EQ(data_bytes(read_file(dir / "src" / "main.rel")), "05");
}

// A name the directory makes longer than 75 characters is fatal, as every such file name is,
// even when a later directory holds the file.
TEST(IncludeDir, NamesOverTheLimitAreFatal) {
    TempDir dir;
    // What counts is directory, slash and name, as the message prints them, without the .asm added
    // later. 70 characters and the 5 of "/defs" make 75 and pass; one more makes 76 and is fatal.
    const std::string long_dir(71, 'd'); // 76 characters with "/defs"
    fs::create_directories(dir / "inc");
    write_file(dir / "prog.asm", " .include \"defs\"\n");
    write_file(dir / "inc" / "defs.asm", " .byte 1\n");
    // The long directory does not exist, so this run succeeds by going on to inc.
    RunResult r = run_kavasm_in(
        dir.path, {"-o", "--include-dir=" + long_dir.substr(1), "--include-dir=inc", "prog"});
    EXPECT_EQ(r.status, 0) << r.err; // 75 characters
    r = run_kavasm_in(dir.path, {"-o", "--include-dir=" + long_dir, "--include-dir=inc", "prog"});
    EXPECT_EQ(r.status, 3);
    // This message ends without a line feed, unlike the "cannot open" and "cannot create" ones,
    // and the comparison is exact.
    EXPECT_EQ(r.err, "File Specification " + long_dir + "/defs is too long.");
}

TEST(Define, SwitchesConditionalsAndGivesValues) {
    // Gives 01 when PAL is defined and 02 when it is not, so the byte shows which branch was
    // assembled.
    const std::string pal = " .ifdef PAL\n .byte 1\n .else\n .byte 2\n .endif\n";
    // Values are evaluated as source expressions: 0x10 gives 10, 'A gives 41 and 2*3+1 gives 07.
    // They are taken in argument order, so B=A+1 after A=2 gives 03. A bad value is an error with
    // status 2, not a fatal exit, and the source is still assembled. With `X=1 2` the byte is 00
    // and not 01, so the part before the stray text is not used as the value. `.+1` is refused
    // with r because the location counter belongs to an area and is not a constant.
    const BuildCase cases[] = {
        {"without it", {{"prog.asm", pal}}, {"-o"}, "02", "", 0},
        {".ifdef sees it", {{"prog.asm", pal}}, {"-o", "--define=PAL"}, "01", "", 0},
        {"value 1 when none is given",
         {{"prog.asm", " .if PAL\n .byte PAL\n .endif\n"}},
         {"-o", "--define=PAL"},
         "01",
         "",
         0},
        {"a value in any form the source takes",
         {{"prog.asm", " .byte N, C, E\n"}},
         {"-o", "--define=N=0x10", "--define=C='A", "--define=E=2*3+1"},
         "10 41 07",
         "",
         0},
        {"an earlier define in a later value",
         {{"prog.asm", " .byte B\n"}},
         {"-o", "--define=A=2", "--define=B=A+1"},
         "03",
         "",
         0},
        {"the last of two defines wins",
         {{"prog.asm", " .byte A\n"}},
         {"-o", "--define=A=2", "--define=A=3"},
         "03",
         "",
         0},
        {"the source may assign it again",
         {{"prog.asm", " .byte N\nN = 5\n .byte N\n"}},
         {"-o", "--define=N=1"},
         "01 05",
         "",
         0},
        // Labels defined twice are marked in the first pass: had it not seen ONE, the second l
        // would be marked and reported.
        {"present from the first pass",
         {{"prog.asm", "l: .byte 1\n .ifndef ONE\nl: .byte 2\n .endif\n"}},
         {"-o", "--define=ONE"},
         "01",
         "",
         0},
        {"names follow -z",
         {{"prog.asm", " .byte pal\n"}},
         {"-o", "-z", "--define=PAL=4"},
         "04",
         "",
         0},
        {"a value that is not an expression",
         {{"prog.asm", " .byte 1\n"}},
         {"-o", "--define=X=1+"},
         "01",
         "q",
         2},
        {"text after the value",
         {{"prog.asm", " .byte X\n"}},
         {"-o", "--define=X=1 2"},
         "00",
         "q",
         2},
        {"an undefined name in the value",
         {{"prog.asm", " .byte 1\n"}},
         {"-o", "--define=X=nosuch"},
         "01",
         "u",
         2},
        {"a relocatable value",
         {{"prog.asm", " .byte 1\n"}},
         {"-o", "--define=X=.+1"},
         "01",
         "r",
         2},
        {"a division by zero",
         {{"prog.asm", " .byte 1\n"}},
         {"-o", "--define=X=1/0"},
         "01",
         "z",
         2},
    };
    for (const BuildCase &c : cases)
        check(c);
}

TEST(Define, ErrorsNameTheArgument) {
    Assembled a = assemble(" .byte X\n", {"-o", "--define=X=1+", "--define=Y=2"});
    EXPECT_EQ(a.status, 2);
    // The define is reported first, under its own argument instead of a file and line. X then has
    // no value, so its use in the source brings the second report, while the valid Y after it adds
    // none.
    EXPECT_EQ(a.err, "?Kavrix-Error-<q> in --define=X=1+\n"
                     "              <q> missing or improper operators, terminators, or delimiters\n"
                     "?Kavrix-Error-<u> in line 1 of prog.asm\n"
                     "              <u> undefined symbol encountered during assembly\n");
    a = assemble(" .byte 1\n", {"-o", "--diagnostics=gnu", "--define=X=nosuch"});
    EXPECT_EQ(a.status, 2);
    // In this format <command-line> stands where a file and line would be, and the error letter
    // comes last, in brackets.
    EXPECT_EQ(a.err, "<command-line>: error: --define=X=nosuch: undefined symbol 'nosuch' [u]\n");
}

// Like NAME = VALUE, it is global only under -a.
TEST(Define, GlobalOnlyWithAllSymbolsGlobal) {
    Assembled local = assemble(" .byte 0\n", {"-o", "--define=PAL=7"});
    EXPECT_EQ(local.status, 0) << local.err;
    // The name must not appear anywhere in the object file, neither in the header nor in the
    // records.
    EXPECT_EQ(local.rel.find("PAL"), std::string::npos) << local.rel;
    Assembled global = assemble(" .byte 0\n", {"-o", "-a", "--define=PAL=7"});
    EXPECT_EQ(global.status, 0) << global.err;
    const std::vector<std::string> head = header_lines(global);
    // The whole line is compared, so this checks the value 7, written with four digits, as well as
    // the name.
    EXPECT_NE(std::find(head.begin(), head.end(), "S PAL Def0007"), head.end()) << global.rel;
}

// The expected rule is compared character by character, so it also fixes the order of the names
// and the way the lines are continued.
TEST(Depfile, NamesTheOutputsAndEveryFileRead) {
    struct Case {
        const char *what;
        Files files;
        // Unlike in BuildCase these are the complete arguments, because some cases name two
        // sources or put the option after the source.
        std::vector<std::string> args;
        std::string rule;
        int status;
    };
    // The outputs come in the order lst, rel, sym, then the sources as given, then the includes,
    // with defs named once though it is included twice. In the second case a space is written as
    // backslash and space, $ as $$ and # as \#, which is how make expects them. An error in the
    // source leaves the rule in place. With no output there is nothing to put before the colon, so
    // the file is written but empty.
    const Case cases[] = {
        {"outputs, sources and includes, each once",
         {{"prog.asm", " .include \"defs\"\n .include \"defs\"\n"},
          {"two.asm", " .include \"inc/more\"\n"},
          {"defs.asm", " .byte 1\n"},
          {"inc/more.asm", " .byte 2\n"}},
         {"-los", "--depfile=prog.d", "prog", "two"},
         "prog.lst prog.rel prog.sym: prog.asm \\\n  two.asm \\\n  defs.asm \\\n  inc/more.asm\n",
         0},
        {"names as make reads them",
         {{"prog.asm", " .include \"my defs\"\n .include \"cost$#1\"\n"},
          {"my defs.asm", ""},
          {"cost$#1.asm", ""}},
         {"-o", "--depfile=prog.d", "prog"},
         "prog.rel: prog.asm \\\n  my\\ defs.asm \\\n  cost$$\\#1.asm\n",
         0},
        {"written also when the source has errors",
         {{"prog.asm", " .byte nosuch\n"}},
         {"-o", "prog", "--depfile=prog.d"},
         "prog.rel: prog.asm\n",
         2},
        {"no output file, no rule",
         {{"prog.asm", " .byte 1\n"}},
         {"--depfile=prog.d", "prog"},
         "",
         0},
    };
    for (const Case &c : cases) {
        // A new directory for each case, so that a prog.d left by an earlier one cannot satisfy
        // the checks.
        TempDir dir;
        for (const auto &[name, contents] : c.files) {
            // Needed for inc/more.asm. For a plain name the parent is the directory itself, which
            // exists already, and create_directories does not treat that as an error.
            fs::create_directories((dir / name).parent_path());
            write_file(dir / name, contents);
        }
        const RunResult r = run_kavasm_in(dir.path, c.args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        // Stops the test here, since without the file there is no rule to compare.
        ASSERT_TRUE(file_exists(dir / "prog.d")) << c.what;
        EXPECT_EQ(read_file(dir / "prog.d"), c.rule) << c.what;
    }
}

TEST(Depfile, OneThatCannotBeWrittenIsFatal) {
    TempDir dir;
    // A source without errors, so that the status can only come from the dependency file.
    write_file(dir / "prog.asm", " .byte 1\n");
    RunResult r = run_kavasm_in(dir.path, {"-o", "--depfile=nodir/prog.d", "prog"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "nodir/prog.d: cannot create.\n");

    // A line end in a name would end the rule and let the rest pass for make's own lines.
    write_file(dir / "two\nlines.asm", " .byte 1\n");
    r = run_kavasm_in(dir.path, {"-o", "--depfile=prog.d", "two\nlines"});
    EXPECT_EQ(r.status, 3);
    // The message names the output, the first name the rule would hold, with the line end printed
    // as it is.
    EXPECT_EQ(r.err, "prog.d: cannot name two\nlines.rel in a make rule.\n");
    // No partial rule may be left behind, because make would read it as a valid one.
    EXPECT_FALSE(file_exists(dir / "prog.d"));
}

// make reads the rule back: the object is up to date until an include file changes, whatever
// characters the names hold.
TEST(Depfile, MakeRebuildsWhenAnIncludeChanges) {
    if (std::string(KAV_MAKE_COMMAND).empty())
        GTEST_SKIP() << "make is not installed";
    TempDir dir;
    write_file(dir / "prog.asm", " .include \"my defs\"\n .include \"cost$#1\"\n");
    write_file(dir / "my defs.asm", " .byte 1\n");
    write_file(dir / "cost$#1.asm", " .byte 2\n");
    // The Makefile gives prog.rel a recipe but no prerequisites. Those come from prog.d alone, so
    // make can know about the include files only by reading that rule correctly.
    write_file(dir / "Makefile", "prog.rel:\n\t@echo assemble\ninclude prog.d\n");
    const RunResult assembled = run_kavasm_in(dir.path, {"-o", "--depfile=prog.d", "prog"});
    ASSERT_EQ(assembled.status, 0) << assembled.err;

    // File times are set by hand, because files written within moments of each other may get equal
    // times and make the result a matter of chance. The inputs are put an hour before prog.rel.
    const auto now = fs::file_time_type::clock::now();
    for (const char *input : {"prog.asm", "my defs.asm", "cost$#1.asm"})
        fs::last_write_time(dir / input, now - std::chrono::hours(1));
    fs::last_write_time(dir / "prog.rel", now);
    RunOptions options;
    options.cwd = dir.path;
    options.stdin_closed = true;
    // With -q make runs no recipe and answers by its status: 0 for up to date, 1 for a target to
    // be rebuilt, 2 for an error. A rule that make could not read would therefore not pass for
    // either expected answer.
    RunResult make = run_program(KAV_MAKE_COMMAND, {"-q", "prog.rel"}, options);
    EXPECT_EQ(make.status, 0) << make.out << make.err; // up to date

    // Each include is tried alone, so that a name lost from the rule is not hidden by the other
    // one.
    for (const char *include : {"my defs.asm", "cost$#1.asm"}) {
        SCOPED_TRACE(include);
        // An hour later than prog.rel, so that this one file makes it out of date.
        fs::last_write_time(dir / include, now + std::chrono::hours(1));
        make = run_program(KAV_MAKE_COMMAND, {"-q", "prog.rel"}, options);
        EXPECT_EQ(make.status, 1) << make.out << make.err; // to be rebuilt
        // Makes the file older than prog.rel again; otherwise the next turn would give 1 whatever
        // its own file does.
        fs::last_write_time(dir / include, now - std::chrono::hours(1));
    }
}
