#include "line_forms.h"

#include <algorithm>

#include "directive_table.h"
#include "line_memo.h"
#include "m6809/instruction_table.h"

namespace {

LineForms &forms() { return as.forms; }
FormRecorder &recorder() { return as.forms.recorder; }

// A statement or label after a statement: the line holds more than a form says.
bool statement_written() {
    if (!recorder().statement)
        return false;
    form_spoil();
    return true;
}

// The kinds whose operands a form holds: data lists, text directives and every instruction the
// encoder reads itself, not .setdp (which reads its operands as a directive does).
bool kind_has_operand_form(std::uint8_t kind) {
    return kind == DIR_DATA || kind == DIR_ASCII || (kind >= OP_BRANCH && kind <= OP_INHERENT) ||
           kind == OP_COMPAT;
}

// --- the store ------------------------------------------------------------------------------

// The mark that a run goes on in the next chunk is followed by where that chunk is.
constexpr std::size_t CHUNK_MARK_BYTES = 1 + sizeof(std::uint8_t *);

// A new chunk to write in, the last one marked as going on there.
[[gnu::noinline]] void take_next_chunk() {
    LineForms &f = forms();
    std::uint8_t *chunk = f.chunks.emplace_back(new std::uint8_t[FORM_CHUNK_BYTES]).get();
    if (f.write_at) {
        *f.write_at = FORM_CHUNK_NEXT;
        std::memcpy(f.write_at + 1, &chunk, sizeof chunk);
    }
    f.write_at = chunk;
    f.write_end = chunk + FORM_CHUNK_BYTES;
}

// Room in the last chunk for an entry of `length` bytes, with room left after it for the mark
// that the run goes on in the next chunk: an entry never spans two chunks.
void make_room(std::size_t length) {
    const LineForms &f = forms();
    if (!f.write_at ||
        static_cast<std::size_t>(f.write_end - f.write_at) < length + CHUNK_MARK_BYTES)
        take_next_chunk();
}

// The entry at `at`, past a chunk's end mark.
const std::uint8_t *resolved(const std::uint8_t *at) {
    if (*at == FORM_CHUNK_NEXT)
        std::memcpy(&at, at + 1, sizeof at);
    return at;
}

// The bytes of the entry at `at`.
std::size_t entry_length(const std::uint8_t *at) {
    if (*at != FORM_LONG_LENGTH)
        return 1 + std::size_t{*at};
    return 3 + form_read16(at + 1);
}

// What the entry at `at` holds (null when nothing is known of its line): the line memo entry,
// the radix, the line's bytes, then the form.
const std::uint8_t *payload_of(const std::uint8_t *at) {
    if (*at == FORM_LONG_LENGTH)
        return at + 3;
    return *at != 0 ? at + 1 : nullptr;
}

// The bytes of the file the current line takes: a file line of at most 255 bytes, else 0. A
// line of an expansion takes none, and gets 1: it may be taken without its text all the same.
std::size_t line_bytes() {
    const LineMemo &m = as.line_memo;
    if (m.line_file == MEMO_EXPANSION_FILE)
        return 1;
    const std::uint64_t bytes = m.line_end - m.line_start;
    return bytes <= 0xFF ? static_cast<std::size_t>(bytes) : 0;
}

// --- following the runs (passes 1 and 2) ----------------------------------------------------

// The next line to come is the first of the next run, if any.
void expect_next_run() {
    LineForms &f = forms();
    if (f.next_run >= f.runs.size()) {
        f.next_entry = nullptr;
        f.next_place.line = FORM_NO_LINE;
        return;
    }
    const FormRun &run = f.runs[f.next_run++];
    f.next_entry = resolved(run.data);
    f.next_place = {run.first_line, run.offset, run.position, run.file};
    f.next_area = run.area;
    f.run_end = run.end_line;
}

} // namespace

// --- recording (pass 0) ---------------------------------------------------------------------

namespace {

WatchedOperations watched;

} // namespace

void form_watch_begin() {
    watched.overflow = false;
    watched.count = 0;
}

const WatchedOperations &form_watched_operations() { return watched; }

