// File names of the assembler: how a name on the command line or in .include becomes the name
// of a file, and opening it.
#pragma once

#include <string>
#include <string_view>

#include "file_handle.h"

// The length of the directory part of `path` (up to the last ':', '/' or '\').
int dir_prefix_length(std::string_view path);
// Builds a file name (own extension kept, else the given one, else "asm"); a name of more than
// 75 characters is fatal. `dir_length` receives the length of its directory part.
std::string make_file_name(std::string_view name, std::string_view extension, int &dir_length);
// Builds the name and opens the file for reading or writing; a file that cannot be opened is
// fatal. The built name and its directory length are returned through `built` and `dir_length`.
FileHandle open_named_file(std::string_view name, std::string_view extension, bool write,
                           std::string &built, int &dir_length);
