// Area and bank names compare without regard to letter case, as in kavasm; symbol names compare
// exactly.
#pragma once

#include <string>
#include <string_view>

bool same_name_any_case(std::string_view a, std::string_view b);
// The key under which areas and banks are looked up: the name with its letters folded.
std::string folded_name(std::string_view name);
