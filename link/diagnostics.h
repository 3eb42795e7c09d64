// Link errors and warnings: printed on standard error as they are found and counted, so that
// one run lists every problem.
#pragma once

#include "link_types.h"

#include <string>

void link_error(Diagnostics &diag, const std::string &text);
void link_warning(Diagnostics &diag, const std::string &text);
// A fatal message (unreadable or malformed input, an output that cannot be written).
void fatal_error(const std::string &text);

// "module NAME", the way messages name a module; "-g" for a symbol defined on the command line.
std::string module_label(const LinkState &link, int module);
