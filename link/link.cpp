/*
 * Takes a link from object files to written outputs in one fixed order: the modules are read, then
 * layout, symbols, loading and bank checks run over one shared LinkState. The start address and
 * the images are built in memory next, and output files are written last. Link errors do not stop
 * the stages; they add up in link.diag.errors, and run_link tests the sum before it lets an image
 * out. A reading or writing failure ends the run with this link's image names removed.
 */
#include "link.h"

#include "diagnostics.h"
#include "image_writers.h"
#include "layout.h"
#include "map_file.h"
#include "messages.h"
#include "object_reader.h"
#include "output_files.h"
#include "relocate.h"
#include "symbols.h"
#include "text_format.h"

#include <algorithm>

namespace {

struct Format {
    bool LinkOptions::*chosen;
    const char *extension;
};
constexpr Format FORMATS[] = {
    {&LinkOptions::srec, ".s19"}, {&LinkOptions::ihex, ".hex"}, {&LinkOptions::raw, ".bin"}};

std::string file_name_of(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every image name this link could write: each chosen format for the main file and for every
// bank's suffix.
std::vector<std::string> image_names(const LinkState &link, const LinkOptions &options) {
    // The empty suffix goes in first, so the main file's names are listed even when reading failed
    // and link.banks is still empty. Banks without FSFX share it.
    std::vector<std::string> suffixes{""};
    for (const LinkBank &bank : link.banks)
        if (std::find(suffixes.begin(), suffixes.end(), bank.suffix) == suffixes.end())
            suffixes.push_back(bank.suffix);
    std::vector<std::string> names;
    // With base prog, suffixes "" and _b1, and srec and raw chosen, this gives prog.s19, prog.bin,
    // prog_b1.s19 and prog_b1.bin.
    for (const std::string &suffix : suffixes)
        for (const Format &format : FORMATS)
            if (options.*format.chosen)
                names.push_back(options.output_base + suffix + format.extension);
    return names;
}

bool read_modules(LinkState &link, const LinkOptions &options) {
    for (const std::string &file : options.files) {
        ObjModule module;
        const std::string problem = read_object_file(file, module);
        if (!problem.empty()) {
            fatal_error(problem);
            return false;
        }
        link.modules.push_back(std::move(module));
    }
    return true;
}

} // namespace

// An undefined start symbol is reported as a link error and yields 0: the caller goes on, and the
// counted error keeps the images from being written.
std::uint32_t start_address(LinkState &link, const LinkOptions &options) {
    if (options.start_symbol.empty())
        return options.start_address;
    const auto value = global_value(link, options.start_symbol);
    if (!value)
        link_error(link.diag, format_text(MSG_UNDEFINED_START, options.start_symbol.c_str()));
    return value.value_or(0);
}

// Banks of one S-record or Intel HEX file that load the same address are link errors found here.
std::vector<OutputFile> build_images(LinkState &link, const LinkOptions &options,
                                     std::uint32_t start) {
    std::vector<OutputFile> files;
    for (const FileBanks &group : group_banks_by_file(link)) {
        bool receives = false;
        for (int b : group.banks)
            receives = receives || link.images[static_cast<std::size_t>(b)].loaded;
        if (!receives)
            continue;
        const std::string base = options.output_base + group.suffix;
        if (options.srec || options.ihex) {
            // Flattened once for both formats, so an overlap is found once, under the .s19 name
            // when both are chosen.
            const FlatImage flat =
                flatten_banks(link, group, base + (options.srec ? ".s19" : ".hex"));
            if (options.srec)
                files.push_back({base + ".s19", srec_text(flat, file_name_of(base), start)});
            if (options.ihex)
                files.push_back({base + ".hex", ihex_text(flat, start)});
        }
        if (options.raw)
            files.push_back({base + ".bin", raw_image(link, group, options.fill)});
    }
    return files;
}

// Each stage needs the ones before: parts have places before symbols get values, values are final
// before bytes are relocated, and the bounds check reads what absolute areas loaded.
void link_modules(LinkState &link, const LinkOptions &options) {
    merge_banks_and_areas(link);
    place_areas(link, options.placements);
    resolve_symbols(link, options.definitions);
    load_modules(link);
    check_area_bounds(link);
}

int run_link(const LinkOptions &options) {
    LinkState link;
    if (!read_modules(link, options)) {
        remove_files(image_names(link, options));
        return LINK_FATAL;
    }
    link_modules(link, options);
    // This and build_images must come before the error test below, since both can still add
    // errors.
    const std::uint32_t start = start_address(link, options);
    std::vector<OutputFile> files = build_images(link, options, start);
    // Taken only now, because the bank suffixes are known after the merge.
    const std::vector<std::string> stale = image_names(link, options);
    if (link.diag.errors > 0) {
        files.clear();
        remove_files(stale);
    }
    if (options.map)
        files.push_back({options.output_base + ".map", map_text(link, options.output_base)});
    const std::string problem = write_output_files(files);
    if (!problem.empty()) {
        fatal_error(problem);
        remove_files(stale);
        return LINK_FATAL;
    }
    if (link.diag.errors > 0)
        return LINK_ERRORS;
    // A format file that no byte went to this time must not be taken for this link's output.
    std::vector<std::string> unwritten;
    for (const std::string &name : stale)
        if (std::none_of(files.begin(), files.end(),
                         [&](const OutputFile &f) { return f.name == name; }))
            unwritten.push_back(name);
    remove_files(unwritten);
    return LINK_OK;
}
