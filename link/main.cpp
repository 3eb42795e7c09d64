// kavlink: links the object files kavasm writes into S-records, Intel HEX and raw images.
#include "command_line.h"
#include "link.h"
#include "messages.h"
#include "text_format.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    LinkOptions options;
    std::string problem;
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (read_command_line(args, options, problem)) {
    case CommandLineResult::help: std::fputs(MSG_USAGE, stdout); return LINK_OK;
    case CommandLineResult::usage_error:
        std::fputs(format_text(MSG_ERROR, problem.c_str()).c_str(), stderr);
        std::fputs(MSG_USAGE, stderr);
        return LINK_USAGE;
    case CommandLineResult::link: break;
    }
    return run_link(options);
}
