// The module's file name when the command line gives none.
#pragma once

#include <string>

// The input name with its extension (if any) replaced by ".os9", in the input's directory:
// "prog.s19" gives "prog.os9", "dir.v2/prog" gives "dir.v2/prog.os9". An input already named
// ".os9" gets a second ".os9" rather than being overwritten.
std::string default_output_name(const std::string &input_name);
