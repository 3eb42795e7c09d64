// kavlink's work from the object files to the written outputs, stage by stage.
#pragma once

#include "command_line.h"
#include "link_types.h"
#include "output_files.h"

#include <vector>

enum : int {
    LINK_OK = 0,
    LINK_USAGE = 1,
    LINK_ERRORS = 2, // the messages list every error; no image is left, the map still written
    LINK_FATAL = 3,  // unreadable or malformed object, output not written; nothing half-written
};

// Links the files `options` names and returns the exit status.
int run_link(const LinkOptions &options);

// The stages after reading, for callers that hold the modules already (the fuzzer): layout,
// symbols, relocation and the bank checks. Problems are counted in link.diag.
void link_modules(LinkState &link, const LinkOptions &options);
// The start address for the end records (-e), then the image files with their contents: only
// files that receive a byte.
std::uint32_t start_address(LinkState &link, const LinkOptions &options);
std::vector<OutputFile> build_images(LinkState &link, const LinkOptions &options,
                                     std::uint32_t start);
