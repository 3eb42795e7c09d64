#include "build_options.h"

#include <cstring>
#include <string>
#include <string_view>

#include "asm_state.h"
#include "char_class.h"
#include "diagnostics.h"
#include "errors.h"
#include "expr.h"
#include "lexer.h"
#include "tables.h"

namespace {

// The value after "--option=", or false when `arg` is not that option.
bool option_value(std::string_view arg, std::string_view option, std::string_view &value) {
    if (arg.size() <= option.size() || arg.substr(0, option.size()) != option ||
        arg[option.size()] != '=')
        return false;
    value = arg.substr(option.size() + 1);
    return true;
}

// A symbol name as a source line spells it: a letter, then letters and digits. The location
// counter "." alone is no symbol to define.
bool is_symbol_name(std::string_view name) {
    if (name.empty() || name == ".")
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const std::uint8_t cls = c < 0x80 ? class_of(c) : 0;
        if (!(cls & CC_LETTER) && (i == 0 || !(cls & CC_DIGIT)))
            return false;
    }
    return true;
}

bool add_define(std::string_view arg, std::string_view definition) {
    const std::size_t equals = definition.find('=');
    CommandLineDefine d;
    d.argument = arg;
    d.name = definition.substr(0, equals);
    d.value = equals == std::string_view::npos ? "1" : definition.substr(equals + 1);
    if (!is_symbol_name(d.name))
        return false;
    as.command_line_defines.push_back(std::move(d));
    return true;
}

// The value goes into the line buffer and is read as the right side of an assignment; a value
// longer than a source line is cut like one (error q).
void assign_command_line_define(const CommandLineDefine &d) {
    const std::size_t length = d.value.size() < LINE_READ_MAX ? d.value.size() : LINE_READ_MAX;
    std::memcpy(as.line_buffer.data(), d.value.data(), length);
    as.line_buffer[length] = '\0';
    as.line_pos = 0;
    as.line_rest = LINE_REST_NONE;
    try {
        Expr e;
        eval_expr(e, 0);
        require_absolute(e);
        if (more_operands() || d.value.size() > LINE_READ_MAX)
            raise_q();
        Symbol *s = lookup_or_create(d.name);
        s->type = SYM_DEFINED;
        s->flags |= SYM_ASSIGNED;
        s->area = nullptr;
        s->value = e.value;
    } catch (const StatementAbandoned &) {
        // the symbol stays as it was; the error is reported in the final pass
    }
}

} // namespace

bool apply_long_option(const char *arg) {
    std::string_view value;
    if (option_value(arg, "--include-dir", value)) {
        if (value.empty())
            return false;
        as.include_dirs.emplace_back(value);
        return true;
    }
    if (option_value(arg, "--define", value))
        return add_define(arg, value);
    if (option_value(arg, "--depfile", value)) {
        if (value.empty())
            return false;
        as.depfile_name = value;
        return true;
    }
    if (std::string_view(arg) == "--diagnostics=gnu") {
        as.diagnostics_gnu = true;
        return true;
    }
    return false;
}

void apply_command_line_defines() {
    for (const CommandLineDefine &d : as.command_line_defines) {
        clear_line_errors();
        assign_command_line_define(d);
        if (as.pass_index == 2)
            report_define_errors(d.argument);
    }
    clear_line_errors();
}
