// printf-style formatting into a string of any length, for the programs' fixed message texts.
#pragma once

#include <cstdio>
#include <string>

template <typename... Args> std::string format_text(const char *format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}
