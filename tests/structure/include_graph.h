// The include graph of a source tree, counted by unit: a .cpp file and its header are one unit
// (`lexer.cpp` and `lexer.h` are the unit `lexer`), so a .cpp that includes a header whose unit
// includes back forms a cycle even when no header includes another.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace include_graph {

// Unit name (path below the root without extension) -> the units it includes.
using Graph = std::map<std::string, std::set<std::string>>;

// Reads every .h and .cpp below `root`. An `#include "name"` is looked up beside the including
// file, then below the root; includes that resolve to no file of the tree are left out.
Graph read_graph(const std::filesystem::path &root);

// The groups of units that include each other, directly or through others, each sorted by name.
std::vector<std::vector<std::string>> cycles(const Graph &graph);

} // namespace include_graph
