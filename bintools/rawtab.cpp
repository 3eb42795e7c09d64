// rawtab: appends a binary file to an assembler source as a label and "fcb" lines.
#include "bin_work.h"
#include "file_handle.h"
#include "long_options.h"
#include "text_format.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr const char *MSG_BANNER = "rawtab - a utility for convert bin files to asm code.\n"
                                   "Valid Syntax is: rawtab <binfilename> <asmfilename> "
                                   "<labelname>\n"
                                   "\n";
constexpr const char *MSG_HELP =
    "Usage: rawtab binfilename asmfilename labelname\n"
    "Appends binfilename to the assembler source asmfilename as a line labelname: and fcb\n"
    "lines of up to ten hexadecimal bytes; run it again to collect more tables in one file.\n"
    "  binfilename  the binary file (not empty)\n"
    "  asmfilename  the source file appended to (created when missing)\n"
    "  labelname    the label of the table\n"
    "  --help       show this help\n"
    "  --version    show the version\n";
constexpr const char *MSG_MISSING_PARAMETERS = "Missing parameters.\n";
constexpr const char *MSG_INPUT_FILE = "input file: %s\n";
constexpr const char *MSG_CANNOT_OPEN = "Unable to open file %s\n";
// Lengths are printed as long long so that no file length can overflow the number.
constexpr const char *MSG_INPUT_LENGTH = "input file length: %lld bytes\n";
constexpr const char *MSG_OUTPUT_FILE = "output file: %s\n";
constexpr const char *MSG_LABEL = "soundfx label: %s\n";
constexpr const char *MSG_NO_MEMORY = "Error allocating buffer memory %lld bytes\n";
constexpr const char *MSG_BYTES_READ = "bytes read: %lld\n";
constexpr const char *MSG_WRITING = "Writing file %s\n";
constexpr const char *MSG_CANNOT_OPEN_OUTPUT = "Unable to open output file %s\n";
constexpr const char *MSG_LINES_WRITTEN = "lines written: %d\n";
constexpr const char *MSG_READ_ERROR = "error reading file into buffer\n";

constexpr long long MAX_INPUT_LENGTH = 1LL << 40;
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = -1;

void say(const std::string &text) { std::fputs(text.c_str(), stdout); }

// The length is measured by seeking to the end; -1 when the file cannot be opened or measured.
long long measure_input(const char *name) {
    FileHandle input(std::fopen(name, "rb"));
    if (!input || std::fseek(input.get(), 0, SEEK_END) != 0)
        return -1;
    return std::ftell(input.get());
}

bool read_input(const char *name, unsigned char *buffer, long long length) {
    FileHandle input(std::fopen(name, "rb"));
    if (!input) {
        say(format_text(MSG_CANNOT_OPEN, name));
        return false;
    }
    return std::fread(buffer, 1, static_cast<std::size_t>(length), input.get()) ==
           static_cast<std::size_t>(length);
}

// Appends the table; returns false when the file cannot be opened or written.
bool append_table(const char *name, const std::string &table) {
    FileHandle output(std::fopen(name, "a"));
    if (!output) {
        say(format_text(MSG_CANNOT_OPEN_OUTPUT, name));
        return false;
    }
    const bool written = std::fwrite(table.data(), 1, table.size(), output.get()) == table.size();
    return std::fclose(output.release()) == 0 && written;
}

int rawtab(const char *input_name, const char *output_name, const char *label) {
    say(format_text(MSG_INPUT_FILE, input_name));
    const long long length = measure_input(input_name);
    if (length < 0) {
        say(format_text(MSG_CANNOT_OPEN, input_name));
        return EXIT_FAILED;
    }
    if (length == 0)
        return EXIT_FAILED;
    say(format_text(MSG_INPUT_LENGTH, length));
    say(format_text(MSG_OUTPUT_FILE, output_name));
    say(format_text(MSG_LABEL, label));

    // Not zero-filled: a bogus length must fail here or in the read, not by touching every page.
    // A directory measures as an absurd length; no real input comes near the cap.
    std::unique_ptr<unsigned char[]> buffer;
    if (length < MAX_INPUT_LENGTH)
        buffer.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(length) + 1]);
    if (!buffer) {
        say(format_text(MSG_NO_MEMORY, length));
        return EXIT_FAILED;
    }
    if (!read_input(input_name, buffer.get(), length)) {
        say(MSG_READ_ERROR);
        return EXIT_FAILED;
    }
    say(format_text(MSG_BYTES_READ, length));

    say(format_text(MSG_WRITING, output_name));
    int lines = 0;
    const std::string table =
        fcb_table(label, buffer.get(), static_cast<std::size_t>(length), lines);
    const bool appended = append_table(output_name, table);
    say(format_text(MSG_LINES_WRITTEN, appended ? lines : 0));
    return appended ? EXIT_OK : EXIT_FAILED;
}

} // namespace

int main(int argc, char **argv) {
    if (const LongOption option = find_long_option(argc, argv); option != LongOption::none)
        return answer_long_option(option, {"rawtab", MSG_HELP, nullptr}, stdout);
    say(MSG_BANNER);
    if (argc != 4) {
        say(MSG_MISSING_PARAMETERS);
        return EXIT_FAILED;
    }
    return rawtab(argv[1], argv[2], argv[3]);
}
