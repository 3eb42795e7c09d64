/*
 * Builds a make rule from as.output_names and as.files_read and writes it to as.depfile_name.
 * make_rule passes each name through escape_for_make, and a name that fails there ends the run.
 * Both lists must be complete before write_depfile is called.
 */
#include "depfile.h"

#include <cstdio>

#include "asm_state.h"
#include "errors.h"
#include "file_handle.h"
#include "messages.h"

bool escape_for_make(const std::string &name, std::string &escaped) {
    escaped.clear();
    std::size_t backslashes = 0; // directly before the current character
    for (char c : name) {
        switch (c) {
        case '\n':
        case '\r': return false;
        case ' ':
        // The backslashes before the blank are already copied; as many again double them, and one
        // more escapes the blank. A name with one backslash before a blank thus gets three there.
        case '\t': escaped.append(backslashes + 1, '\\'); break;
        case '#': escaped.push_back('\\'); break;
        case '$': escaped.push_back('$'); break;
        default: break;
        }
        escaped.push_back(c);
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return true;
}

namespace {

std::string escaped_or_fatal(const std::string &name) {
    std::string escaped;
    if (!escape_for_make(name, escaped)) {
        std::fprintf(stderr, MSG_NOT_IN_MAKE_RULE, as.depfile_name.c_str(), name.c_str());
        fatal_exit(3);
    }
    return escaped;
}

// Targets on the first line, one prerequisite per line after the first.
std::string make_rule() {
    if (as.output_names.empty())
        return {};
    std::string rule;
    for (const std::string &output : as.output_names) {
        if (!rule.empty())
            rule += ' ';
        rule += escaped_or_fatal(output);
    }
    rule += ':';
    for (std::size_t i = 0; i < as.files_read.size(); ++i) {
        rule += i == 0 ? " " : " \\\n  ";
        rule += escaped_or_fatal(as.files_read[i]);
    }
    rule += '\n';
    return rule;
}

} // namespace

void write_depfile() {
    // Built before the file is opened, so a name that cannot be escaped leaves an existing depfile
    // untouched.
    const std::string rule = make_rule();
    FileHandle f(std::fopen(as.depfile_name.c_str(), "w"));
    if (!f) {
        std::fprintf(stderr, MSG_CANNOT, as.depfile_name.c_str(), MSG_CANNOT_CREATE);
        fatal_exit(3);
    }
    const bool written = std::fwrite(rule.data(), 1, rule.size(), f.get()) == rule.size();
    // Buffered data may fail to reach the disk only at fclose, so its result counts too. release()
    // keeps the handle from closing the file a second time.
    if (std::fclose(f.release()) != 0 || !written) {
        std::fprintf(stderr, MSG_CANNOT, as.depfile_name.c_str(), MSG_CANNOT_WRITE);
        fatal_exit(3);
    }
}
