#include "substitution.h"

#include <cstring>
#include <string>

#include "char_class.h"
#include "directive_table.h"
#include "errors.h"
#include "lexer.h"
#include "tables.h"

namespace {

// A definition that reproduces its own name without growing the line would be scanned
// forever; no sensible line needs more substitutions than this.
constexpr int MAX_SUBSTITUTIONS_PER_LINE = 1000;
// A .define text keeps at most this many characters.
constexpr std::size_t DEFINE_TEXT_MAX = 78;

std::string define_key(std::string_view name) {
    std::string key(name);
    if (as.opt_fold_case)
        for (char &c : key)
            c = fold(static_cast<unsigned char>(c));
    return key;
}

// The scan leaves the rest of a line alone after these: their operands name defines.
bool stops_substitution(std::string_view name) {
    return names_equal_folded(name, ".define") || names_equal_folded(name, ".undefine") ||
           names_equal_folded(name, ".ifdef") || names_equal_folded(name, ".ifndef");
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

// The text of .define: from the delimiter (the first non-blank character) to its next
// occurrence; error q when the line ends first.
std::string read_define_text() {
    if (!more_operands())
        return {};
    return read_delimited(skip_blanks(), DEFINE_TEXT_MAX);
}

} // namespace

Define *find_define(std::string_view name) { return as.define_index.find(define_key(name)); }

void reset_defines() {
    for (Define *d = as.define_list; d; d = d->next)
        d->active = 0;
    as.active_defines = 0;
}

bool substitute_names(SubstitutionTrace trace) {
    int substitutions = 0;
    as.line_pos = 0;
    NameText name;
    for (;;) {
        int c = next_item();
        if (c == 0)
            return true;
        // Numbers like 0x1F and temporary labels like 10$ are passed over whole.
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
        if (stops_substitution(name.view()))
            return true;
        Define *d = find_define(name.view());
        if (!d || !d->active)
            continue;
        if (trace)
            trace(as.line_buffer.data());
        if (++substitutions > MAX_SUBSTITUTIONS_PER_LINE)
            return false;
        if (!replace_in_line(start, as.line_pos, d->text))
            return false;
        // The inserted text is scanned again, so definitions nest.
        as.line_pos = start;
    }
}

void define_directive(const Mnemonic &m) {
    std::string name;
    read_name(name);
    int c = skip_blanks();
    if (c != ',')
        unget_char(c);
    std::string text = read_define_text();
    Define *d = find_define(name);
    if (m.value == DEFINE_REMOVE) {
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
                raise_error('m', {.about = ErrorAbout::define_changed, .name = name});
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
