// kavlink's work from the object files to the written outputs, stage by stage.
#pragma once

#include "command_line.h"

enum : int {
    LINK_OK = 0,
    LINK_USAGE = 1,
    LINK_ERRORS = 2,  // the messages list every error; no image is left, the map still written
    LINK_FATAL = 3,   // unreadable or malformed object, output not written; nothing half-written
};

// Links the files `options` names and returns the exit status.
int run_link(const LinkOptions &options);
