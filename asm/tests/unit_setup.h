// Puts the assembler state into a known shape for tests that call its functions directly.
#pragma once

#include <cstring>
#include <string>

#include "asm_state.h"
#include "errors.h"
#include "expr.h"
#include "tables.h"

inline void init_once() {
    static bool done = false;
    if (!done) {
        select_value_width(2);
        init_tables();
        done = true;
    }
    as.pass_index = 2;
    as.default_radix = 10;
    as.temp_scope = as.dot;
    as.current_area = as.code_area;
    location() = 0;
}

// Loads a line into the line buffer (at most 255 characters) and clears its errors.
inline void load_line(const std::string &text) {
    std::size_t n = text.size() < LINE_BUFFER_SIZE - 1 ? text.size() : LINE_BUFFER_SIZE - 1;
    std::memcpy(as.line_buffer.data(), text.data(), n);
    as.line_buffer[n] = '\0';
    as.line_pos = 0;
    clear_line_errors();
}

inline std::string line_letters() {
    return std::string(as.line_errors.data(), static_cast<std::size_t>(as.line_error_count));
}
