// kavscn: checks an assembler listing against the expected code kept in the comments of its
// lines (as kavcnv writes them) and reports every line whose code differs.
#include "file_handle.h"
#include "listing_columns.h"
#include "listing_scan.h"
#include "long_options.h"

#include <cstdio>
#include <string>

namespace {

// The banner of the usage text, and the program's own version in --version.
constexpr const char *OWN_VERSION = "Kavrix Assembler Listing Scanner V05.00";

// The empty last entry prints as a blank line that closes the usage text.
constexpr const char *USAGE_LINES[] = {
    "Usage: [-dqx234i] file",
    "  d    decimal listing",
    "  q    octal   listing",
    "  x    hex     listing (default)",
    "  2    16-Bit  address (default)",
    "  3    24-Bit  address",
    "  4    32-Bit  address",
    "  i    ignore relocation flags",
    "",
};

constexpr const char *HELP =
    "Usage: kavscn [-dqx234i] file.lst\n"
    "Compares the code of every listed code line with the expected code in its comment (as\n"
    "kavcnv writes it), shows each line that differs and counts them.\n"
    "Option letters may be grouped, in either case, before or after the file name.\n"
    "  -d         decimal listing\n"
    "  -q         octal listing\n"
    "  -x         hexadecimal listing (default)\n"
    "  -2         16-bit addresses (default)\n"
    "  -3         24-bit addresses\n"
    "  -4         32-bit addresses\n"
    "  -i         ignore relocation-marker differences\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

constexpr ProgramInfo PROGRAM_INFO = {"kavscn", HELP, OWN_VERSION};

// Goes to stderr, whereas the ?KAVSCN-E messages and the report go to stdout.
void write_usage() {
    std::fprintf(stderr, "\n%s", OWN_VERSION);
    std::fputs("\nThis program comes with ABSOLUTELY NO WARRANTY.\n\n", stderr);
    for (const char *line : USAGE_LINES)
        std::fprintf(stderr, "%s\n", line);
}

// The values here are the defaults the usage text promises. Later letters override earlier ones:
// -dx ends with radix 16.
struct ScanSettings {
    int radix = 16;
    // Address size in bytes: 2 for 16 bits, 3 for 24, 4 for 32.
    int width = 2;
    bool ignore_markers = false;
};

// Applies one option letter; false for a letter the program does not know.
bool apply_option(char letter, ScanSettings &s) {
    switch (letter) {
    case 'd':
    case 'D': s.radix = 10; return true;
    case 'q':
    case 'Q': s.radix = 8; return true;
    case 'x':
    case 'X': s.radix = 16; return true;
    case '2':
    case '3':
    // The digit is itself the byte count: '3' - '0' gives 3, for 24-bit addresses.
    case '4': s.width = letter - '0'; return true;
    case 'i':
    case 'I': s.ignore_markers = true; return true;
    default: return false;
    }
}

} // namespace

int main(int argc, char **argv) {
    // Answered before the blank line below is written, so the help and version texts do not start
    // with it.
    if (const LongOption option = find_long_option(argc, argv); option != LongOption::none)
        return answer_long_option(option, PROGRAM_INFO, stdout);
    std::fputc('\n', stdout);
    ScanSettings settings;
    const char *file_name = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Anything starting with a dash is read as option letters, so such a file name cannot be
        // given directly. A lone dash has no letters and is skipped.
        if (!arg.empty() && arg[0] == '-') {
            for (std::size_t k = 1; k < arg.size(); ++k) {
                // One unknown letter ends the run before any file is opened. A second dash counts
                // as one too, so a misspelt long option ends up here.
                if (!apply_option(arg[k], settings)) {
                    write_usage();
                    return 3;
                }
            }
            continue;
        }
        if (file_name) {
            std::fputs("?KAVSCN-E-Too many input files\n\n", stdout);
            return 3;
        }
        file_name = argv[i];
    }
    // Status 1 is used only for a missing file name; wrong options, a second name and a file that
    // cannot be opened give 3.
    if (!file_name) {
        write_usage();
        return 1;
    }
    FileHandle input(std::fopen(file_name, "r"));
    if (!input) {
        std::printf("?KAVSCN-E-File %s not found\n\n", file_name);
        return 3;
    }

    ScanCounts counts =
        scan_listing(input.get(), stdout, listing_layout(settings.radix, settings.width),
                     settings.ignore_markers);
    // A file without a single comparable line would otherwise show zero errors and pass; counting
    // one error here makes the exit status 2.
    if (counts.compared_lines == 0) {
        std::fputs("?KAVSCN-E-Invalid File Format\n\n", stdout);
        ++counts.code_errors;
    } else {
        std::printf("%ld code error(s) found in file %s\n\n", counts.code_errors, file_name);
    }
    return counts.code_errors != 0 ? 2 : 0;
}
