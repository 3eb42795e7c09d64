#include "line_forms.h"

#include <limits>

#include "directive_table.h"
#include "line_memo.h"
#include "m6809/instruction_table.h"

namespace {

constexpr std::uint32_t NO_LINE = std::numeric_limits<std::uint32_t>::max();

LineForms &forms() { return as.forms; }
FormRecorder &recorder() { return as.forms.recorder; }

// A statement or label after a statement: the line holds more than a form says.
bool statement_written() {
    if (!recorder().statement)
        return false;
    form_spoil();
    return true;
}

// The kinds whose operands a form holds: data lists and every instruction the encoder reads
// itself, not .setdp (which reads its operands as a directive does).
bool kind_has_operand_form(std::uint8_t kind) {
    return kind == DIR_DATA || (kind >= OP_BRANCH && kind <= OP_INHERENT) || kind == OP_COMPAT;
}

// --- the store ------------------------------------------------------------------------------

std::uint8_t *store_at(std::size_t offset) {
    return forms().chunks[offset / FORM_CHUNK_BYTES].get() + offset % FORM_CHUNK_BYTES;
}

std::size_t offset_of(const std::uint8_t *at) {
    const LineForms &f = forms();
    return (f.chunks.size() - 1) * FORM_CHUNK_BYTES +
           static_cast<std::size_t>(at - f.chunks.back().get());
}

// Room at the end of the store for an entry with a form of up to `length` bytes. An entry never
// spans two chunks: when it would, the mark that the run goes on in the next chunk takes its
// place. A byte is always left for that mark.
void make_room(std::size_t length) {
    LineForms &f = forms();
    const std::size_t left = f.chunks.size() * FORM_CHUNK_BYTES - f.used;
    if (left >= length + 2)
        return;
    if (left > 0) {
        *store_at(f.used) = FORM_CHUNK_NEXT;
        f.used += left;
    }
    f.chunks.emplace_back(new std::uint8_t[FORM_CHUNK_BYTES]);
}

// The entry at the cursor, past a chunk's end mark.
const std::uint8_t *entry_at_cursor() {
    LineForms &f = forms();
    const std::uint8_t *at = store_at(f.cursor);
    if (*at == FORM_CHUNK_NEXT) {
        f.cursor += FORM_CHUNK_BYTES - f.cursor % FORM_CHUNK_BYTES;
        at = store_at(f.cursor);
    }
    return at;
}

// The bytes of the entry at `at`.
std::size_t entry_length(const std::uint8_t *at) {
    if (*at != FORM_LONG_LENGTH)
        return 1 + std::size_t{*at};
    return 3 + form_read16(at + 1);
}

// --- following the runs (passes 1 and 2) ----------------------------------------------------

bool same_place(const FormRun &run) {
    const LineMemo &m = as.line_memo;
    return m.line_file == run.file && m.line_start == run.offset &&
           (m.line_file != MEMO_EXPANSION_FILE || m.line_position == run.position);
}

void enter_run(std::uint32_t line) {
    LineForms &f = forms();
    f.run = line == f.runs[0].first_line ? 0 : f.run + 1;
    const FormRun &run = f.runs[f.run];
    f.verified = same_place(run);
    f.run_end = run.end_line;
    f.cursor = run.data;
    f.next_first = f.run + 1 < f.runs.size() ? f.runs[f.run + 1].first_line : NO_LINE;
}

} // namespace

// --- recording (pass 0) ---------------------------------------------------------------------

void form_spoil() {
    FormRecorder &r = recorder();
    r.on = false;
    r.terms = false;
    r.spoiled = true;
}

void form_note_label(const Symbol *s, bool global) {
    if (!statement_written())
        form_put_sized(global ? FORM_GLOBAL_LABEL16 : FORM_LABEL16, s->ordinal);
}

void form_note_temp_label(std::int32_t number) {
    if (!statement_written())
        form_put_sized(FORM_TEMP_LABEL16, static_cast<std::uint32_t>(number));
}

void form_begin_statement(const Mnemonic &m, std::size_t rest) {
    if (statement_written())
        return;
    FormRecorder &r = recorder();
    std::uint8_t *p = form_room();
    if (!p)
        return;
    r.statement = true;
    const std::uint16_t index = m.index;
    std::memcpy(p + 1, &index, sizeof index);
    if (kind_has_operand_form(m.kind)) {
        p[0] = m.kind == DIR_DATA ? FORM_DATA : FORM_MACHINE;
        r.out = p + 3;
        r.terms = true;
        return;
    }
    // The statement reads its operands itself, and so does the rest of the line. Definitions
    // and blocks are left to be read as they come: their lines are the expansions' business.
    if (rest > 0xFF || m.kind == DIR_MACRO) {
        form_spoil();
        return;
    }
    p[0] = FORM_STATEMENT;
    p[3] = static_cast<std::uint8_t>(rest);
    r.out = p + 4;
    r.on = false;
}

void form_note_operand(std::uint8_t mode, std::uint16_t postbyte) {
    if (std::uint8_t *p = form_room()) {
        p[0] = FORM_OPERAND;
        p[1] = mode;
        std::memcpy(p + 2, &postbyte, sizeof postbyte);
        recorder().out = p + 4;
    }
}

