// The assembler's regression loop: a real 6809 program is assembled with a listing, the listing
// is turned back into source with kavcnv, that source is assembled again, and kavscn compares the
// new code with the code the first listing recorded.
#include "harness/harness.h"

#include <gtest/gtest.h>

using namespace kav_test;

namespace {

const std::string PROGRAM = "tests/regression/program/monitor.asm";

struct Loop {
    TempDir dir;
    RunResult run(const std::string &program, const std::vector<std::string> &args) {
        RunOptions opts;
        opts.cwd = dir.path;
        opts.stdin_closed = true;
        return run_program(program, args, opts);
    }
    // Assembles `name`.asm with `options`; true when kavasm exits cleanly.
    bool assemble(const std::string &options, const std::string &name) {
        RunResult r = run(KAV_PROG_KAVASM, {options, name + ".asm"});
        EXPECT_EQ(r.err, "") << name;
        return r.status == 0;
    }
    // A listing (monitor.lst unless named) through kavcnv into conv.asm.
    void convert(const std::string &options, const std::string &listing = "monitor.lst") {
        std::vector<std::string> args;
        if (!options.empty())
            args.push_back(options);
        args.push_back(listing);
        RunResult r = run(KAV_PROG_KAVCNV, args);
        ASSERT_EQ(r.status, 0);
        write_file(dir / "conv.asm", read_file(dir / "a.out"));
    }
    RunResult scan(const std::string &options) {
        std::vector<std::string> args;
        if (!options.empty())
            args.push_back(options);
        args.push_back("conv.lst");
        return run(KAV_PROG_KAVSCN, args);
    }
};

std::string program_source() { return read_file(std::string(KAV_SOURCE_DIR) + "/" + PROGRAM); }

// A program spread over a main file and three includes, one of them nested.
const char *const INCLUDING_PROGRAM[] = {"cartmain.asm", "cartdefs.inc", "carttext.inc",
                                         "cartlens.inc"};

const std::string NO_ERRORS = "\n0 code error(s) found in file conv.lst\n\n";

} // namespace

TEST(RegressionLoop, ProgramComesBackWithTheSameCodeInEveryLayout) {
    struct Case {
        std::string asm_options, reader_options;
    };
    const Case cases[] = {
        {"-l", ""},    {"-lc", "-x"},  {"-lff", ""},  {"-lcf", ""},
        {"-lq", "-q"}, {"-lqc", "-q"}, {"-ld", "-d"}, {"-ldcff", "-d"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.asm_options);
        Loop loop;
        write_file(loop.dir / "monitor.asm", program_source());
        ASSERT_TRUE(loop.assemble(k.asm_options, "monitor"));
        loop.convert(k.reader_options);
        const std::string converted = read_file(loop.dir / "conv.asm");
        // Every code line carries its bytes: spot-check two of them.
        EXPECT_NE(converted.find("\tbsr\tputs\t\t; "), std::string::npos) << converted;
        EXPECT_NE(converted.find("\trti\t\t\t; "), std::string::npos);
        ASSERT_TRUE(loop.assemble(k.asm_options, "conv"));
        RunResult r = loop.scan(k.reader_options);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, NO_ERRORS);
    }
}

TEST(RegressionLoop, AChangedExpectedByteIsReported) {
    Loop loop;
    write_file(loop.dir / "monitor.asm", program_source());
    ASSERT_TRUE(loop.assemble("-l", "monitor"));
    loop.convert("");
    std::string converted = read_file(loop.dir / "conv.asm");
    const std::string good = "\tbsr\tputs\t\t; 8D 08\n";
    const std::size_t at = converted.find(good);
    ASSERT_NE(at, std::string::npos) << converted;
    converted.replace(at, good.size(), "\tbsr\tputs\t\t; 8D 09\n");
    write_file(loop.dir / "conv.asm", converted);
    ASSERT_TRUE(loop.assemble("-l", "conv"));

    RunResult r = loop.scan("");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "\n''   000A 8D 08                25 \tbsr\tputs\t\t; 8D 09''\r\n"
                     "1 code error(s) found in file conv.lst\n\n");
}

TEST(RegressionLoop, MarkersOfTheReferenceNeedIgnoreWhenTheNewListingHasNone) {
    Loop loop;
    write_file(loop.dir / "monitor.asm", program_source());
    ASSERT_TRUE(loop.assemble("-lff", "monitor"));
    loop.convert("");
    ASSERT_TRUE(loop.assemble("-l", "conv"));

    RunResult strict = loop.scan("");
    EXPECT_EQ(strict.status, 2);
    // ldx #banner, jsr user_hook, the direct-page lines and the two tables of addresses.
    EXPECT_NE(strict.out.find("\tldx\t#banner\t\t; 8Es00r"), std::string::npos) << strict.out;
    EXPECT_NE(strict.out.find("\tldx\t*ptr\t\t; 9E*00"), std::string::npos);
    EXPECT_NE(strict.out.find("11 code error(s) found in file conv.lst"), std::string::npos);

    RunResult ignoring = loop.scan("-i");
    EXPECT_EQ(ignoring.status, 0);
    EXPECT_EQ(ignoring.out, NO_ERRORS);
}

