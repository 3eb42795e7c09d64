// --help and --version: which arguments ask for them, and what is written.
#include "long_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs find_long_option over `args` as if they followed the program name.
LongOption find_in(std::vector<std::string> args) {
    std::vector<char *> argv = {const_cast<char *>("prog")};
    // The loop takes references because argv keeps pointers into these strings; a copy per turn
    // would leave them dangling. They live in the by-value parameter until the search returns.
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The count leaves out the closing null pointer, as argc does in main.
    return find_long_option(static_cast<int>(argv.size() - 1), argv.data());
}

// What answer_long_option writes, and its status.
std::pair<int, std::string> answer(LongOption option, const ProgramInfo &info) {
    std::FILE *file = std::tmpfile();
    // An ASSERT macro cannot be used in a function that returns a value, so the failure is
    // recorded here and -1, which matches no expected status, is returned.
    EXPECT_NE(file, nullptr);
    if (!file)
        return {-1, ""};
    const int status = answer_long_option(option, info, file);
    std::rewind(file);
    std::string text;
    // An int holds EOF apart from every byte value, including 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return {status, text};
}

} // namespace

TEST(LongOptions, OnlyTheWholeArgumentCounts) {
    struct Case {
        std::vector<std::string> args;
        LongOption found;
    };
    // The first match in argument order wins, so the two mixed cases give opposite answers. The
    // near misses cover a missing dash, an extra dash, a shortened or lengthened word and
    // capitals.
    const Case cases[] = {
        {{"--help"}, LongOption::help},
        {{"--version"}, LongOption::version},
        {{"in.lst", "-x", "--help"}, LongOption::help},
        {{"--version", "--help"}, LongOption::version},
        {{"--help", "--version"}, LongOption::help},
        {{}, LongOption::none},
        {{"-help", "-h", "-version", "-V"}, LongOption::none},
        {{"--hel", "--helps", "--help=", "--HELP", "--Version", "---help"}, LongOption::none},
        {{"--", "-", "", "help", "version"}, LongOption::none},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &arg : c.args)
            shown += "[" + arg + "]";
        EXPECT_EQ(find_in(c.args), c.found) << shown;
    }
}

TEST(LongOptions, HelpAndVersionText) {
    const ProgramInfo with_own = {"kavthing", "Usage: kavthing file\n  --help  this\n",
                                  "Kavrix Thing V01.02"};
    const ProgramInfo without_own = {"other", "usage: other\n", nullptr};
    // KAV_PROJECT_VERSION is joined to its neighbours as adjacent literals, so it must expand to a
    // string literal.
    const std::string toolchain = " (Kavrix 6809 cartridge toolchain) " KAV_PROJECT_VERSION "\n";

    EXPECT_EQ(answer(LongOption::help, with_own),
              std::make_pair(0, std::string("Usage: kavthing file\n  --help  this\n")));
    EXPECT_EQ(answer(LongOption::version, with_own),
              std::make_pair(0, "kavthing" + toolchain + "Kavrix Thing V01.02\n"));
    // A null own_version leaves one line, with no blank second line.
    EXPECT_EQ(answer(LongOption::version, without_own), std::make_pair(0, "other" + toolchain));
}

// A full disk or a closed pipe is not an answer: the status says so.
TEST(LongOptions, UnwritableOutputFails) {
    // Opening this device succeeds and writing to it fails. The short text can wait in the
    // stream's buffer, so the failure may show only at the flush inside answer_long_option.
    std::FILE *full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "/dev/full is not available";
    const ProgramInfo info = {"kavthing", "Usage: kavthing file\n", "Kavrix Thing V01.02"};
    EXPECT_EQ(answer_long_option(LongOption::help, info, full), 1);
    // The error indicator stays set until cleared, and by itself would make the second call return
    // 1.
    std::clearerr(full);
    EXPECT_EQ(answer_long_option(LongOption::version, info, full), 1);
    std::fclose(full);
}
