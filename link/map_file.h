// The map file: modules, banks, areas with each module's part, and every global symbol sorted
// by name and again by address.
#pragma once

#include "link_types.h"

#include <string>

// `output_base` names the link in the title and the banks' files.
std::string map_text(const LinkState &link, const std::string &output_base);
