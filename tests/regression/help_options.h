// The options a --help text lists: one per line that begins with two spaces and a '-' or '/',
// several when the line gives alternatives ("-h, --help"); a value after a space is not part of
// the name ("-o NAME").
#pragma once

#include <set>
#include <sstream>
#include <string>

inline std::set<std::string> help_options(const std::string &help) {
    std::set<std::string> names;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || (line[2] != '-' && line[2] != '/'))
            continue;
        const std::string column = line.substr(2, line.find("  ", 2) - 2);
        std::size_t start = 0;
        while (start < column.size()) {
            std::size_t end = column.find(", ", start);
            if (end == std::string::npos)
                end = column.size();
            const std::string alternative = column.substr(start, end - start);
            names.insert(alternative.substr(0, alternative.find(' ')));
            start = end + 2;
        }
    }
    return names;
}