// The loop as the README gives it, run beside the include files: the converted source already
// holds the included lines, so its .include lines must not read them a second time.
TEST(RegressionLoop, ProgramWithIncludesComesBackSelfContained) {
    struct Case {
        std::string asm_options, reader_options;
    };
    const Case cases[] = {{"-l", ""}, {"-lcff", ""}, {"-lq", "-q"}, {"-ldc", "-d"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.asm_options);
        Loop loop;
        for (const char *file : INCLUDING_PROGRAM)
            write_file(loop.dir / file, read_file(std::string(KAV_SOURCE_DIR) +
                                                  "/tests/regression/program/" + file));
        ASSERT_TRUE(loop.assemble(k.asm_options, "cartmain"));
        loop.convert(k.reader_options, "cartmain.lst");
        const std::string converted = read_file(loop.dir / "conv.asm");
        // Each .include line is kept as a comment, a label in front of it still defined; the
        // included lines follow it.
        EXPECT_NE(
            converted.find("\n\t;.include \"cartdefs.inc\"\n; Hardware of the cartridge port.\n"),
            std::string::npos)
            << converted;
        EXPECT_NE(converted.find("\nhere:\t;.include \"carttext.inc\"\n; Texts,"),
                  std::string::npos);
        EXPECT_NE(converted.find("\n\t;.include \"cartlens.inc\"\nlengths:\n"), std::string::npos);
        ASSERT_TRUE(loop.assemble(k.asm_options, "conv"));
        RunResult r = loop.scan(k.reader_options);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, NO_ERRORS);
    }
}

// Character constants holding ";" and quotes come back whole: the converted source assembles
// without errors to the bytes recorded in its comments.
TEST(RegressionLoop, CharacterConstantsComeBackWhole) {
    Loop loop;
    write_file(loop.dir / "chars.asm", "\tlda\t#';\t\t; semicolon\n"
                                       "\tldd\t#\"a;\t\t; in a pair\n"
                                       "\tcmpa\t#'\"\n"
                                       "\t.db\t';,'\\073,'a\t; list\n");
    ASSERT_TRUE(loop.assemble("-l", "chars"));
    loop.convert("", "chars.lst");
    EXPECT_EQ(read_file(loop.dir / "conv.asm"), "\tlda\t#';\t\t; 86 3B\n"
                                                "\tldd\t#\"a;\t\t; CC 61 3B\n"
                                                "\tcmpa\t#'\"\t\t; 81 22\n"
                                                "\t.db\t';,'\\073,'a\t; 3B 3B 61\n");
    EXPECT_TRUE(loop.assemble("-l", "conv"));
}

// A program with macros comes back as its definitions and calls, each call carrying the bytes of
// its whole expansion; reassembled, every call expands to them again.
TEST(RegressionLoop, MacroCallsComeBackWithTheBytesOfTheirExpansion) {
    struct Case {
        std::string asm_options, reader_options;
    };
    const Case cases[] = {{"-l", ""}, {"-lcff", ""}, {"-lq", "-q"}, {"-ldc", "-d"}};
    const std::string source =
        read_file(std::string(KAV_SOURCE_DIR) + "/tests/regression/program/blitter.asm");
    for (const Case &k : cases) {
        SCOPED_TRACE(k.asm_options);
        Loop loop;
        write_file(loop.dir / "blitter.asm", source);
        ASSERT_TRUE(loop.assemble(k.asm_options, "blitter"));
        loop.convert(k.reader_options, "blitter.lst");
        const std::string converted = read_file(loop.dir / "conv.asm");
        EXPECT_NE(converted.find("\t.macro\tsave\tregs\n\tpshs\tregs\n\t.endm\n"),
                  std::string::npos)
            << converted;
        EXPECT_NE(converted.find("\n\t.irp\tv, 0x18, 0x3C, 0x7E, 0xFF\n\trow\tv\n\t.endm\t\t\t;"),
                  std::string::npos);
        // The expanded lines are not written back.
        EXPECT_EQ(converted.find("pshs\ta,b,x,y,u"), std::string::npos);
        EXPECT_EQ(converted.find("lda\t#0x18"), std::string::npos);
        ASSERT_TRUE(loop.assemble(k.asm_options, "conv"));
        RunResult r = loop.scan(k.reader_options);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, NO_ERRORS);
    }
}

TEST(RegressionLoop, AChangedMacroBodyIsReportedOnItsCalls) {
    Loop loop;
    write_file(loop.dir / "blitter.asm",
               read_file(std::string(KAV_SOURCE_DIR) + "/tests/regression/program/blitter.asm"));
    ASSERT_TRUE(loop.assemble("-l", "blitter"));
    loop.convert("", "blitter.lst");
    std::string converted = read_file(loop.dir / "conv.asm");
    const std::string body = "1$:\tjsr\tframe_hook\n\tdecb\n";
    const std::size_t at = converted.find(body);
    ASSERT_NE(at, std::string::npos) << converted;
    // Another instruction of the same size in the body of wait: both calls of wait are reported.
    converted.replace(at, body.size(), "1$:\tjsr\tframe_hook\n\tdeca\n");
    write_file(loop.dir / "conv.asm", converted);
    ASSERT_TRUE(loop.assemble("-l", "conv"));
    RunResult r = loop.scan("");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out,
              "\n''   0057                      78 \twait\t2\t\t; C6 02 BD 00 00 5A 26 FA''\r\n"
              "''   005F                      79 \twait\t50\t\t; C6 32 BD 00 00 5A 26 FA''\r\n"
              "2 code error(s) found in file conv.lst\n\n");
}
