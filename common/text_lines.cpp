#include "text_lines.h"

#include <algorithm>

namespace {

bool is_blank(int c) { return c == ' ' || c == '\t'; }

} // namespace

bool read_line(std::FILE *file, std::string &line, std::size_t keep_max, bool nul_ends_line) {
    line.clear();
    bool read_any = false;
    bool text_ended = false;   // a NUL ended the text
    bool dropped_text = false; // a character other than a blank was dropped past keep_max
    for (int c; (c = std::getc(file)) != EOF;) {
        read_any = true;
        if (c == '\n')
            break;
        if (c == '\r' || text_ended)
            continue;
        if (c == '\0' && nul_ends_line) {
            text_ended = true;
            continue;
        }
        if (line.size() < keep_max)
            line.push_back(static_cast<char>(c));
        else if (!is_blank(c))
            dropped_text = true;
    }
    // Blanks at the end of the kept text are trailing blanks of the line only when nothing but
    // blanks was dropped after them.
    if (!dropped_text)
        while (!line.empty() && is_blank(static_cast<unsigned char>(line.back())))
            line.pop_back();
    return read_any;
}

void remove_line_ends(std::string &line) {
    line.erase(
        std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }),
        line.end());
}

void clean_line(std::string &line) {
    remove_line_ends(line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
}
