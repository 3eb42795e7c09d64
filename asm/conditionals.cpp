#include "conditionals.h"

#include <cstring>
#include <string>

#include "char_class.h"
#include "errors.h"
#include "expr.h"
#include "lexer.h"
#include "output/listing.h"
#include "tables.h"

namespace {

// A definition that reproduces its own name without growing the line would be scanned
// forever; no sensible line needs more substitutions than this.
constexpr int MAX_SUBSTITUTIONS_PER_LINE = 1000;

std::string define_key(std::string_view name) {
    std::string key(name);
    if (as.opt_fold_case)
        for (char &c : key)
            c = fold(static_cast<unsigned char>(c));
    return key;
}

bool is_directive_name(const std::string &name, const char *directive) {
    return names_equal_folded(name, directive);
}

// The scan leaves the rest of a line alone after these: their operands name defines.
bool stops_substitution(const std::string &name) {
    return is_directive_name(name, ".define") || is_directive_name(name, ".undefine") ||
           is_directive_name(name, ".ifdef") || is_directive_name(name, ".ifndef");
}

bool trace_wanted() {
    return as.pass_index == 2 && as.opt_show_defines == 2 && as.listing_file &&
           as.list_mode != LIST_NONE && (as.nlist_depth == 0 || as.opt_ignore_nlist);
}

// Replaces line_buffer[start, end) by `text`; false when the line would pass 255 characters.
bool replace_in_line(std::size_t start, std::size_t end, const std::string &text) {
    std::size_t length = std::strlen(as.line_buffer.data());
    if (text.size() + length - (end - start) > LINE_BUFFER_SIZE - 1)
        return false;
    std::string rest(as.line_buffer.data() + end);
    std::memcpy(as.line_buffer.data() + start, text.data(), text.size());
    std::memcpy(as.line_buffer.data() + start + text.size(), rest.c_str(), rest.size() + 1);
    return true;
}

void open_level(bool truth) {
    if (as.cond_depth >= MAX_COND_DEPTH) {
        raise_error('i');
        return;
    }
    ++as.cond_depth;
    as.cond_result[static_cast<std::size_t>(as.cond_depth)] = truth ? 1 : 0;
    as.cond_skip_saved[static_cast<std::size_t>(as.cond_depth)] = as.skip_depth;
    if (!truth)
        ++as.skip_depth;
    as.list_value = truth ? 1 : 0;
}

void drop_rest_of_line() {
    while (get_char() != 0) {
    }
}

void test_directive(int which) {
    std::int32_t value = 0;
    if (as.skip_depth != 0)
        drop_rest_of_line();
    else
        value = eval_absolute();
    bool truth = false;
    switch (which) {
    case 0: case 10: truth = value != 0; break;
    case 9: truth = value == 0; break;
    case 5: truth = value > 0; break;
    case 6: truth = value < 0; break;
    case 7: truth = value >= 0; break;
    case 8: truth = value <= 0; break;
    default: break;
    }
    if (as.cond_depth >= MAX_COND_DEPTH)
        as.list_value = value;
    open_level(truth);
    as.list_mode = LIST_VALUE;
}

void ifdef_directive(bool inverted) {
    bool truth = false;
    if (as.skip_depth != 0) {
        drop_rest_of_line();
    } else {
        std::string name;
        read_name(name);
        if (find_define(name)) {
            truth = true;
        } else {
            Symbol *s = find_symbol(name);
            truth = s && s->type == SYM_DEFINED;
        }
        if (inverted)
            truth = !truth;
    }
    open_level(truth);
    as.list_mode = LIST_VALUE;
    as.list_value = truth ? 1 : 0;
}

void else_directive() {
    std::size_t level = static_cast<std::size_t>(as.cond_depth);
    if (as.cond_result[level]) {
        ++as.skip_depth;
        if (as.skip_depth > as.cond_skip_saved[level] + 1)
            raise_error('i');
    } else {
        --as.skip_depth;
        if (as.skip_depth < as.cond_skip_saved[level])
            raise_error('i');
    }
    as.list_mode = LIST_SOURCE;
}

void endif_directive() {
    as.list_mode = LIST_SOURCE;
    if (as.cond_depth == 0) {
        raise_error('i');
        return;
    }
    as.skip_depth = as.cond_skip_saved[static_cast<std::size_t>(as.cond_depth)];
    --as.cond_depth;
}

} // namespace

Define *find_define(std::string_view name) {
    return as.define_index.find(define_key(name));
}

void reset_defines() {
    for (Define *d = as.define_list; d; d = d->next)
        d->active = 0;
    as.active_defines = 0;
}

bool substitute_line() {
    if (as.skip_depth != 0 || as.active_defines == 0)
        return true;
    int substitutions = 0;
    as.line_pos = 0;
    std::string name;
    for (;;) {
        int c = next_item();
        if (c == 0)
            return true;
        if (class_of(c) & CC_DIGIT) {
            while (class_of(c = get_char()) & (CC_LETTER | CC_DIGIT)) {
            }
            unget_char(c);
            continue;
        }
        if (!(class_of(c) & CC_LETTER))
            continue;
        std::size_t start = as.line_pos - 1;
        read_name(name, c);
        if (stops_substitution(name))
            return true;
        Define *d = find_define(name);
        if (!d || !d->active)
            continue;
        if (trace_wanted())
            list_define_trace();
        if (++substitutions > MAX_SUBSTITUTIONS_PER_LINE)
            return false;
        if (!replace_in_line(start, as.line_pos, d->text))
            return false;
        as.line_pos = start;
    }
}

void conditional_directive(const Mnemonic &m) {
    switch (m.value) {
    case 1: else_directive(); break;
    case 2: endif_directive(); break;
    case 3: ifdef_directive(false); break;
    case 4: ifdef_directive(true); break;
    default: test_directive(static_cast<int>(m.value)); break;
    }
    drop_rest_of_line();
}

void define_directive(const Mnemonic &m) {
    std::string name;
    read_name(name);
    int c = skip_blanks();
    if (c != ',')
        unget_char(c);
    std::string text;
    if (more_operands()) {
        int delimiter = skip_blanks();
        for (;;) {
            c = get_char();
            if (c == 0)
                raise_q();
            if (c == delimiter)
                break;
            if (text.size() < 78)
                text.push_back(static_cast<char>(c));
        }
    }
    Define *d = find_define(name);
    if (m.value == 1) {
        if (d && d->active) {
            d->active = 0;
            --as.active_defines;
        }
        return;
    }
    if (d) {
        bool differs = as.opt_fold_case ? !names_equal_folded(d->text, text) : d->text != text;
        if (differs) {
            if (d->active)
                raise_error('m');
            d->text = text;
        }
    } else {
        d = &as.define_store.emplace_back();
        d->name = store_string(name);
        d->text = text;
        d->next = as.define_list;
        as.define_list = d;
        as.define_index.insert(store_string(define_key(name)), d);
    }
    if (!d->active) {
        d->active = 1;
        ++as.active_defines;
    }
}
