// weavix: splits a binary file into 2 or 4 interleaved pieces, one per byte-wide EPROM.
#include "bin_work.h"
#include "file_handle.h"
#include "long_options.h"
#include "text_format.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Reads the command line into a Settings, derives the piece names from the output name, creates
// the piece files and has interleave_pieces deal the input bytes out to them. split_file runs
// these steps in order and turns their results into the exit status. The input is opened before
// any piece is created, so a bad input name leaves existing output files untouched. When a piece
// cannot be created, those opened before it still go through the copying step, and the status
// reports the failure.
constexpr const char *MSG_HELP =
    "\nWEAVIX 1.46 - Split a binary file into 2 or 4 interleaved pieces.\n"
    "Syntax: WEAVIX <options> INFILE OUTFILE\n\n"
    "-help            Show this help.\n"
    "-2               create 2 output files (default)\n"
    "-4               create 4 output files, not 2)\n"
    "-q               Quiet mode\n";
// The program's own version, as the help text above names it.
constexpr const char *OWN_VERSION = "WEAVIX 1.46";
// --help, on standard output.
constexpr const char *MSG_LONG_HELP =
    "Usage: weavix [-2|-4] [-q] [-help] INFILE OUTFILE\n"
    "Splits INFILE into 2 or 4 interleaved pieces, one per byte-wide EPROM: piece i gets bytes\n"
    "i, i+n, i+2n ... Pieces are named after OUTFILE cut at the first dot of its file part\n"
    "(rom.bin gives rom0.bin, rom1.bin). Options stand before the file names.\n"
    "  -2         create 2 pieces (default)\n"
    "  -4         create 4 pieces\n"
    "  -q         quiet: no Basename, Extension and Create file lines\n"
    "  -h, -help  show the short help on standard error\n"
    "  --help     show this help\n"
    "  --version  show the version\n";
constexpr const char *MSG_NO_INPUT = "\n** No input filename specified\n";
constexpr const char *MSG_NO_OUTPUT = "\n** No output filename specified\n";
constexpr const char *MSG_INPUT_NOT_FOUND = "Input file %s not found\n";
constexpr const char *MSG_BASENAME = "Basename = '%s'\n";
constexpr const char *MSG_EXTENSION = "Extension = '%s'\n";
constexpr const char *MSG_MALLOC_FAILED = "Malloc failed\n";
constexpr const char *MSG_CREATE = "Create file '%s'\n";
constexpr const char *MSG_CANNOT_CREATE = "Can't open output file '%s'\n";
constexpr const char *MSG_CANNOT_WRITE = "Can't write output file '%s'\n";
constexpr const char *MSG_READ_ERROR = "Error reading input file %s\n";

// The status tells which side failed: 1 a file name is missing, 2 the input cannot be opened or
// read, 3 a piece cannot be created or written, or memory ran out while the names were prepared.
constexpr int EXIT_OK = 0;
constexpr int EXIT_USAGE = 1;
constexpr int EXIT_INPUT = 2;
constexpr int EXIT_OUTPUT = 3;

// Both names point into argv and are not owned. Null means the name was not given, which main must
// rule out before split_file uses them.
struct Settings {
    int num_files = 2;
    bool verbose = true;
    const char *infilename = nullptr;
    const char *outfilename = nullptr;
};

// Arguments are read left to right; whatever follows an input name is the output name, even an
// option. Returns false after the help text was asked for.
bool read_arguments(int argc, char **argv, Settings &settings) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "-q") == 0) {
            settings.verbose = false;
        } else if (std::strcmp(arg, "-2") == 0) {
            settings.num_files = 2;
        } else if (std::strcmp(arg, "-4") == 0) {
            settings.num_files = 4;
        } else if (std::strncmp(arg, "-h", 2) == 0) {
            // Matches on the first two characters, so -h and -help both end here, and the
            // arguments after it are not read.
            return false;
        } else {
            settings.infilename = arg;
            // Steps over the output name so that the loop does not read it as an option or as
            // another input. Options after the pair still count.
            ++i;
            settings.outfilename = i < argc ? argv[i] : nullptr;
        }
    }
    return true;
}

// has_extension is kept apart from the text because "rom." has an empty extension and its pieces
// keep the dot (rom0.), while "rom" has none and gives rom0.
struct PieceNames {
    std::string base;
    std::string extension;
    bool has_extension = false;

    std::string name(int piece) const {
        return base + std::to_string(piece) + (has_extension ? "." + extension : "");
    }
};

