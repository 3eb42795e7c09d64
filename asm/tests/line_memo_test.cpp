// The line memo (pass 1 taking a line's size from pass 0) and the line forms (passes 1 and 2
// taking a line from what pass 0 read of it) must not change one byte of what the assembler
// writes: each program is assembled with both, with the memo alone and with neither, in-process,
// and every file written, standard output, standard error and the status must be equal. Most
// programs make the passes read different lines, or the same line with a different meaning, at
// the same place.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "asm_state.h"
#include "driver.h"
#include "expansions.h"
#include "harness/harness.h"

using namespace kav_test;

namespace {

using Files = std::map<std::string, std::string>;

// Holds the result of one run in two parts. status, out, err and files have to be equal whichever
// switches are on, and expect_same compares exactly these. The counters naturally differ between
// such runs, so the tests check them apart, as proof that a shortcut was or was not at work.
struct Outputs {
    int status = -1;
    std::string out, err;
    Files files; // everything in the directory after the run
    // Copied from as.line_memo, while the three counters after it come from as.forms. They have to
    // be copies: as is global and each run starts it afresh, so the results of several runs can be
    // compared only if each keeps its own numbers.
    std::uint32_t lines_skipped = 0;
    std::uint32_t lines_replayed = 0;
    std::uint32_t expansions_unopened = 0;
    std::uint32_t lines_templated = 0;
};

// Keys the contents by bare file name, in a sorted map, so two collections compare alike whatever
// order the directory is walked in. Subdirectories are not descended into.
Files read_directory(const TempDir &dir) {
    Files files;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path))
        files[entry.path().filename().string()] = read_file(entry.path());
    return files;
}