std::uint8_t *form_room_past_limit() {
    FormRecorder &r = recorder();
    if (as.forms.watching && r.out <= r.room_limit) {
        if (watched.count < watched.at.size())
            watched.at[watched.count++] = {static_cast<std::uint16_t>(r.out - r.entry),
                                           static_cast<std::uint16_t>(as.line_pos)};
        else
            watched.overflow = true;
        return r.out;
    }
    form_spoil();
    return nullptr;
}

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
        p[0] = m.kind == DIR_DATA ? FORM_DATA : m.kind == DIR_ASCII ? FORM_TEXT : FORM_MACHINE;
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
    r.reads_on = true;
}

void form_put_bytes(const std::uint8_t *bytes, std::size_t count) {
    FormRecorder &r = recorder();
    while (count > 0) {
        // A run written last takes more bytes where it has room.
        std::size_t take = 0;
        if (r.bytes_run && r.bytes_run + 1 + *r.bytes_run == r.out && *r.bytes_run < 0xFF)
            take = std::min<std::size_t>(count, 0xFF - *r.bytes_run);
        if (take == 0) {
            std::uint8_t *p = form_room();
            if (!p)
                return;
            p[0] = FORM_BYTES;
            p[1] = 0;
            r.bytes_run = p + 1;
            r.out = p + 2;
            take = std::min<std::size_t>(count, 0xFF);
        }
        if (r.out + take > r.room_limit + 6) {
            form_spoil();
            return;
        }
        std::memcpy(r.out, bytes, take);
        r.out += take;
        *r.bytes_run = static_cast<std::uint8_t>(*r.bytes_run + take);
        bytes += take;
        count -= take;
    }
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

void form_note_call(const Macro &m, const std::vector<ArgSpan> &args) {
    if (statement_written())
        return;
    FormRecorder &r = recorder();
    std::size_t first = 0;
    std::size_t end = 0;
    if (!args.empty()) {
        first = args.front().start;
        end = args.back().start + args.back().length;
    }
    const std::size_t bytes = 4 + (end - first) + 2 * args.size();
    // Numbers read before the call (none are: labels only) would make its radix count.
    if (m.memo_definition == 0 || r.radix != 0 || args.size() > 0xFF || end - first > 0xFF ||
        r.out + bytes > r.room_limit + 6) {
        form_spoil();
        return;
    }
    std::uint8_t *p = r.out;
    *p++ = FORM_CALL;
    *p++ = m.memo_definition;
    *p++ = static_cast<std::uint8_t>(args.size());
    *p++ = static_cast<std::uint8_t>(end - first);
    std::memcpy(p, as.line_buffer.data() + first, end - first);
    p += end - first;
    for (const ArgSpan &a : args) {
        *p++ = static_cast<std::uint8_t>(a.start - first);
        *p++ = static_cast<std::uint8_t>(a.length);
    }
    r.out = p;
    r.statement = true;
    r.call = true;
    r.on = false;
}

bool known_call(const std::uint8_t *op) {
    while (is_form_label(*op))
        op += (*op - FORM_LABEL16) % 2 == 0 ? 3 : 5;
    // A call's form names a definition, so the table is there.
    return *op == FORM_CALL && as.macro_of_definition[op[1]] != nullptr;
}

// --- passes ---------------------------------------------------------------------------------

void forms_start_pass() {
    LineForms &f = forms();
    FormRecorder &r = f.recorder;
    r.on = false;
    r.terms = false;
    r.entry = nullptr;
    f.form = nullptr;
    f.open_run = nullptr;
    f.deferred = DeferredExpansion{};
    if (as.pass_index == 0) {
        forms_release();
        f.lines_replayed = 0;
        f.expansions_unopened = 0;
    }
    const bool memo = as.line_memo.enabled && as.pass_index == 1;
    f.take_forms = f.enabled;
    f.take_memo = memo;
    f.forms_alone =
        f.enabled && (as.pass_index == 1 || (as.pass_index == 2 && !as.diagnostics_gnu));
    f.memo_alone = memo;
    f.list_stepped = as.pass_index == 2 && as.listing_file;
    f.next_run = 0;
    expect_next_run();
}

void forms_begin_recording() {
    LineForms &f = forms();
    const LineMemo &m = as.line_memo;
    memo_begin_line();
    FormRecorder &r = f.recorder;
    r.on = f.enabled && m.line_file != 0 && as.line_rest == LINE_REST_NONE;
    r.terms = false;
    r.entry = nullptr;
    if (!r.on)
        return;
    r.spoiled = false;
    r.statement = false;
    r.reads_on = false;
    r.call = false;
    r.radix = 0;
    r.bytes_run = nullptr;
    // The entry: its length (one byte, or three for a long form), the line memo entry, the
    // radix, the bytes of the line, then the operations.
    make_room(FORM_BYTES_MAX + 2);
    r.entry = f.write_at;
    r.out = r.entry + 4;
    r.room_limit = r.entry + 1 + FORM_BYTES_MAX - 6;
    r.limit = f.watching ? r.entry : r.room_limit;
}

void forms_find_line() {
    LineForms &f = forms();
    LineMemo &m = as.line_memo;
    const std::uint32_t line = as.lines_read - 1;
    if (line != f.next_place.line) {
        f.form = nullptr;
        m.skip = 0;
        return;
    }
    const FormPlace &place = f.next_place;
    if (m.line_file != place.file || m.line_start != place.offset ||
        (m.line_file == MEMO_EXPANSION_FILE && m.line_position != place.position)) {
        expect_next_run(); // not the line pass 0 had here: the rest of the run is lost
        f.form = nullptr;
        m.skip = 0;
        return;
    }
    forms_take_line();
}

void forms_take_line() {
    LineForms &f = forms();
    LineMemo &m = as.line_memo;
    const std::uint8_t *entry = f.next_entry;
    const std::uint8_t *after = entry + entry_length(entry);
    f.form = nullptr;
    m.skip = 0;
    if (const std::uint8_t *payload = payload_of(entry)) {
        if (f.take_forms && payload[3] != FORM_END)
            f.form = payload + 1;
        if (f.take_memo && f.next_area == as.current_area->number)
            m.skip = payload[0];
    }
    forms_expect_after(after);
}

void forms_expect_after(const std::uint8_t *after) {
    LineForms &f = forms();
    const LineMemo &m = as.line_memo;
    const std::uint32_t line = as.lines_read - 1;
    if (line + 1 >= f.run_end) {
        expect_next_run();
        return;
    }
    f.next_entry = resolved(after);
    f.next_place.line = line + 1;
    f.next_place.offset = m.line_end;
    f.next_place.position = m.line_end_position;
}

const std::uint8_t *forms_known_expansion(std::uint64_t site, std::size_t count) {
    LineForms &f = forms();
    const FormPlace &place = f.next_place;
    if (count == 0 || place.line != as.lines_read || place.file != MEMO_EXPANSION_FILE ||
        place.offset != site || place.position != 0 || f.run_end - place.line != count)
        return nullptr;
    // The run is the whole expansion: what the scan of its entries found in an earlier pass
    // still holds (the radix aside).
    FormRun &run = f.runs[f.next_run - 1];
    if (run.forms_stand != 0 && f.forms_alone) {
        const std::uint8_t radix = static_cast<std::uint8_t>(run.forms_stand - 1);
        if (radix == 0 || radix == as.default_radix)
            return f.next_entry;
    }
    const std::uint8_t *entry = f.next_entry;
    std::uint8_t radix = 0;
    bool stand = f.forms_alone;
    for (std::size_t k = 0; k < count; ++k) {
        if ((entry[2] & FORM_CALLS) || !forms_entry_steppable(entry))
            return nullptr;
        const std::uint8_t own = entry[2] & static_cast<std::uint8_t>(~FORM_ALONE);
        stand = stand && (entry[2] & FORM_ALONE) && entry[4] != FORM_END &&
                (own == 0 || radix == 0 || own == radix);
        if (own != 0)
            radix = own;
        entry = forms_entry_after(entry);
    }
    if (stand)
        run.forms_stand = static_cast<std::uint8_t>(radix + 1);
    return f.next_entry;
}

void forms_expansion_done() {
    forms().form = nullptr;
    as.line_memo.skip = 0;
    expect_next_run();
}

namespace {

// The entry at the end of the store, with its line memo entry and the form the recorder wrote
// (none when `end` is the form's start), ended and given its length; returns its bytes.
std::size_t finish_entry(std::uint8_t *entry, std::uint8_t *end, std::uint8_t memo_entry) {
    *end = FORM_END;
    entry[1] = memo_entry;
    entry[3] = static_cast<std::uint8_t>(line_bytes());
    const auto length = static_cast<std::size_t>(end - entry);
    if (length < FORM_LONG_LENGTH) [[likely]] {
        entry[0] = static_cast<std::uint8_t>(length);
        return length + 1;
    }
    // A long form (the room for a line's form leaves two bytes for this) moves up by the two
    // bytes of its length.
    std::memmove(entry + 3, entry + 1, length);
    entry[0] = FORM_LONG_LENGTH;
    const auto long_length = static_cast<std::uint16_t>(length);
    std::memcpy(entry + 1, &long_length, sizeof long_length);
    return length + 3;
}

// A run begins with the current line, whose entry is at `data`.
[[gnu::noinline]] void open_run_here(const std::uint8_t *data, std::uint16_t area) {
    LineForms &f = forms();
    const LineMemo &m = as.line_memo;
    const std::uint32_t line = as.lines_read - 1;
    f.open_run = &f.runs.emplace_back(FormRun{.first_line = line,
                                              .end_line = line,
                                              .offset = m.line_start,
                                              .position = m.line_position,
                                              .file = m.line_file,
                                              .area = area,
                                              .data = data});
}

} // namespace

void forms_end_line(bool assembled) {
    LineForms &f = forms();
    const LineMemo &m = as.line_memo;
    FormRecorder &r = f.recorder;
    r.on = false;
    r.terms = false;
    if (!f.enabled && !m.enabled)
        return;
    // A form stands for the line only if every way the line took was written down. A line of
    // an expansion, or of a file not known again, is never known (line_learnable).
    const bool learnable = line_learnable(assembled);
    const std::uint8_t memo_entry = learnable && m.enabled ? memo_learnt_entry() : 0;
    const bool kept = learnable && r.entry && r.out > r.entry + 4 && !r.spoiled;
    const std::uint32_t line = as.lines_read - 1;
    const auto area = static_cast<std::uint16_t>(as.current_area->number);
    // A line joins the open run when it is the next line of the place the run's last line was
    // read from; a run's line memo entries were all learnt in one area.
    FormRun *run = f.open_run;
    const FormPlace &next = f.open_next;
    const bool joins = run && run->end_line == line && m.line_file == next.file &&
                       m.line_start == next.offset &&
                       (m.line_file != MEMO_EXPANSION_FILE || m.line_position == next.position) &&
                       (memo_entry == 0 || run->area == area);
    if (kept) {
        r.entry[2] = static_cast<std::uint8_t>(r.radix | (r.reads_on ? 0 : FORM_ALONE) |
                                               (r.call ? FORM_CALLS : 0));
        const std::size_t length = finish_entry(r.entry, r.out, memo_entry);
        if (!joins)
            open_run_here(r.entry, area);
        f.write_at += length;
    } else if (memo_entry != 0) {
        make_room(4);
        std::uint8_t *entry = f.write_at;
        entry[2] = 0;
        const std::size_t length = finish_entry(entry, entry + 4, memo_entry);
        if (!joins)
            open_run_here(entry, area);
        f.write_at += length;
    } else if (joins) {
        make_room(1);
        *f.write_at++ = 0;
    } else {
        f.open_run = nullptr;
        return;
    }
    f.open_run->end_line = line + 1;
    f.open_next = {line + 1, m.line_end, m.line_end_position, m.line_file};
}

void forms_release() {
    LineForms &f = forms();
    f.chunks.clear();
    f.chunks.shrink_to_fit();
    f.runs.clear();
    f.runs.shrink_to_fit();
    f.write_at = nullptr;
    f.write_end = nullptr;
    f.open_run = nullptr;
    f.next_entry = nullptr;
    f.next_place.line = FORM_NO_LINE;
    f.form = nullptr;
    f.recorder.entry = nullptr;
}
