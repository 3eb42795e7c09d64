#include "line_memo.h"

#include <cstring>
#include <limits>

#include "asm_state.h"

namespace {

constexpr std::uint32_t NO_LINE = std::numeric_limits<std::uint32_t>::max();

LineMemo &memo() { return as.line_memo; }

std::uint8_t entry_at(std::uint32_t line) {
    const LineMemo &m = memo();
    if (line >= m.lines)
        return 0;
    const std::uint8_t pair = m.chunks[line / MEMO_CHUNK_LINES][line % MEMO_CHUNK_LINES / 2];
    const unsigned code = (line & 1) ? pair >> 4 : pair & 0x0F;
    return code == 0 ? 0 : m.palette[code - 1];
}

// The code of `entry` in the palette, which takes it in while it has room; 0 when it has none.
std::uint8_t code_of(std::uint8_t entry) {
    LineMemo &m = memo();
    if (entry == 0)
        return 0;
    for (std::size_t i = 0; i < m.palette_size; ++i)
        if (m.palette[i] == entry)
            return static_cast<std::uint8_t>(i + 1);
    if (m.palette_size == MEMO_PALETTE)
        return 0;
    m.palette[m.palette_size++] = entry;
    return static_cast<std::uint8_t>(m.palette_size);
}

// Appends the line's entry; false when it had to be dropped (the palette was full).
bool append_entry(std::uint8_t entry) {
    LineMemo &m = memo();
    // Chunks are not cleared: each half byte is written before it is read.
    if (m.lines % MEMO_CHUNK_LINES == 0)
        m.chunks.emplace_back(new std::uint8_t[MEMO_CHUNK_LINES / 2]);
    const std::uint8_t code = code_of(entry);
    std::uint8_t &pair = m.chunks[m.lines / MEMO_CHUNK_LINES][m.lines % MEMO_CHUNK_LINES / 2];
    pair = (m.lines & 1) ? static_cast<std::uint8_t>((pair & 0x0F) | (code << 4)) : code;
    ++m.lines;
    return code != 0 || entry == 0;
}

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

namespace {

// The entry pass 0 learnt for the current line: 0 unless the line was a data list or an
// instruction, alone on its line after its labels, sized by its text, without other faults.
std::uint8_t learnt_entry() {
    const LineProbe &p = memo().probe;
    if (p.kind == MEMO_NONE || p.statements != 1 || p.faults != 0 || !p.size_from_text)
        return 0;
    if (p.delta <= 0 || p.delta > MEMO_DELTA_MAX)
        return 0;
    if (as.skip_depth != 0 || as.recording.active || !line_text_is_file_text() ||
        !line_errors_allow_learning())
        return 0;
    std::uint8_t entry = static_cast<std::uint8_t>(p.delta);
    if (p.kind == MEMO_MACHINE)
        entry |= MEMO_ENTRY_MACHINE;
    if (p.labels == 0)
        entry |= MEMO_ENTRY_NO_LABEL;
    return entry;
}

// Pass 0: the line `line` with entry `entry` joins the open segment, or opens a new one when it
// is to be skipped and the open segment cannot vouch for it.
void place_in_segment(std::uint32_t line, std::uint8_t entry) {
    LineMemo &m = memo();
    if (!m.line_follows)
        m.segment_open = false;
    if (m.segment_open)
        m.segments.back().end_line = line + 1;
    if (entry == 0)
        return;
    const auto area = static_cast<std::uint16_t>(as.current_area->number);
    if (m.segment_open && m.segments.back().area == area)
        return;
    m.segments.push_back({.first_line = line,
                          .end_line = line + 1,
                          .offset = m.line_start,
                          .position = m.line_position,
                          .area = area,
                          .file = m.line_file});
    m.segment_open = true;
}

// Whether the current line lies at `position`: a file line's place is its bytes alone.
bool same_position(std::uint32_t position) {
    const LineMemo &m = memo();
    return m.line_file != MEMO_EXPANSION_FILE || m.line_position == position;
}

// Pass 1: the segment the line `line` opens, when it opens one.
void enter_segment(std::uint32_t line) {
    LineMemo &m = memo();
    m.cursor = line == m.segments[0].first_line ? 0 : m.cursor + 1;
    const MemoSegment &s = m.segments[m.cursor];
    m.verified = m.line_file == s.file && m.line_start == s.offset && same_position(s.position);
    m.segment_end = s.end_line;
    m.segment_area = s.area;
    m.next_first = m.cursor + 1 < m.segments.size() ? m.segments[m.cursor + 1].first_line : NO_LINE;
}

} // namespace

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
    m.previous_file = 0;
    m.previous_end = 0;
    m.previous_end_position = 0;
    m.segment_open = false;
    m.cursor = 0;
    m.verified = false;
    m.segment_end = 0;
    m.skip = 0;
    m.next_first = m.segments.empty() ? NO_LINE : m.segments[0].first_line;
    if (as.pass_index != 1) {
        // Pass 0 learns afresh; pass 2 needs nothing of it.
        m.chunks.clear();
        m.chunks.shrink_to_fit();
        m.segments.clear();
        m.segments.shrink_to_fit();
        m.lines = 0;
        m.palette_size = 0;
        if (as.pass_index == 0) {
            m.lines_skipped = 0;
            m.definitions.clear();
        }
        m.next_first = NO_LINE;
    }
}

void memo_begin_line() {
    LineMemo &m = memo();
    if (as.pass_index == 0) {
        m.probe = LineProbe{};
        return;
    }
    // Pass 1 follows the segments along: a segment's first line must lie where pass 0 read it,
    // each further line must be the next line of the same file again.
    const std::uint32_t line = as.lines_read - 1;
    if (line == m.next_first)
        enter_segment(line);
    else
        m.verified = m.verified && m.line_follows && line < m.segment_end;
    m.skip = 0;
    if (m.verified && m.segment_area == as.current_area->number)
        m.skip = entry_at(line);
}

void memo_check_text() {
    if (as.skip_depth != 0 || !line_text_is_file_text())
        memo().skip = 0;
}

void memo_end_line(bool assembled) {
    LineMemo &m = memo();
    if (!m.enabled || as.lines_read - 1 != m.lines) // every line gets its entry, in order
        return;
    // A line of an expansion, or of a file not known again, is never skipped.
    std::uint8_t entry = assembled && m.line_file != 0 ? learnt_entry() : 0;
    if (!append_entry(entry))
        entry = 0;
    place_in_segment(m.lines - 1, entry);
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
