// kavos9: translates S1 records into an OS-9 module, filling in the header parity and the CRC.
#include "file_handle.h"
#include "long_options.h"
#include "messages.h"
#include "os9_module.h"
#include "output_name.h"
#include "s19_loader.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FATAL = 3;

struct Options {
    FileHandle input;
    std::string input_name;
    std::string output_name; // empty: derived from the input name
};

// Option letters are taken in order; each o takes the next argument, which is not looked at again.
bool read_option_letters(int argc, char **argv, int &index, Options &options) {
    const std::string letters = argv[index];
    for (std::size_t j = 1; j < letters.size(); ++j) {
        const char letter = letters[j];
        if (letter == 'o' || letter == 'O') {
            if (index + 1 >= argc) {
                std::fputs(MSG_MISSING_OUTPUT, stderr);
                return false;
            }
            options.output_name = argv[++index];
        } else {
            std::fputs(format_text(MSG_UNKNOWN_OPTION, letter).c_str(), stderr);
        }
    }
    return true;
}

// The input is opened as soon as it is named, so the failures come in argument order.
bool read_input_name(const char *name, Options &options) {
    if (options.input) {
        std::fputs(MSG_TOO_MANY_FILES, stderr);
        return false;
    }
    options.input.reset(std::fopen(name, "r"));
    if (!options.input) {
        std::fputs(format_text(MSG_INPUT_NOT_OPENED, name).c_str(), stdout);
        return false;
    }
    options.input_name = name;
    return true;
}

bool read_arguments(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            if (!read_option_letters(argc, argv, i, options))
                return false;
        } else if (!read_input_name(argv[i], options)) {
            return false;
        }
    }
    return true;
}

// --help or --version wherever an option or the input may stand; the argument an o takes is the
// output name, whatever it reads like.
LongOption find_info_option(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const LongOption option = long_option(argv[i]);
        if (option != LongOption::none)
            return option;
        if (argv[i][0] == '-') {
            for (const char *letter = argv[i] + 1; *letter != '\0'; ++letter)
                if (*letter == 'o' || *letter == 'O')
                    ++i;
        }
    }
    return LongOption::none;
}

int write_module(const ModuleImage &image, const std::string &output_name) {
    FileHandle output(std::fopen(output_name.c_str(), "wb"));
    if (!output) {
        std::fputs(format_text(MSG_OUTPUT_NOT_OPENED, output_name.c_str()).c_str(), stdout);
        return EXIT_FATAL;
    }
    const std::size_t written =
        std::fwrite(image.module_image.data(), 1, image.module_size, output.get());
    const bool closed = std::fclose(output.release()) == 0;
    if (written != image.module_size || !closed) {
        std::fputs(MSG_OUTPUT_ERROR, stderr);
        return EXIT_FATAL;
    }
    return EXIT_OK;
}

int translate(const Options &options) {
    auto image = std::make_unique<ModuleImage>();
    std::string error = load_s19(options.input.get(), *image);
    if (error.empty())
        error = finish_module(*image);
    if (!error.empty()) {
        std::fputs(error.c_str(), stderr);
        return EXIT_FATAL;
    }
    const std::string output_name =
        options.output_name.empty() ? default_output_name(options.input_name) : options.output_name;
    return write_module(*image, output_name);
}

} // namespace

int main(int argc, char **argv) {
    if (const LongOption option = find_info_option(argc, argv); option != LongOption::none)
        return answer_long_option(option, {"kavos9", MSG_HELP, OWN_VERSION}, stdout);
    std::fputs("\n", stdout);
    Options options;
    if (!read_arguments(argc, argv, options))
        return EXIT_FATAL;
    if (!options.input) {
        std::fputs(format_text(MSG_BANNER, OS9_VERSION).c_str(), stderr);
        std::fputs(MSG_USAGE, stderr);
        return EXIT_OK;
    }
    return translate(options);
}