void form_note_span(std::size_t start, std::size_t end) {
    if (end > 0xFF) {
        form_spoil();
        return;
    }
    if (std::uint8_t *p = form_room()) {
        p[0] = FORM_SPAN;
        p[1] = static_cast<std::uint8_t>(start);
        p[2] = static_cast<std::uint8_t>(end);
        recorder().out = p + 3;
    }
}

void form_note_byte(int byte) {
    if (std::uint8_t *p = form_room()) {
        p[0] = FORM_BYTE;
        p[1] = static_cast<std::uint8_t>(byte);
        recorder().out = p + 2;
    }
}

// --- passes ---------------------------------------------------------------------------------

void forms_start_pass() {
    LineForms &f = forms();
    FormRecorder &r = f.recorder;
    r.on = false;
    r.terms = false;
    r.entry = nullptr;
    f.form = nullptr;
    f.verified = false;
    f.run_open = false;
    f.run_end = 0;
    f.cursor = 0;
    if (as.pass_index == 0) {
        forms_release();
        f.lines_replayed = 0;
    }
    f.next_first = f.runs.empty() ? NO_LINE : f.runs[0].first_line;
}

void forms_begin_line() {
    LineForms &f = forms();
    if (as.pass_index == 0) {
        FormRecorder &r = f.recorder;
        r.on = f.enabled && as.line_memo.line_file != 0 && as.line_rest == LINE_REST_NONE;
        r.terms = false;
        r.entry = nullptr;
        if (!r.on)
            return;
        r.spoiled = false;
        r.statement = false;
        r.radix = 0;
        make_room(FORM_BYTES_MAX + 2);
        // The entry: its length (one byte, or three for a long form), the radix, then the
        // operations.
        r.entry = store_at(f.used);
        r.out = r.entry + 2;
        r.limit = r.entry + 1 + FORM_BYTES_MAX - 6;
        return;
    }
    f.form = nullptr;
    const std::uint32_t line = as.lines_read - 1;
    if (line == f.next_first) {
        enter_run(line);
        if (!f.verified)
            return;
    } else if (f.verified && as.line_memo.line_follows && line < f.run_end) {
        f.cursor += entry_length(entry_at_cursor()); // past the line before
    } else {
        f.verified = false;
        return;
    }
    const std::uint8_t *entry = entry_at_cursor();
    if (*entry == FORM_LONG_LENGTH)
        f.form = entry + 3;
    else if (*entry != 0)
        f.form = entry + 1;
}

void forms_end_line(bool assembled) {
    LineForms &f = forms();
    if (!f.enabled)
        return;
    FormRecorder &r = f.recorder;
    r.on = false;
    r.terms = false;
    const std::uint32_t line = as.lines_read - 1;
    // A form stands for the line only if every way the line took was written down, the line was
    // assembled from the text of its place, and nothing but forward references went wrong.
    const bool kept = r.entry && r.out > r.entry + 2 && !r.spoiled && assembled &&
                      as.skip_depth == 0 && !as.recording.active && line_text_is_file_text() &&
                      line_errors_allow_learning();
    const bool joins = f.run_open && as.line_memo.line_follows && f.runs.back().end_line == line;
    if (kept) {
        *r.out = FORM_END;
        r.entry[1] = r.radix;
        std::size_t length = static_cast<std::size_t>(r.out + 1 - (r.entry + 1));
        if (length < FORM_LONG_LENGTH) {
            r.entry[0] = static_cast<std::uint8_t>(length);
            length += 1;
        } else {
            // A long form (the room for a line's form leaves two bytes for this) moves up by
            // the two bytes of its length.
            std::memmove(r.entry + 3, r.entry + 1, length);
            r.entry[0] = FORM_LONG_LENGTH;
            const auto long_length = static_cast<std::uint16_t>(length);
            std::memcpy(r.entry + 1, &long_length, sizeof long_length);
            length += 3;
        }
        if (!joins) {
            const LineMemo &m = as.line_memo;
            f.runs.push_back({.first_line = line,
                              .end_line = line,
                              .offset = m.line_start,
                              .position = m.line_position,
                              .file = m.line_file,
                              .data = offset_of(r.entry)});
            f.run_open = true;
        }
        f.used += length;
    } else if (joins) {
        make_room(0);
        *store_at(f.used) = 0;
        f.used += 1;
    } else {
        f.run_open = false;
        return;
    }
    f.runs.back().end_line = line + 1;
}

bool line_form_holds(FormReader &reader) {
    const LineForms &f = forms();
    if (as.skip_depth != 0 || !line_text_is_file_text())
        return false;
    const std::uint8_t radix = f.form[0];
    if (radix != 0 && radix != as.default_radix)
        return false;
    reader.at = f.form + 1;
    return true;
}

void forms_release() {
    LineForms &f = forms();
    f.chunks.clear();
    f.chunks.shrink_to_fit();
    f.runs.clear();
    f.runs.shrink_to_fit();
    f.used = 0;
    f.form = nullptr;
    f.recorder.entry = nullptr;
    f.next_first = NO_LINE;
}
