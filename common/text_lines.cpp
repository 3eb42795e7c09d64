#include "text_lines.h"

#include <algorithm>

bool read_line_piece(std::FILE *file, std::size_t max_chars, std::string &piece) {
    piece.clear();
    while (piece.size() < max_chars) {
        int c = std::getc(file);
        if (c == EOF)
            break;
        piece.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !piece.empty();
}

void remove_line_ends(std::string &line) {
    line.erase(std::remove_if(line.begin(), line.end(),
                              [](char c) { return c == '\r' || c == '\n'; }),
               line.end());
}

void clean_line(std::string &line) {
    remove_line_ends(line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
}