// The name is cut at the first dot of its file part: a dot in a directory ("./out/rom.bin",
// "../b/z.bin") stays in the base name, so the pieces go into that directory.
PieceNames split_output_name(const std::string &outfilename) {
    const std::size_t slash = outfilename.rfind('/');
    // For out.d/rom.tar.gz the slash is at 5, so the search starts at 6 and finds the dot at 9:
    // base out.d/rom, extension tar.gz, first piece out.d/rom0.tar.gz.
    const std::size_t dot = outfilename.find('.', slash == std::string::npos ? 0 : slash + 1);
    if (dot == std::string::npos)
        return {outfilename, {}, false};
    return {outfilename.substr(0, dot), outfilename.substr(dot + 1), true};
}

struct Piece {
    std::string name;
    FileHandle file;
};

// Creates the pieces in order, stopping at the first that cannot be created.
bool create_pieces(const Settings &settings, const PieceNames &names, std::vector<Piece> &pieces) {
    for (int i = 0; i < settings.num_files; ++i) {
        std::string name = names.name(i);
        if (settings.verbose)
            std::fputs(format_text(MSG_CREATE, name.c_str()).c_str(), stdout);
        FileHandle file(std::fopen(name.c_str(), "wb"));
        if (!file) {
            std::fputs(format_text(MSG_CANNOT_CREATE, name.c_str()).c_str(), stderr);
            // The pieces created so far stay in the vector, open, for the caller to deal with.
            return false;
        }
        pieces.push_back({std::move(name), std::move(file)});
    }
    return true;
}

// A close that fails (the last buffered write) is reported like a failed write.
bool distribute(std::FILE *input, int num_files, std::vector<Piece> &pieces,
                const Settings &settings) {
    // Borrowed streams in piece order; the handles keep them until the closing loop below.
    std::vector<std::FILE *> outputs;
    for (Piece &piece : pieces)
        outputs.push_back(piece.file.get());
    bool all_written = interleave_pieces(input, static_cast<std::size_t>(num_files), outputs);
    // Tested before the pieces are closed, so a read error is reported once, as an input fault.
    // split_file looks at the same flag to choose between status 2 and 3.
    if (std::ferror(input)) {
        std::fputs(format_text(MSG_READ_ERROR, settings.infilename).c_str(), stderr);
        return false;
    }
    for (Piece &piece : pieces) {
        // The close stands first in the condition so that it runs for every piece, even after an
        // earlier failure.
        if (std::fclose(piece.file.release()) != 0 || !all_written) {
            std::fputs(format_text(MSG_CANNOT_WRITE, piece.name.c_str()).c_str(), stderr);
            all_written = false;
        }
    }
    return all_written;
}

int split_file(const Settings &settings) {
    FileHandle input(std::fopen(settings.infilename, "rb"));
    if (!input) {
        std::fputs(format_text(MSG_INPUT_NOT_FOUND, settings.infilename).c_str(), stdout);
        return EXIT_INPUT;
    }
    PieceNames names;
    std::vector<Piece> pieces;
    try {
        names = split_output_name(settings.outfilename);
        // Room for all pieces is taken up front, so adding one later does not regrow the vector.
        pieces.reserve(static_cast<std::size_t>(settings.num_files));
    } catch (const std::bad_alloc &) {
        std::fputs(MSG_MALLOC_FAILED, stderr);
        return EXIT_OUTPUT;
    }
    if (names.has_extension && settings.verbose) {
        std::fputs(format_text(MSG_BASENAME, names.base.c_str()).c_str(), stderr);
        std::fputs(format_text(MSG_EXTENSION, names.extension.c_str()).c_str(), stderr);
    }
    // A failure does not end the run here: created holds it until the copying is done.
    const bool created = create_pieces(settings, names, pieces);
    if (!distribute(input.get(), settings.num_files, pieces, settings))
        return std::ferror(input.get()) ? EXIT_INPUT : EXIT_OUTPUT;
    return created ? EXIT_OK : EXIT_OUTPUT;
}

} // namespace

int main(int argc, char **argv) {
    if (const LongOption option = find_long_option(argc, argv); option != LongOption::none)
        return answer_long_option(option, {"weavix", MSG_LONG_HELP, OWN_VERSION}, stdout);
    Settings settings;
    if (!read_arguments(argc, argv, settings)) {
        std::fputs(MSG_HELP, stderr);
        return EXIT_OK;
    }
    // With no file names at all, the missing input is the one reported.
    if (!settings.infilename || !settings.outfilename) {
        std::fputs(MSG_HELP, stderr);
        std::fputs(settings.infilename ? MSG_NO_OUTPUT : MSG_NO_INPUT, stderr);
        return EXIT_USAGE;
    }
    return split_file(settings);
}
