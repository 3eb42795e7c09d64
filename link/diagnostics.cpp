/*
 * Formats each message and prints it on standard error at once; link_error and link_warning also
 * count it in the caller's Diagnostics, whereas fatal_error keeps no count.
 */
#include "diagnostics.h"

#include "messages.h"
#include "text_format.h"

#include <cstdio>

void link_error(Diagnostics &diag, const std::string &text) {
    ++diag.errors;
    std::fputs(format_text(MSG_ERROR, text.c_str()).c_str(), stderr);
}

void link_warning(Diagnostics &diag, const std::string &text) {
    ++diag.warnings;
    std::fputs(format_text(MSG_WARNING, text.c_str()).c_str(), stderr);
}

void fatal_error(const std::string &text) {
    std::fputs(format_text(MSG_ERROR, text.c_str()).c_str(), stderr);
}

std::string module_label(const LinkState &link, int module) {
    // A negative index or one past the module list counts as the command line.
    if (module < 0 || module >= static_cast<int>(link.modules.size()))
        return MSG_BY_COMMAND_LINE;
    return format_text(MSG_MODULE_LABEL,
                       link.modules[static_cast<std::size_t>(module)].name.c_str());
}
