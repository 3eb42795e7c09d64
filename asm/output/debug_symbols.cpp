// Debugger line symbols (-j NoICE, -y SDCC): for every instruction line of a command-line
// source file, a global symbol named after the file and the line whose value is the
// instruction's address; and a ";!FILE name" line in the object file whenever the line
// symbols start coming from another source file. All of it happens in pass 1.
#include "output/debug_symbols.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "asm_state.h"
#include "tables.h"

namespace {

constexpr std::size_t BASE_NAME_MAX = 79;

// The file part of a name without its last extension: after the last '\', then the last '/',
// then the last ':', cut at the last '.'.
std::string base_name_of(std::string_view full) {
    for (char separator : {'\\', '/', ':'}) {
        std::size_t at = full.rfind(separator);
        if (at != std::string_view::npos)
            full.remove_prefix(at + 1);
    }
    std::size_t dot = full.rfind('.');
    if (dot != std::string_view::npos)
        full = full.substr(0, dot);
    return std::string(full.substr(0, BASE_NAME_MAX));
}

} // namespace

// The cache lives for the whole run, so the object file gets one ";!FILE" line per change of
// source file among the instruction lines of pass 1.
const std::string &source_base_name() {
    if (as.current_source == as.debug_cached_source)
        return as.debug_base_name;
    if (as.current_source < 0 || as.current_source >= MAX_SOURCE_FILES)
        return as.debug_base_name;
    as.debug_cached_source = as.current_source;
    const std::string &full = as.source_files[static_cast<std::size_t>(as.current_source)].name;
    if (as.object_file) {
        write_output(as.object_file, ";!FILE ");
        write_output(as.object_file, full.c_str());
        write_output(as.object_file, "\n", 1);
    }
    as.debug_base_name = base_name_of(full);
    return as.debug_base_name;
}

void add_line_symbol(const char *format) {
    if (as.current_source < 0 || as.current_source >= MAX_SOURCE_FILES)
        return;
    const unsigned line = as.source_files[static_cast<std::size_t>(as.current_source)].line_number;
    // base name (at most 79) and the format's own characters and a 5-digit number fit easily
    char name[128];
    std::snprintf(name, sizeof name, format, source_base_name().c_str(), line);
    Symbol *symbol = lookup_or_create(name);
    symbol->type = SYM_DEFINED;
    symbol->area = as.current_area;
    symbol->value = as.list_value;
    symbol->flags |= SYM_GLOBAL;
}
