// --help and --version, answered the same way by every program. They are recognised only as a
// whole argument: no option grammar of the toolchain accepts an argument that begins with "--",
// so without them every command line means what it always meant.
#pragma once

#include "kav_version.h"

#include <cstdio>
#include <cstring>

enum class LongOption { none, help, version };

// What a program says about itself.
struct ProgramInfo {
    const char *name;        // as installed
    const char *help;        // usage and one line per option
    const char *own_version; // the program's own version text, or nullptr when it has none
};

inline LongOption long_option(const char *arg) {
    if (std::strcmp(arg, "--help") == 0)
        return LongOption::help;
    if (std::strcmp(arg, "--version") == 0)
        return LongOption::version;
    return LongOption::none;
}

// The first --help or --version among the arguments, looked for before anything else is done,
// so that asking for help never opens, creates or reads a file.
inline LongOption find_long_option(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const LongOption option = long_option(argv[i]);
        if (option != LongOption::none)
            return option;
    }
    return LongOption::none;
}

// Writes the help text, or "NAME (toolchain) VERSION" and the program's own version text, to
// `out`. Returns the exit status: 0, or 1 when the text could not be written (a full disk or a
// closed pipe must not pass for an answer).
inline int answer_long_option(LongOption option, const ProgramInfo &info, std::FILE *out) {
    if (option == LongOption::help) {
        std::fputs(info.help, out);
    } else if (option == LongOption::version) {
        std::fprintf(out, "%s (%s) %s\n", info.name, KAV_TOOLCHAIN_NAME, KAV_TOOLCHAIN_VERSION);
        if (info.own_version)
            std::fprintf(out, "%s\n", info.own_version);
    }
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}