// Assembles inputs once in dir with the given switches and returns all that can be observed. Runs
// that are to be compared should share one dir: the full path of prog.asm is on the command line,
// so another directory could show up as a difference in text that quotes the path. inputs must
// have an entry "prog.asm", since that name is always the one assembled.
Outputs run_in(const TempDir &dir, const Files &inputs, const std::vector<std::string> &options,
               bool memo, bool forms, bool templates = true) {
    // Empties the directory before each run. Otherwise an output file left by the previous run
    // would be collected again at the end, and a run that failed to write it would still look
    // equal.
    for (const auto &entry : std::filesystem::directory_iterator(dir.path))
        std::filesystem::remove(entry.path());
    // The inputs are written anew for each run and stay in the directory, so read_directory
    // returns them along with the outputs. They are the same text in compared runs, and a run that
    // damaged a source file would show up as a difference.
    for (const auto &[name, text] : inputs)
        write_file(dir / name, text);
    // Stands in for the program name that main would receive as argv[0]; the options follow it and
    // the source path comes last.
    std::vector<std::string> args = {"kavasm"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back((dir / "prog.asm").string());
    // These pointers refer to the characters inside the strings of args, so args must not grow or
    // change from here until the run is over: a reallocation could leave them dangling. The loop
    // takes the strings by non-const reference because argv needs char *, not const char *.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    // argv ends with a null pointer, as main's does. The count passed to run_assembler is
    // args.size(), which leaves this entry out: one option gives a count of 3 and an array of 4
    // pointers.
    argv.push_back(nullptr);
    // The switches are globals, not arguments of run_assembler, so they have to be set before the
    // call.
    as.line_memo.enabled = memo; // all kept by the run's fresh state
    as.forms.enabled = forms;
    as.forms.templates_enabled = templates;
    Outputs r;
    // Capturing starts just before the run and ends just after it, so that the text holds what the
    // assembler wrote and nothing from the test itself. GoogleTest allows one capture per stream
    // at a time, so each start needs its GetCaptured call before the next run.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.status = run_assembler(static_cast<int>(args.size()), argv.data());
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    // Read before any other run, which would start the counters again.
    r.lines_skipped = as.line_memo.lines_skipped;
    r.lines_replayed = as.forms.lines_replayed;
    r.expansions_unopened = as.forms.expansions_unopened;
    r.lines_templated = as.forms.lines_templated;
    r.files = read_directory(dir);
    // Puts all three switches back to on, whatever this run used, so that other tests in the same
    // process do not inherit a disabled memo or disabled forms.
    as.line_memo.enabled = true;
    as.forms.enabled = true;
    as.forms.templates_enabled = true;
    return r;
}

// One program with what is expected of the shortcuts on it. The cases are written as positional
// lists, so the order of the fields matters: after the options come skips, replays, unopened and
// templated. A case ending in "true, true, false, true" thus expects skipped and replayed lines,
// leaves unopened expansions unchecked and requires templated lines.
struct MemoCase {
    const char *what;
    Files inputs; // prog.asm and the files it includes
    std::vector<std::string> options;
    // Checked in both directions: false means that not a single line may be skipped, not that
    // skipping is left unchecked. It is held against the run with the memo alone.
    bool skips;          // pass 1 skips some line of this program
    // Also checked in both directions, but against the run with memo and forms together. It
    // defaults to true, so a program from which no line may be replayed has to say false.
    bool replays = true; // passes 1 and 2 take some line from its form
    // Passes 1 and 2 take the lines of some expansion from their forms without opening it;
    // checked only where set.
    bool unopened = false;
    // Pass 0 takes some line of an expansion from its body line's template; checked only where
    // set, and then against the forms without templates too.
    bool templated = false;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of MemoCase.
// Without it a failing case would be printed as the raw bytes of the struct instead of its
// description.
void PrintTo(const MemoCase &c, std::ostream *os) { *os << c.what; }

// Has no state of its own: it only ties the parameter type to the single TEST_P below, which every
// INSTANTIATE_TEST_SUITE_P list in this file runs through. A new program therefore needs only a
// new MemoCase.
class LineMemo : public ::testing::TestWithParam<MemoCase> {};

// Takes the run under test first and the reference second. The counters are left out on purpose,
// as they are meant to differ. An ASSERT that fails in here returns from this function only, so
// the caller goes on with its remaining checks.
void expect_same(const Outputs &with, const Outputs &without, const std::string &what) {
    EXPECT_EQ(with.status, without.status) << what;
    EXPECT_EQ(with.out, without.out) << what;
    EXPECT_EQ(with.err, without.err) << what;
    // Together with the loop below this proves that both runs left the same set of names: the loop
    // walks only the reference files, so an extra file in the other run would go unnoticed if the
    // sizes were not compared first.
    ASSERT_EQ(with.files.size(), without.files.size()) << what;
    for (const auto &[name, text] : without.files) {
        // Has to come before at(), which throws for a missing name and would end the test without
        // saying which file was absent.
        ASSERT_TRUE(with.files.count(name)) << what << ": " << name;
        EXPECT_EQ(with.files.at(name), text) << what << ": " << name;
    }
}

// Runs each program under several switch settings and holds every result against the run with
// neither shortcut. Equal outputs alone would prove little, since a shortcut that never acts
// passes too, so the counters are checked as well.
TEST_P(LineMemo, OutputsEqualWithAndWithoutIt) {
    const MemoCase &c = GetParam();
    TempDir dir;
    // The three runs share dir, which run_in empties each time. The results are full copies, so it
    // does not matter that the files of the earlier runs are gone when they are compared.
    const Outputs both = run_in(dir, c.inputs, c.options, true, true);
    const Outputs memo = run_in(dir, c.inputs, c.options, true, false);
    const Outputs neither = run_in(dir, c.inputs, c.options, false, false);
    // The suffix tells which pair differed, since several comparisons of one case can fail and the
    // description alone would not separate them.
    expect_same(both, neither, std::string(c.what) + " (memo and forms)");
    expect_same(memo, neither, std::string(c.what) + " (memo alone)");
    // Comparing two booleans makes the check two-sided: it fails if lines are skipped where none
    // should be, as well as if none are skipped where some should.
    EXPECT_EQ(memo.lines_skipped > 0, c.skips) << c.what;
    EXPECT_EQ(both.lines_replayed > 0, c.replays) << c.what;
    // A disabled memo must skip nothing; otherwise the reference run would itself depend on what
    // is being tested.
    EXPECT_EQ(neither.lines_skipped, 0u) << c.what;
    // Forms are off in both of these runs. The counts are unsigned, so a sum of zero means that
    // each of them is zero; the later checks on sums rest on the same fact.
    EXPECT_EQ(memo.lines_replayed + neither.lines_replayed, 0u) << c.what;
    // One-sided, unlike the checks of skips and replays: a case that leaves unopened false may
    // still have expansions taken without opening, and that is no failure.
    if (c.unopened) {
        EXPECT_GT(both.expansions_unopened, 0u) << c.what;
    }
    EXPECT_EQ(memo.expansions_unopened + neither.expansions_unopened, 0u) << c.what;
    if (c.templated) {
        EXPECT_GT(both.lines_templated, 0u) << c.what;
        // A fourth run, with memo and forms still on and only the templates off. If it agrees with
        // the reference while the first run does not, the difference comes from the templates and
        // not from the forms.
        const Outputs untemplated = run_in(dir, c.inputs, c.options, true, true, false);
        expect_same(both, untemplated, std::string(c.what) + " (forms without templates)");
        EXPECT_EQ(untemplated.lines_templated, 0u) << c.what;
    }
    // templates keeps its default of true in both of these runs, so this also shows that the
    // templates do nothing once the forms are off.
    EXPECT_EQ(memo.lines_templated + neither.lines_templated, 0u) << c.what;
    // Without a listing the last pass reads no more of a known line than its form.
    std::vector<std::string> object_only = c.options;
    // Only an option that is exactly "-los" is replaced: {"-j", "-los"} becomes {"-j", "-o"},
    // while "-losc" and "-losz" stay as they are.
    for (std::string &option : object_only)
        if (option == "-los")
            option = "-o";
    // The lists differ only if something was replaced, so cases with "-losc" or "-losz" end here
    // instead of repeating a comparison already made. C++ leaves open which of the two runs is
    // evaluated first; each empties dir and sets its own switches, so the result does not depend
    // on it.
    if (object_only != c.options)
        expect_same(run_in(dir, c.inputs, object_only, true, true),
                    run_in(dir, c.inputs, object_only, false, false),
                    std::string(c.what) + " (object file only)");
}

// The usual option list of the cases. The spelling matters: the test looks for exactly "-los" to
// derive its second comparison, without a listing, so a case that joins another letter to it loses
// that comparison.
const std::vector<std::string> LOS = {"-los"};

// Many of these programs define the label later on their last line. Pass 0 has not met it when it
// reaches .ifdef later, but pass 1 knows it, so the two take opposite branches. In the case with
// the macro three, pass 0 emits one byte and then three more, which puts ".byte 1" at offset 4;
// pass 1 leaves the macro out and has the same line at offset 1. A size remembered for a place
// must not be used for another line or meaning there.
INSTANTIATE_TEST_SUITE_P(
    Table, LineMemo,
    ::testing::Values(
        MemoCase{"plain data and instructions, labels and temporary labels before them",
                 {{"prog.asm", " .area _CODE\nstart: lda #1\n ldx #start\n1$: .byte 1, 1$, fwd\n"
                               "lab: lab2:: .word fwd, 2\n 2$: bne 1$\n pshs a,b\n tfr a,b\n"
                               " .asciz /text/\nfwd: nop\n"}},
                 LOS,
                 true},
        MemoCase{"a label after the statement, where pass 1 has it elsewhere",
                 {{"prog.asm", " lda fwd,x\n .byte 1 lab:\n .word lab\nfwd = 1\n"}},
                 LOS,
                 true},
        MemoCase{"an .ifdef of a label further down: the passes take opposite branches",
                 {{"prog.asm", " .word later\n .ifdef later\n .byte 1\n .else\n .byte 1, 2, 3\n"
                               " .endif\n .ifndef later\n .word 4, 5\n .endif\n .byte 6\n"
                               "later: .word later\n"}},
                 LOS,
                 true},
        MemoCase{"a macro expanded in pass 0 only: the lines after it come at other places",
                 {{"prog.asm",
                   " .byte 0\n .macro three\n .byte 3, 3, 3\n .endm\n .ifndef later\n three\n"
                   " .endif\n .byte 1\n .word 2\n .byte 3\nlater: .word later\n"}},
                 LOS,
                 true},
        MemoCase{"an include of another file with lines at the same places in each pass",
                 {{"prog.asm", " .word later\n .ifndef later\n .include \"a.inc\"\n .else\n"
                               " .include \"b.inc\"\n .endif\nlater: .word later\n"},
                  {"a.inc", " .byte 1\n .byte 1\n"},
                  {"b.inc", " .word 1\n .word 1\n"}},
                 LOS,
                 true},
        MemoCase{"a .define that gives a line other text in pass 1",
                 {{"prog.asm", " .word later\n .ifndef later\nCOUNT = 7\n .else\n"
                               " .define COUNT \"1, 2, 3\"\n .endif\n .byte COUNT\n"
                               "later: .word later\n"}},
                 LOS,
                 true},
        MemoCase{"a .define active in both passes",
                 {{"prog.asm", " .define TWO \"2\"\n .byte TWO\n .byte 1\nend: .word end\n"}},
                 LOS,
                 true},
        MemoCase{"a conditional on forward label values: phase errors",
                 {{"prog.asm", "a: .byte 1\n .if b - a - 3\n .byte 2, 3\n .endif\nb: nop\n"
                               " .byte 4\nc: .word b, c\n"}},
                 LOS,
                 true},
        MemoCase{"offsets sized by forward values, direct page by syntax after .setdp",
                 {{"prog.asm", " .setdp 0x100\n lda fwd,x\n lda *fwd\n lda fwd\n leax there,pcr\n"
                               " lda [fwd,y]\n .byte 1\nthere: nop\nfwd = 0x10\n"}},
                 LOS,
                 true},
        MemoCase{"areas switched, and a line in another area in pass 1",
                 {{"prog.asm", " .area A1\nx: .byte 1\n .area A2\n .byte 2\n .area A1\n .byte 3\n"
                               " .ifdef later\n .area A2\n .endif\n .word 4\n .area A1\n"
                               "later: .word later\n"}},
                 LOS,
                 true},
        MemoCase{"macros and blocks around data lines, .rept of instructions",
                 {{"prog.asm", " .macro m1 n\n .byte n\n nop\n .endm\n nop\n m1 5\n .byte 6\n"
                               " .rept 3\n .word 1\n nop\n .endm\n nop\n m1 7\nend: .word end\n"}},
                 LOS,
                 true},
        MemoCase{"a macro defined under a conditional on a label further down: a body of its own "
                 "in each pass",
                 {{"prog.asm", " .word later\n .ifdef later\n .macro m a\n .byte a, a, a\n .endm\n"
                               " .else\n .macro m a\n .word a\n nop\n .endm\n .endif\n m 1\n"
                               "lab: m 2\nlater: .word later\n"}},
                 LOS,
                 true},
        MemoCase{
            "calls with labels, temporary labels, a nested call, .irp, .irpc and .rept, the same "
            "in both passes",
            {{"prog.asm", " .macro in v\n .byte v\n1$: bne 1$\n .endm\n .macro out a, b\n"
                          " lda #a\n in b\n .word a, b\n2$: .byte 2$\n .endm\nlab: out 1, 2\n"
                          " out 3, ^/4, 5/\n .irp x, 1, ^/2,3/, 4\n .byte x\n .endm\n"
                          " .irpc c, 67\n .word c\n nop\n .endm\n .rept 3\n .byte 1\n"
                          "3$: ldx #3$\n .endm\nend: .word end\n"}},
            {"-j", "-los"},
            true},
        MemoCase{"expansions that differ between the passes: .mexit and .ifdef on a label further "
                 "down, a .rept count defined further down",
                 {{"prog.asm", " .macro m a\n .byte a\n .ifdef later\n .mexit\n .endif\n"
                               " .word a, a\n .endm\n .macro n a\n .ifndef later\n .byte 1, a\n"
                               " .else\n .word a\n .endif\n .rept count\n .byte a\n .endm\n nop\n"
                               " .endm\n m 1\n n 2\n .rept count\n .word 3\n .endm\n n 4\n m 5\n"
                               " .byte 6\nlater: .word later\ncount = 2\n"}},
                 LOS,
                 true},
        MemoCase{"a block whose lines come at other places in pass 1: a nested call ends early",
                 {{"prog.asm", " .macro in\n .ifdef later\n .mexit\n .endif\n nop\n .endm\n"
                               " .rept 2\n .byte 1, 1, 1\n in\n .word 2\n .endm\n"
                               "later: .word later\n"}},
                 LOS,
                 true},
        MemoCase{
            "a call line that .define substitution gives other arguments in each pass",
            {{"prog.asm", " .macro m a\n .undefine A\n .byte a\n nop\n .endm\n .ifdef later\n"
                          " .define A \"^/1, 2, 3/\"\n .else\n .define A \"4\"\n .endif\n m A\n"
                          " .byte 7\nlater: .word later\n"}},
            LOS,
            true},
        MemoCase{"lines for the linker and debugger line symbols",
                 {{"prog.asm", ";! a line for the linker\n nop\nl1: lda #1\n .byte 2\n .include "
                               "\"inc.inc\"\n jsr l1\n"},
                  {"inc.inc", " nop\n .word 3\n"}},
                 {"-j", "-y", "-los"},
                 true},
        MemoCase{"errors of every kind on lines that could be skipped",
                 {{"prog.asm", " .byte 1 .byte 2\n nop nop\n .byte 300\n lda #1 junk\n"
                               "dup: .byte 1\ndup: .byte 2\n pshs a,a\n bra far\n .blkb 300\n"
                               "far: .word undefined_sym\n"}},
                 LOS,
                 true},
        MemoCase{"only lines that cannot be skipped",
                 {{"prog.asm", "x = 1\n .area A\n lda 5,x\n .blkb 2\n"}},
                 LOS,
                 false},
        MemoCase{"lines that no form stands for: assignments, conditionals, definitions, .equ",
                 {{"prog.asm", "x = 1\n .if x\n .endif\n .macro m\n .endm\ny .equ 2\n"
                               " .list\n"}},
                 LOS,
                 false,
                 false}));

// A NUL inside a line, bytes above 127, and a last line without its newline (the first line of
// a file is never stepped over: nothing of the file is read yet).
const std::string NUL_AND_HIGH_BYTES = [] {
    // An array rather than a pointer, so that sizeof can give the full length. The escapes depend
    // on what follows them: \0 would take further octal digits and \xE9 further hex digits, so the
    // space after the one and the t or backslash after the other are what end them.
    const char text[] =
        " nop\n .byte 1 ; a NUL:\0 then more\n lda #2 ; \xE9t\xE9\nlab: .word lab\n nop";
    // The explicit length keeps the NUL in the middle, where a string built from the pointer alone
    // would stop. The 1 taken off is the terminator that the compiler adds, so the text really
    // ends with "nop" and no newline.
    return std::string(text, sizeof text - 1);
}();

// Expansions listed with a NUL in a body line's comment and in a call's comment, and with bytes
// above 127 in an argument: each line is listed up to its NUL, as it would be read.
const std::string NUL_IN_EXPANSIONS = [] {
    // The macro m has its NUL in the body, so it comes back with each call, while for k it stands
    // on the line of one call only. Both macros are called again afterwards with plain arguments,
    // so a line that was cut or continued wrongly would also be seen against ordinary neighbours.
    const char text[] = " .macro m v\n .byte v ; a NUL:\0 then more\n nop\n .endm\n"
                        " .macro k v\n .byte 1, v\n nop\n .endm\n m 1\n m 2\n"
                        " k 3 ; \0 after\n k \xE9\n k 4\n";
    return std::string(text, sizeof text - 1);
}();

// Programs whose lines' forms hold every kind of term, operator and operand, and lines whose
// reading a form must not stand for in a later pass.
const std::string EXPRESSIONS =
    " .area CODE\nlow: .word (fwd + 2) * 3 - -low, ~fwd & 0xF0F0 | low ^ 1, fwd << 2, low >> 1\n"
    " .word 'A, \"BC, $$1F, $%101, $&17, $#99, 0x1234, 65535, -1, -32768, 0x12345 % 7\n"
    " .byte <fwd, >fwd, fwd / 0, 1$, 2$ - 1$\n1$: .byte 1\n2$: lda #<low\n ldx #fwd+1\n"
    " ldd [fwd,y]\n leay -5,x\n lda a,x\n stb ,-y\n ldx [,u++]\n lda *fwd\n lda >low\n"
    " cmpx #0x8000\n 70000$: bne 70000$\n lbeq low\n pshs a,b,x\n puls a,b,x,pc\n"
    " tfr x,y\n exg a,b\n andcc #0xFE\n nop\n swi2\n cmpu ,x\n jmp [0x1234]\n"
    " leax fwd,pcr\n lda 3,pc\nfwd: .word ((((1 + fwd) * 2) - 3) & 4) | (5 ^ (6 + (7 - (8))))\n";

// Two expectations here are easy to misread. The case with "-losz" and "--diagnostics=gnu" sets
// replays to false: the memo still skips lines, but no form may be used, whereas "-losz" without
// named errors, in the LineTemplates list, does expect replayed lines. EXPRESSIONS appears twice
// because its second option list starts with "-losc", which gets no comparison without a listing;
// the first one, with LOS, supplies it.
INSTANTIATE_TEST_SUITE_P(
    Forms, LineMemo,
    ::testing::Values(
        MemoCase{"every term, operator and operand form", {{"prog.asm", EXPRESSIONS}}, LOS, true},
        MemoCase{"the same with every listing option",
                 {{"prog.asm", EXPRESSIONS}},
                 {"-losc", "-ff", "-j", "-y"},
                 true},
        MemoCase{"a .radix taken only from pass 1 on: the numbers read differently after it",
                 {{"prog.asm", " .ifdef later\n .radix x\n .endif\n .byte 10, 11\nlab: .word 20\n"
                               " lda #10\n .byte 0x10, 0d10\nlater: .word later\n"}},
                 LOS,
                 true},
        MemoCase{"-z with named errors: undefined symbols named as each line writes them",
                 {{"prog.asm", " .word Undef, UNDEF\n lda undef\nLab: .byte lab, LAB\n"}},
                 {"-losz", "--diagnostics=gnu"},
                 true,
                 false},
        MemoCase{"named errors: branches out of reach and undefined names",
                 {{"prog.asm", " bra far\n bne  far + 1  ; comment\n .word nowhere\n"
                               " .blkb 300\nfar: lda missing,x\n"}},
                 {"-los", "--diagnostics=gnu"},
                 true},
        MemoCase{"labels before and statements after statements that read their own operands",
                 {{"prog.asm", "a: .blkb 2\nb: 1$: .ascii /xy/ c: .byte 1\n .even\nd: .asciz /z/\n"
                               " .ascis /w/ ; comment\ne: .word e .byte 2\nf: .globl f\n"}},
                 LOS,
                 true},
        MemoCase{"data lines in a conditional that only a later pass takes, and the other way",
                 {{"prog.asm", " .ifdef later\nx: .byte 1, x\n .endif\n .ifndef later\n"
                               "y: .word 2, y\n lda #3\n .endif\nlater: .word later\n"}},
                 LOS,
                 true},
        MemoCase{
            "texts of every directive, with escapes, long and across records",
            {{"prog.asm", " .byte 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\n"
                          " .ascis /abcdefghijklmnopqrstuvwxyz0123456789/\n"
                          " .ascii \"a\\tb\\\\c\\x41\"\n .asciz /x/\nl: .ascii /0123456789012345/\n"
                          " .asciz // ; empty\n .ascis /\\200/\n"}},
            LOS,
            true},
        MemoCase{"listed lines with a NUL, bytes above 127 and no newline at the end",
                 {{"prog.asm", NUL_AND_HIGH_BYTES}},
                 LOS,
                 true},
        MemoCase{"lines ended by CR LF",
                 {{"prog.asm", " .byte 1\r\nlab: .word lab\r\n lda #2 ; c\r\n nop\r\n"}},
                 LOS,
                 true},
        MemoCase{"lines that pass 0 assembles and the later passes record in a definition",
                 {{"prog.asm", " .ifdef later\n .macro m\n .endif\n .byte 1, 2\n lda #3\n"
                               " .endm\nlater: .word later\n .ifdef later\n m\n .endif\n"}},
                 LOS,
                 true},
        MemoCase{
            "expanded lines too long for a short form, and a stack of operands",
            {{"prog.asm", " .macro m p\n .byte p, p, p, p\n .word 1+(2+(3+(4+(5+(p)))))\n .endm\n"
                          " m ^/a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a/\n"
                          " m ^/1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$,1$/\n"
                          "a: .byte 0\n1$: .word a\n"}},
            LOS,
            true}));

// Calls whose forms stand for them where their macro is defined again as in pass 0, and calls
// whose macro a later pass defines elsewhere, or not at all.
INSTANTIATE_TEST_SUITE_P(
    Calls, LineMemo,
    ::testing::Values(
        MemoCase{"calls after labels of every kind, with empty, bracketed, quoted and too many "
                 "arguments, nested calls and a call in a block",
                 {{"prog.asm", " .macro in v\n .byte v\n1$: bne 1$\n .endm\n .macro m a, b, c\n"
                               " .byte a+0, b+0\n in c+1\n .narg n\n .word n\n .endm\n"
                               "lab: m 1, , 3\ng:: 1$: m ^/2,3/, (4,5), ',\n m\n"
                               " m 1, 2, 3, 4\n .rept 2\n m 6,7\n .endm\n"
                               " m [1,2], 'a  ; comment\nend: .word end, lab, g\n"}},
                 LOS,
                 true},
        MemoCase{"a call whose macro a later pass does not define, and one defined twice",
                 {{"prog.asm", " .ifndef later\n .macro m a\n .byte a\n .endm\n .endif\n"
                               " .include \"inc.inc\"\n n 2\n .include \"inc.inc\"\n"
                               "lab: n 3\n .byte 5\n m 4\n nop\nlater: .word later\n"},
                  {"inc.inc", " .macro n a\n .word a\n nop\n .endm\n"}},
                 LOS,
                 true},
        MemoCase{"a call whose macro the passes define at different places, named errors",
                 {{"prog.asm", " .ifdef later\n .macro m a\n .byte a, undef\n .endm\n .else\n"
                               " .macro m a\n .word a\n .endm\n .endif\n m 1\nlab: m 2\n"
                               " .macro k\n bra far\n .endm\n k\n .blkb 300\n"
                               "far: k\nlater: .word later\n"}},
                 {"-los", "--diagnostics=gnu"},
                 true}));

// Expansions that passes 1 and 2 take from the forms of their lines without opening them: what
// they leave (labels in and out of the expansion's scope, locations, line symbols, counts,
// reports, object files) must be what opening them leaves.
INSTANTIATE_TEST_SUITE_P(
    UnopenedExpansions, LineMemo,
    ::testing::Values(
        MemoCase{"temporary labels before and after an ordinary label of the body, in two "
                 "expansions, forward references that change sizes",
                 {{"prog.asm", " .macro m v, lab\n lda v,x\n1$: bne 1$\nlab: ldx #v\n"
                               "1$: leax fwd,pcr\n bra 1$\n .byte v\n .endm\n"
                               "top: leax fwd,pcr\n bra 1$\n m 1, a1\n m 200, a2\n1$: nop\n"
                               " .blkb 90\nfwd: lda fwd\n .word a1, a2, top\n"}},
                 LOS,
                 true,
                 true,
                 true},
        MemoCase{"a label defined twice in one body, a label that moves, undefined symbols",
                 {{"prog.asm", " .macro m\nx: .byte 1\nx: .byte undef\n lbra away\n"
                               "1$: .word 1$\n .endm\n m\n .macro k\n bra later\n .endm\n"
                               " k\n k\n .ifdef later\n .byte 0\n .endif\n .blkb 120\n"
                               "later: nop\n .macro u v\n .byte undef, v\n nop\n .endm\n"
                               " u 1\nlab: u 2\n"}},
                 LOS,
                 true,
                 true,
                 true},
        MemoCase{"calls in a true conditional, in a second area, with NoICE and SDCC line "
                 "symbols",
                 {{"prog.asm", " .macro m v\n ldd #v\n std v\n nop\n .endm\n .if 1\n m 5\n"
                               " .if 1\nin: m 6\n .endif\n .endif\n .area data\n m 7\n"
                               " .area code\n m 8\n .word in\n"}},
                 {"-los", "-j", "-y"},
                 true,
                 true,
                 true},
        MemoCase{"listed lines of expansions with a NUL and bytes above 127",
                 {{"prog.asm", NUL_IN_EXPANSIONS}},
                 LOS,
                 true,
                 true,
                 true}));

// Lines of expansions that pass 0 takes from their body lines' templates: arguments of the
// kinds a slot takes in turn at the same lines, and of kinds it does not take (registers,
// expressions, radix marks, quotes, names too long), branch targets of different lengths,
// blocks, radix changes, names that fold, and a .define the later passes have.
INSTANTIATE_TEST_SUITE_P(
    LineTemplates, LineMemo,
    ::testing::Values(
        MemoCase{"numbers, negative numbers and names in turn, and arguments no slot takes",
                 {{"prog.asm",
                   " .macro m v, w, lab\n lda v,x\n ldb [w,y]\n leax lab,pcr\n cmpx #v\n"
                   " .byte 1, v, w\n .word lab, v+w, -v, w*2, v-w\n bne 1$\n1$: lbsr lab\n"
                   " .endm\na1: m 1, 2, a1\na2: m -3, 40000, a2\na3: m 300, -5, a3\n"
                   "a4: m a, b, a4\na5: m 1+2, (3), a5\na6: m x1, $10, a6\na7: m 'a, 0x10, a7\n"
                   "a8: m 5, 6, newsym\na9: m 999999999, 7, a9\na10: m 2, 2, a1\n"
                   "a11: m d, pcr, x\na12: m zz, 2, a12\na13: m a, 2, a13\n m\nx1 = 4\n"
                   "zz = 3\nnewsym: nop\n"}},
                 LOS,
                 true,
                 true,
                 false,
                 true},
        MemoCase{"numbers after radix marks and quotes, and a default radix that changes",
                 {{"prog.asm", " .macro r v\n .byte v, $#v, 'v\n .word v\n .byte $%v, 0\n"
                               " .byte $&v, 0\n .word \" v, 0\n .endm\n r 1\n r 2\n .radix 16\n"
                               " r 10\n r 1F\n .radix 10\n r 12\n r 7\n"}},
                 LOS,
                 true,
                 true,
                 false,
                 true},
        MemoCase{"branch targets of different lengths, out of reach, with named errors",
                 {{"prog.asm", " .macro b t\n bra t\n bne  t+1 ; c\n lbra t\n beq t ,\n .endm\n"
                               " b far\n b longer_name\n .blkb 200\n b far\n b longer_name\n"
                               "far: nop\nlonger_name: nop\n"}},
                 {"-los", "--diagnostics=gnu"},
                 true,
                 true,
                 false,
                 true},
        MemoCase{"blocks: repeated lines, items of each kind, characters",
                 {{"prog.asm", " .rept 3\n .byte 1, 2\n1$: bra 1$\n .endm\n"
                               " .irp v, 1, -2, abc, 3, a\n .word v, v+1\n lda v,y\n .endm\n"
                               " .irpc c, 12a\n .byte c\n .endm\nabc: nop\n"}},
                 LOS,
                 true,
                 true,
                 false,
                 true},
        MemoCase{"names that fold with -z, long names, lines near the limit",
                 {{"prog.asm",
                   " .macro m v, w\n .word v, w\n .ascii /v/\n"
                   " .byte 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,"
                   "27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,"
                   "52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70,71,72,73,w\n .endm\n"
                   " m Abc, 1\n m ABC, 22222\n m abc, 3\n"
                   " m abcdefghijklmnopqrstuvwxyz012345, 4\n"
                   " m abcdefghijklmnopqrstuvwxyz0123456, 5\n"
                   " m abcdefghijklmnopqrstuvwxyz012345, 123456789\n"
                   "abc: nop\nabcdefghijklmnopqrstuvwxyz012345: nop\n"
                   "abcdefghijklmnopqrstuvwxyz0123456: nop\n"}},
                 {"-losz"},
                 true,
                 true,
                 false,
                 true},
        MemoCase{"a .define that only the later passes have, over the lines of calls",
                 {{"prog.asm", " .macro m v\n .byte v, NAME\n nop\n .endm\nNAME = 7\n"
                               " .ifdef later\n .define NAME /5/\n .endif\n m 1\n m 2\n"
                               "later: .byte 0\n"}},
                 LOS,
                 true,
                 true,
                 false,
                 true}));

TEST(LineForms, AnExpansionPastTheLineLimitFailsAsIfOpened) {
    // The lines of the expansions not opened count, so that the call that reaches the limit
    // still fails as it would.
    const std::uint32_t limit = expanded_lines_limit;
    // Each call expands to ten lines, so two calls make 20, still below 25, and the third brings
    // the total to 30. The limit has to be low enough for this short program to pass it, yet high
    // enough for whole expansions to fit before that.
    expanded_lines_limit = 25;
    std::string source = " .macro m\n";
    // Ten plain lines without labels or arguments, so the body is the same in each expansion and
    // nothing but the limit can make the program fail.
    for (int i = 0; i < 10; ++i)
        source += " nop\n";
    source += " .endm\n m\n m\n m\n .word 1\n";
    const Files inputs{{"prog.asm", source}};
    TempDir dir;
    const Outputs both = run_in(dir, inputs, LOS, true, true);
    const Outputs neither = run_in(dir, inputs, LOS, false, false);
    // The limit is a global, so it is put back as soon as both runs are done and before any check,
    // and the tests that follow see the usual value.
    expanded_lines_limit = limit;
    expect_same(both, neither, "three calls of ten lines against a limit of 25");
    // Shows that the run with forms did take expansions without opening them. If it had opened
    // them all, the two runs would have counted lines in the same way and their agreement would
    // say nothing.
    EXPECT_GT(both.expansions_unopened, 0u);
    // Shows that the limit was really met. expect_same has already required equal statuses, so
    // this one check on the reference covers both runs.
    EXPECT_NE(neither.status, 0);
}

TEST(LineForms, SymbolsAndLabelsPastSixteenBitsOfOrdinal) {
    // More symbols than a 16-bit ordinal names: labels and terms take the long forms.
    std::string source;
    // Defines s0 to s69999, one label and one byte per line. A 16-bit number ends at 65,535, so
    // the last few thousand labels are past it.
    for (int i = 0; i < 70000; ++i)
        source += "s" + std::to_string(i) + ": .byte 1\n";
    // Puts both sizes of ordinal into one line: s69999 and last come after more than 65,535 other
    // symbols, and s1 is among the first. The lda line does the same for an instruction operand,
    // with s69998.
    source += "last: .word s69999, s1, last\n lda s69998,x\n";
    TempDir dir;
    const Outputs both = run_in(dir, {{"prog.asm", source}}, LOS, true, true);
    const Outputs neither = run_in(dir, {{"prog.asm", source}}, LOS, false, false);
    // Only equality is asked for. The test says nothing about the status, so it holds whether or
    // not the assembler accepts a program of this size, as long as both runs agree.
    expect_same(both, neither, "70,000 labels");
    // The source has 70,002 lines, so a later pass that takes every one of them from its form gets
    // past this number by itself. A run that gave up on forms early, for example at the first
    // large ordinals in pass 1, would fall short.
    EXPECT_GT(both.lines_replayed, 70000u);
}

} // namespace
