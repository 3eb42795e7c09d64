// kavtee: copies standard input to the screen and to a file, for keeping a build's messages.
#include "long_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

constexpr const char *MSG_HELP = "TEE version 3.2\n"
                                 "\n"
                                 "Usage:\n  <command> | kavtee <filename> [/A]\n\n"
                                 "  Splits output such that it goes to both <filename> and the "
                                 "screen.\n"
                                 "  /A appends to the file\n";
// The first line of the help text above: the program's own version.
constexpr const char *OWN_VERSION = "TEE version 3.2";
// --help, with status 0.
constexpr const char *MSG_LONG_HELP =
    "Usage: <command> | kavtee filename [/A]\n"
    "Copies standard input to the screen and to filename, which is created or truncated.\n"
    "  /A         append to filename instead (either case, before or after the name)\n"
    "  --help     show this help\n"
    "  --version  show the version\n";
constexpr const char *MSG_CANNOT_OPEN = "kavtee: cannot open %s: %s\n";
constexpr const char *MSG_WRITE_ERROR = "kavtee: cannot write %s: %s\n";

constexpr int EXIT_OK = 0;
constexpr int EXIT_HELP = 1;
constexpr int EXIT_FILE_ERROR = 2;

struct Target {
    const char *file_name = nullptr;
    bool append = false;
};

bool is_append_switch(const char *arg) { return strcasecmp(arg, "/a") == 0; }

// One name, or a name and the switch in either position; anything else is asked for help.
bool choose_target(int argc, char **argv, Target &target) {
    if (argc == 2) {
        target = {argv[1], false};
        return true;
    }
    if (argc == 3) {
        if (is_append_switch(argv[1]))
            target = {argv[2], true};
        else
            target = {argv[1], is_append_switch(argv[2])};
        return true;
    }
    return false;
}

void report(const char *format, const char *name) {
    std::fprintf(stderr, format, name, std::strerror(errno));
}

// Writes all of `data`, however many calls it takes. Returns false on a write error.
bool write_all(int fd, const char *data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Whatever has arrived is passed on at once: a read returns what is available without waiting
// for a full buffer, so the screen shows every character as soon as it comes, yet a fast stream
// moves in large blocks. A file that stops accepting data is reported, and the screen copy
// goes on to the end of the input.
int copy_input(int file, const char *file_name) {
    static char buffer[1 << 16];
    bool file_ok = true;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        const std::size_t length = static_cast<std::size_t>(got);
        if (file_ok && !write_all(file, buffer, length)) {
            report(MSG_WRITE_ERROR, file_name);
            file_ok = false;
        }
        write_all(STDOUT_FILENO, buffer, length);
    }
    if (::close(file) != 0 && file_ok) {
        report(MSG_WRITE_ERROR, file_name);
        file_ok = false;
    }
    return file_ok ? EXIT_OK : EXIT_FILE_ERROR;
}

} // namespace

int main(int argc, char **argv) {
    if (const LongOption option = find_long_option(argc, argv); option != LongOption::none)
        return answer_long_option(option, {"kavtee", MSG_LONG_HELP, OWN_VERSION}, stdout);
    Target target;
    if (!choose_target(argc, argv, target)) {
        std::fputs(MSG_HELP, stdout);
        std::fflush(stdout);
        return EXIT_HELP;
    }
    const int flags = O_WRONLY | O_CREAT | (target.append ? O_APPEND : O_TRUNC);
    const int file = ::open(target.file_name, flags, 0644);
    if (file < 0) {
        report(MSG_CANNOT_OPEN, target.file_name);
        return EXIT_FILE_ERROR;
    }
    return copy_input(file, target.file_name);
}
