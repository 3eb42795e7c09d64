// back: lists a binary file backwards, last byte first, as assembler "DB" lines.
#include "bin_work.h"
#include "file_handle.h"
#include "long_options.h"
#include "text_format.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char *MSG_USAGE = "Usage: back <infile> <outfile>\n";
constexpr const char *MSG_HELP =
    "Usage: back infile outfile\n"
    "Writes outfile as assembler source: the bytes of infile from last to first as decimal DB\n"
    "lines of eleven values.\n"
    "  infile     the binary file, at most 99998 bytes\n"
    "  outfile    the source file written (not the same name as infile)\n"
    "  --help     show this help\n"
    "  --version  show the version\n";
constexpr const char *MSG_SAME_FILE = "<infile> == <outfile>, NOT ALLOWED\n";
constexpr const char *MSG_FILE_ERROR = "A file error occured with %s!\n";
constexpr const char *MSG_TOO_LONG = "Error, file to long!\n";
constexpr int EXIT_OK = 0;
constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_FILE_ERROR = 2;

// Text is gathered in one string and printed at once. Each argument brings its own leading space,
// so "Calling " is followed by two spaces before argv[0].
void echo_command_line(int argc, char **argv) {
    std::string echo = "\nCalling ";
    for (int i = 0; i < argc; ++i)
        echo += std::string(" ") + argv[i];
    echo += "\n\n";
    std::fputs(echo.c_str(), stdout);
}

} // namespace

int main(int argc, char **argv) {
    // Long options are answered before the echo, so help and version output carry no "Calling"
    // line.
    if (const LongOption option = find_long_option(argc, argv); option != LongOption::none)
        return answer_long_option(option, {"back", MSG_HELP, nullptr}, stdout);
    echo_command_line(argc, argv);
    // A wrong argument count ends with the usage text and status 0, not with a failure status.
    if (argc != 3) {
        std::fputs(MSG_USAGE, stdout);
        return EXIT_OK;
    }
    const char *input_name = argv[1];
    const char *output_name = argv[2];
    // This comparison has to come before the output is opened, because "wb" would empty the input.
    if (std::strcmp(input_name, output_name) == 0) {
        std::fputs(MSG_SAME_FILE, stdout);
        return EXIT_REFUSED;
    }
    FileHandle input(std::fopen(input_name, "rb"));
    if (!input) {
        std::fputs(format_text(MSG_FILE_ERROR, input_name).c_str(), stdout);
        return EXIT_FILE_ERROR;
    }
    // Opening the input first means a missing input leaves an existing output untouched. From here
    // on the output is truncated, so an input refused below as too long or unreadable leaves an
    // empty file behind.
    FileHandle output(std::fopen(output_name, "wb"));
    if (!output) {
        std::fputs(format_text(MSG_FILE_ERROR, output_name).c_str(), stdout);
        return EXIT_FILE_ERROR;
    }
    std::vector<unsigned char> bytes;
    const BackRead read = back_read_input(input.get(), bytes);
    if (read == BackRead::too_long) {
        std::fputs(MSG_TOO_LONG, stdout);
        return EXIT_REFUSED;
    }
    // An input that opens but cannot be read (a directory) must not pass for an empty file.
    if (read == BackRead::failed) {
        std::fputs(format_text(MSG_FILE_ERROR, input_name).c_str(), stdout);
        return EXIT_FILE_ERROR;
    }
    // A full disk must not pass for success: report it like a file that cannot be opened.
    const std::string text = backward_listing(input_name, bytes);
    const bool written = std::fwrite(text.data(), 1, text.size(), output.get()) == text.size();
    // fclose stands first in the condition so that the stream is closed even after a short write.
    // Its result counts too: buffered bytes may reach the disk only now, and a failure would
    // otherwise go unseen.
    if (std::fclose(output.release()) != 0 || !written) {
        std::fputs(format_text(MSG_FILE_ERROR, output_name).c_str(), stdout);
        return EXIT_FILE_ERROR;
    }
    return EXIT_OK;
}
