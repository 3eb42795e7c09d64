#include "line_memo.h"

#include <cstring>

#include "asm_state.h"

namespace {

LineMemo &memo() { return as.line_memo; }

} // namespace

bool line_text_unchanged_by_defines() {
    return !as.line_expanded && std::strcmp(as.line_buffer.data(), as.raw_line.data()) == 0;
}

// Errors on a line that pass 0 may still learn from: only those a forward reference raises (an
// undefined symbol, a value without the base it needs), which change neither the path the
// statement takes nor its size, and the phase error every new label gets in pass 0 (labels are
// defined anew in pass 1 anyway). Up to two distinct letters are held; a third one could hide
// behind two, unless the count says every error raised was one of the two held.
bool line_errors_are_forward_references(int raised) {
    if (as.line_error_count == 0 || (as.line_error_count == 2 && raised != 2))
        return false;
    for (int i = 0; i < as.line_error_count; ++i) {
        const char letter = as.line_errors[static_cast<std::size_t>(i)];
        if (letter != 'u' && letter != 'r' && letter != 'p')
            return false;
    }
    return true;
}

std::uint8_t memo_file_number(const std::string &name) {
    std::vector<std::string> &names = memo().file_names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<std::uint8_t>(i + 1);
    if (names.size() >= MEMO_FILES_MAX)
        return 0;
    names.push_back(name);
    return static_cast<std::uint8_t>(names.size());
}

void memo_start_pass() {
    LineMemo &m = memo();
    m.skip = 0;
    if (as.pass_index == 0) {
        m.lines_skipped = 0;
        m.definitions.clear();
    }
}

void memo_check_text() {
    if (as.skip_depth != 0 || !line_text_is_file_text())
        memo().skip = 0;
}

// A site: the offset in its low 48 bits, the file number above, and for a macro call the
// definition number in the top byte (0 for a block).
std::uint64_t memo_line_site() {
    const LineMemo &m = memo();
    if (m.line_file == 0 || m.line_file == MEMO_EXPANSION_FILE || m.line_start >> 48 != 0 ||
        !line_text_is_file_text())
        return 0;
    return std::uint64_t{m.line_file} << 48 | m.line_start;
}

std::uint8_t memo_definition_number() {
    LineMemo &m = memo();
    if (memo_line_site() == 0)
        return 0;
    const MemoPlace place{m.line_start, m.line_file};
    for (std::size_t i = 0; i < m.definitions.size(); ++i)
        if (m.definitions[i] == place)
            return static_cast<std::uint8_t>(i + 1);
    if (m.definitions.size() >= MEMO_DEFINITIONS_MAX)
        return 0;
    m.definitions.push_back(place);
    return static_cast<std::uint8_t>(m.definitions.size());
}

std::uint64_t memo_call_site(const Macro &macro) {
    if (macro.memo_definition == 0)
        return 0;
    const std::uint64_t site = memo_line_site();
    return site == 0 ? 0 : std::uint64_t{macro.memo_definition} << 56 | site;
}
