// back: lists a binary file backwards, last byte first, as assembler "DB" lines.
#include "text_format.h"
#include "text_lines.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char *MSG_USAGE = "Usage: back <infile> <outfile>\n";
constexpr const char *MSG_SAME_FILE = "<infile> == <outfile>, NOT ALLOWED\n";
constexpr const char *MSG_FILE_ERROR = "A file error occured with %s!\n";
constexpr const char *MSG_TOO_LONG = "Error, file to long!\n";
constexpr const char *OUT_FIRST_LINE = "; Backward data for binary file\"%s\"";
constexpr const char *OUT_LINE_START = "\n\tDB ";
constexpr const char *OUT_SEPARATOR = ", ";
constexpr const char *OUT_COUNT_COMMENT = "\t; %i ";

// The input buffer held 100,000 bytes; a file reaching 99,999 is refused.
constexpr std::size_t BACK_TOO_LONG = 99'999;
constexpr std::size_t VALUES_PER_LINE = 11;

constexpr int EXIT_OK = 0;
constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_FILE_ERROR = 2;

void echo_command_line(int argc, char **argv) {
    std::string echo = "\nCalling ";
    for (int i = 0; i < argc; ++i)
        echo += std::string(" ") + argv[i];
    echo += "\n\n";
    std::fputs(echo.c_str(), stdout);
}

enum class ReadResult { complete, too_long, failed };

// Reads the whole input, stopping as soon as it reaches the refused length.
ReadResult read_input(std::FILE *input, std::vector<unsigned char> &bytes) {
    bytes.resize(BACK_TOO_LONG);
    std::size_t length = 0;
    while (length < BACK_TOO_LONG) {
        const std::size_t got = std::fread(bytes.data() + length, 1, BACK_TOO_LONG - length, input);
        if (got == 0)
            break;
        length += got;
    }
    bytes.resize(length);
    if (length >= BACK_TOO_LONG)
        return ReadResult::too_long;
    return std::ferror(input) ? ReadResult::failed : ReadResult::complete;
}

std::string backward_listing(const std::string &input_name, const std::vector<unsigned char> &bytes) {
    std::string text = format_text(OUT_FIRST_LINE, input_name.c_str());
    std::size_t written = 0;
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        text += written % VALUES_PER_LINE == 0 ? OUT_LINE_START : OUT_SEPARATOR;
        text += std::to_string(*it);
        ++written;
        if (written % VALUES_PER_LINE == 0)
            text += format_text(OUT_COUNT_COMMENT, static_cast<int>(written));
    }
    return text;
}

} // namespace

int main(int argc, char **argv) {
    echo_command_line(argc, argv);
    if (argc != 3) {
        std::fputs(MSG_USAGE, stdout);
        return EXIT_OK;
    }
    const char *input_name = argv[1];
    const char *output_name = argv[2];
    if (std::strcmp(input_name, output_name) == 0) {
        std::fputs(MSG_SAME_FILE, stdout);
        return EXIT_REFUSED;
    }
    FileHandle input(std::fopen(input_name, "rb"));
    if (!input) {
        std::fputs(format_text(MSG_FILE_ERROR, input_name).c_str(), stdout);
        return EXIT_FILE_ERROR;
    }
    FileHandle output(std::fopen(output_name, "wb"));
    if (!output) {
        std::fputs(format_text(MSG_FILE_ERROR, output_name).c_str(), stdout);
        return EXIT_FILE_ERROR;
    }
    std::vector<unsigned char> bytes;
    const ReadResult read = read_input(input.get(), bytes);
    if (read == ReadResult::too_long) {
        std::fputs(MSG_TOO_LONG, stdout);
        return EXIT_REFUSED;
    }
    // An input that opens but cannot be read (a directory) must not pass for an empty file.
    if (read == ReadResult::failed) {
        std::fputs(format_text(MSG_FILE_ERROR, input_name).c_str(), stdout);
        return EXIT_FILE_ERROR;
    }
    // A full disk must not pass for success: report it like a file that cannot be opened.
    const std::string text = backward_listing(input_name, bytes);
    const bool written = std::fwrite(text.data(), 1, text.size(), output.get()) == text.size();
    if (std::fclose(output.release()) != 0 || !written) {
        std::fputs(format_text(MSG_FILE_ERROR, output_name).c_str(), stdout);
        return EXIT_FILE_ERROR;
    }
    return EXIT_OK;
}
