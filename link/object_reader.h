// Reads the object files kavasm writes, in any of their three radixes, into ObjModule records.
// Everything the reader accepts is sound for the later stages: every index names an existing
// area, bank, symbol or G mode, and every relocation lies inside its T line.
#pragma once

#include "link_types.h"

#include <string>
#include <string_view>

// Reads `text`, the contents of the object file `file_name`. Returns "" when it is sound, else
// the message (without the "kavlink: error: " lead) naming the file and, where there is one,
// the line.
std::string read_object_text(const std::string &file_name, std::string_view text,
                             ObjModule &module);

// Opens and reads the file; a file that cannot be read gives its message the same way.
std::string read_object_file(const std::string &file_name, ObjModule &module);
