// Base name of the current source file for debugger line symbols (see debug_symbols.cpp).
#pragma once

#include <string>

// The base name of the current command-line source file; the first call for a new file
// writes its ";!FILE" line to the object file when one is open.
const std::string &source_base_name();
