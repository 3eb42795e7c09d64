// kavlink: links the object files kavasm writes into S-records, Intel HEX and raw images.
#include "command_line.h"
#include "link.h"
#include "long_options.h"
#include "messages.h"
#include "text_format.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    LinkOptions options;
    std::string problem;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Kept in a named string because info holds only a pointer into it, which must stay valid
    // until answer_long_option returns.
    const std::string help = std::string(MSG_USAGE_OPTIONS) + MSG_HELP_VERSION + MSG_USAGE_NOTES;
    const ProgramInfo info = {"kavlink", help.c_str(), nullptr};
    switch (read_command_line(args, options, problem)) {
    case CommandLineResult::help: return answer_long_option(LongOption::help, info, stdout);
    case CommandLineResult::version: return answer_long_option(LongOption::version, info, stdout);
    case CommandLineResult::usage_error:
        // A usage error goes to standard error and shows the usage without the --version line;
        // problem needs no prefix or newline of its own, since MSG_ERROR adds both.
        std::fputs(format_text(MSG_ERROR, problem.c_str()).c_str(), stderr);
        std::fputs(MSG_USAGE_OPTIONS, stderr);
        std::fputs(MSG_USAGE_NOTES, stderr);
        return LINK_USAGE;
    case CommandLineResult::link: break;
    }
    return run_link(options);
}
