// The command line's numbers and file names.
#include "command_line.h"

#include <gtest/gtest.h>

// A value of {} expects the text to be refused. The limit itself is accepted: 65535 passes for
// 0xFFFF and 65536 does not. The twenty nines exceed 64 bits, so a parser that let its sum wrap
// could take them for some smaller number.
TEST(CommandLine, Numbers) {
    struct Case {
        const char *text;
        std::uint32_t max;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"0", 0xFFFF, 0},
        {"49152", 0xFFFF, 0xC000},
        {"0xC000", 0xFFFF, 0xC000},
        {"0Xc000", 0xFFFF, 0xC000},
        {"$c000", 0xFFFF, 0xC000},
        {"65535", 0xFFFF, 0xFFFF},
        {"65536", 0xFFFF, {}},
        {"0x10000", 0xFFFF, {}},
        {"255", 0xFF, 255},
        {"0x100", 0xFF, {}},
        {"", 0xFFFF, {}},
        {"0x", 0xFFFF, {}},
        {"$", 0xFFFF, {}},
        {"-1", 0xFFFF, {}},
        {"12a", 0xFFFF, {}},
        {"0x1g", 0xFFFF, {}},
        {"99999999999999999999", 0xFFFF, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse_command_number(c.text, c.max), c.value) << c.text;
}

TEST(CommandLine, FileNames) {
    struct Case {
        const char *given;
        const char *object;
        const char *base;
    };
    const Case cases[] = {
        {"prog", "prog.rel", "prog"},
        {"prog.rel", "prog.rel", "prog"},
        {"src/prog.v2.obj", "src/prog.v2.obj", "src/prog.v2"},
        {"dir.d/prog", "dir.d/prog.rel", "dir.d/prog"},
        {"./.hidden", "./.hidden.rel", "./.hidden"},
    };
    // The base is taken from the completed object name, not from the name given. A dot in a
    // directory name or at the start of the file name begins no extension, so dir.d/prog and
    // ./.hidden both get .rel.
    for (const Case &c : cases) {
        EXPECT_EQ(object_file_name(c.given), c.object);
        EXPECT_EQ(without_extension(c.object), c.base);
    }
}

// --help and --version are whole arguments where an option may stand; an option's value that
// happens to read like one is still the value.
TEST(CommandLine, HelpAndVersion) {
    struct Case {
        std::vector<std::string> args;
        CommandLineResult result;
        std::string output_base; // checked when the result is link
    };
    // The first of the two options decides, unless -o has taken it as its value, either as the
    // next argument or joined on.
    const Case cases[] = {
        {{"--version"}, CommandLineResult::version, ""},
        {{"p", "-m", "--version"}, CommandLineResult::version, ""},
        {{"--help", "--version"}, CommandLineResult::help, ""},
        {{"--version", "-h"}, CommandLineResult::version, ""},
        {{"-o", "--version", "p"}, CommandLineResult::link, "--version"},
        {{"-o--help", "p"}, CommandLineResult::link, "--help"},
        {{"--versions", "p"}, CommandLineResult::usage_error, ""},
        {{"-version", "p"}, CommandLineResult::usage_error, ""},
    };
    for (const Case &c : cases) {
        // args.front() needs every case to have at least one argument.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // Fresh for each case, so that no output_base is carried over from the one before.
        LinkOptions options;
        std::string problem;
        EXPECT_EQ(read_command_line(c.args, options, problem), c.result);
        if (c.result == CommandLineResult::link) {
            EXPECT_EQ(options.output_base, c.output_base);
        }
    }
}
