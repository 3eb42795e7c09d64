/*
 * Turns a name as written into a file name and opens that file. The directory part is measured
 * first, so that dots in it are not taken for the start of an extension. An overlong name or a
 * failed open goes to fatal_exit with 3.
 */
#include "file_names.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "asm_state.h"
#include "errors.h"
#include "messages.h"
#include "output/output_file.h"

namespace {

constexpr std::size_t NAME_LENGTH_MAX = 75;

} // namespace

int dir_prefix_length(std::string_view path) {
    std::size_t start = 0;
    // The furthest separator of the three wins: "a:b/c" gives 4.
    for (char sep : {':', '/', '\\'}) {
        std::size_t p = path.find_last_of(sep);
        if (p != std::string_view::npos && p + 1 > start)
            start = p + 1;
    }
    return static_cast<int>(start);
}

std::string make_file_name(std::string_view name, std::string_view extension, int &dir_length) {
    if (name.size() > NAME_LENGTH_MAX) {
        std::fprintf(stderr, MSG_NAME_TOO_LONG, static_cast<int>(name.size()), name.data());
        fatal_exit(3);
    }
    std::string built(name);
    dir_length = dir_prefix_length(built);
    std::size_t dot = built.find('.', static_cast<std::size_t>(dir_length));
    std::string ext(extension);
    // A given extension replaces the name's own, which counts from the first dot: "src/a.b.c"
    // becomes "src/a.rel" with "rel", but stays whole with an empty extension.
    if (ext.empty())
        ext = dot != std::string::npos ? built.substr(dot + 1) : std::string(DEFAULT_EXTENSION);
    if (dot != std::string::npos)
        built.resize(dot);
    built.push_back('.');
    // The name buffer holds 79 characters.
    for (char c : ext) {
        // An extension that does not fit is cut short without an error.
        if (built.size() >= NAME_MAX_CHARS)
            break;
        built.push_back(c);
    }
    return built;
}

FileHandle open_named_file(std::string_view name, std::string_view extension, bool write,
                           std::string &built, int &dir_length) {
    built = make_file_name(name, extension, dir_length);
    // A directory opens for reading on some systems but holds no lines: it cannot be a source.
    std::error_code ec;
    // With `ec`, a failed directory check yields false instead of throwing, so a missing file
    // reaches fopen and is reported below.
    FileHandle f = write ? open_for_overwrite(built.c_str())
                   : std::filesystem::is_directory(built, ec)
                       ? nullptr
                       : FileHandle(std::fopen(built.c_str(), "r"));
    if (!f) {
        std::fprintf(stderr, MSG_CANNOT, built.c_str(),
                     write ? MSG_CANNOT_CREATE : MSG_CANNOT_OPEN);
        fatal_exit(3);
    }
    return f;
}
