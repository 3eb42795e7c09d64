#include "expansions.h"

#include <algorithm>
#include <cstring>

#include "errors.h"
#include "line_forms.h"
#include "line_templates.h"

std::uint32_t expanded_lines_limit = MAX_EXPANDED_LINES;

namespace {

// The k-th expansion (or repetition) of every pass gets the same scope, so that its temporary
// labels keep their values from one pass to the next.
Symbol *fresh_scope() {
    if (as.expansion_serial == as.expansion_scopes.size())
        as.expansion_scopes.emplace_back();
    return &as.expansion_scopes[as.expansion_serial++];
}

void set_aside_conditionals(Expansion &e) {
    e.caller_skip_depth = as.skip_depth;
    e.caller_cond_depth = as.cond_depth;
    e.caller_cond_result = as.cond_result;
    e.caller_cond_skip_saved = as.cond_skip_saved;
}

void clear_conditionals() {
    as.skip_depth = 0;
    as.cond_depth = 0;
    as.cond_result[0] = 0;
    as.cond_skip_saved[0] = 0;
}

void restore_caller(const Expansion &e) {
    as.skip_depth = e.caller_skip_depth;
    as.cond_depth = e.caller_cond_depth;
    as.cond_result = e.caller_cond_result;
    as.cond_skip_saved = e.caller_cond_skip_saved;
    as.temp_scope = e.caller_scope;
}

// Each repetition starts with a fresh scope and no conditional open; a block's item becomes the
// argument of its parameter.
void start_repetition(Expansion &e) {
    e.next_line = 0;
    if (e.line_count == 0)
        as.expansion_may_end = true;
    clear_conditionals();
    as.temp_scope = fresh_scope();
    e.arg_classes_known = false;
    if (e.item < e.items.size()) {
        // An item was read from one line, so it fits.
        const std::string &item = e.items[e.item];
        const std::size_t length = std::min(item.size(), LINE_BUFFER_SIZE);
        std::memcpy(e.arg_text.data(), item.data(), length);
        e.args.assign(1, ArgSpan{0, static_cast<std::uint16_t>(length)});
        e.longest_arg = static_cast<std::int32_t>(length);
    }
}

// A repetition (or the expansion) ends: a conditional left open is closed with an error, unless
// .mexit ended it.
void close_conditionals(const Expansion &e) {
    if (!e.exited && (as.cond_depth != 0 || as.skip_depth != 0))
        note_error('i', ErrorSubject{ErrorAbout::expansion_conditional_open});
}

bool used_up(const Expansion &e) { return e.next_line >= e.line_count; }

Expansion &innermost() { return as.expansions[as.expansion_depth - 1]; }

void close_innermost() {
    Expansion &e = innermost();
    restore_caller(e);
    e.block.reset();
    --as.expansion_depth;
}

// The innermost expansion is used up: its next repetition starts (true), or it ends.
bool retire_innermost() {
    Expansion &e = innermost();
    close_conditionals(e);
    if (!e.exited && e.repeats_left > 0) {
        --e.repeats_left;
        ++e.item;
        start_repetition(e);
        return true;
    }
    close_innermost();
    return false;
}

// Puts `count` characters of `text` at `length` in the line, cut at 255 characters; false when
// it had to be cut.
bool put_text(char *out, std::size_t &length, const char *text, std::size_t count) {
    const std::size_t room = LINE_BUFFER_SIZE - 1 - length;
    const bool whole = count <= room;
    if (!whole)
        count = room;
    std::memcpy(out + length, text, count);
    length += count;
    return whole;
}

// The line of a body whose expansion may not fit: joined piece by piece with every length
// checked. Kept out of the common path, which then needs fewer registers saved.
[[gnu::noinline]] std::size_t build_line_with_cut(const BodyLine &line, const Expansion &e,
                                                  bool &whole) {
    const Macro &m = *e.macro;
    char *out = as.line_buffer.data();
    std::size_t length = 0;
    whole = true;
    const BodyPiece *piece = m.pieces.data() + line.first_piece;
    for (std::int32_t n = line.piece_count; n > 0; --n, ++piece) {
        whole &= put_text(out, length, m.text.data() + piece->start, piece->length);
        const std::size_t k = static_cast<std::size_t>(piece->param);
        if (k < e.args.size()) {
            const ArgSpan &a = e.args[k];
            whole &= put_text(out, length, e.arg_text.data() + a.start, a.length);
        }
    }
    out[length] = '\0';
    return length;
}

// Joins the pieces of a body line with the arguments into the line buffer, known to fit from
// the line's length and the longest argument: no check per piece. Pieces and arguments are at
// most COPY_PADDING bytes, moved at once: their sources can be read that far (body texts and
// argument texts are padded), and what lands past the text in the line is overwritten by what
// follows, or lies past the line's end, within the room the line was found to have.
std::size_t build_fitting_line(const BodyLine &line, const Expansion &e) {
    const Macro &m = *e.macro;
    const char *text = m.text.data();
    const ArgSpan *args = e.args.data();
    const std::size_t arg_count = e.args.size();
    char *out = as.line_buffer.data();
    std::size_t length = 0;
    const BodyPiece *piece = m.pieces.data() + line.first_piece;
    for (std::int32_t n = line.piece_count; n > 0; --n, ++piece) {
        std::memcpy(out + length, text + piece->start, COPY_PADDING);
        length += piece->length;
        // A parameter without an argument is replaced by nothing.
        const std::size_t k = static_cast<std::size_t>(piece->param);
        if (k < arg_count) {
            std::memcpy(out + length, e.arg_text.data() + args[k].start, COPY_PADDING);
            length += args[k].length;
        }
    }
    out[length] = '\0';
    return length;
}

// The place of the line just taken from `e` among the expansion's lines, for the line memo:
// how many lines it gave before (every repetition gives all of its body's, but the last).
void place_for_memo(Expansion &e) {
    LineMemo &m = as.line_memo;
    m.line_file = MEMO_EXPANSION_FILE;
    m.line_start = e.memo_site;
    m.line_end = e.memo_site;
    m.line_position = e.memo_lines++;
    m.line_end_position = e.memo_lines;
}

// What taking a body line as the current line leaves, whether its text was joined or not.
void note_line_delivered(Expansion &e, const BodyLine &line) {
    if (e.memo_site != 0)
        place_for_memo(e);
    as.line_origin = line.origin;
    as.known_line = &line;
    as.known_line_serial = as.lines_read + 1; // the reader counts the line next
    as.line_expanded = true;
    as.line_rest = LINE_REST_NONE;
    ++as.expanded_lines;
    if (e.next_line == e.line_count || as.expanded_lines >= expanded_lines_limit)
        as.expansion_may_end = true;
}

// The next line of the expansion taken without its text (step_over_next_expanded_line): only
// its place.
void deliver_line_unread(Expansion &e) {
    const BodyLine &line = e.macro->body[e.next_line++];
    // Left empty rather than holding the line before it.
    as.line_buffer[0] = '\0';
    note_line_delivered(e, line);
}

// The final pass with a listing: the next line of the expansion taken without reading it, its
// text joined for the listing alone (stepped over as step_over_listed_line steps over a file's
// line); false when it might not fit, which the line read would report.
bool deliver_listed_line(Expansion &e) {
    const BodyLine &line = e.macro->body[e.next_line];
    if (e.longest_arg > line.fits_arguments_up_to)
        return false;
    ++e.next_line;
    join_line_for_listing(line, e);
    note_line_delivered(e, line);
    return true;
}

// Puts the next line of the expansion into the line buffer, cut at 255 characters.
void deliver_line(Expansion &e) {
    if (as.pass_index == 0)
        watch_expanded_line(e, as.expansion_depth, e.next_line);
    const BodyLine &line = e.macro->body[e.next_line++];
    std::size_t length;
    if (e.longest_arg <= line.fits_arguments_up_to) {
        length = build_fitting_line(line, e);
    } else {
        bool whole;
        length = build_line_with_cut(line, e, whole);
        if (!whole)
            note_error('s');
    }
    // The raw copy only serves the listing. It is moved in blocks of COPY_PADDING bytes, the
    // last one with what follows the line's NUL: both buffers are a whole number of blocks long.
    static_assert(LINE_BUFFER_SIZE % COPY_PADDING == 0);
    static_assert(sizeof(as.raw_line) >= LINE_BUFFER_SIZE &&
                  sizeof(as.line_buffer) >= LINE_BUFFER_SIZE);
    if (as.pass_index == 2 && as.listing_file)
        for (std::size_t at = 0; at <= length; at += COPY_PADDING)
            std::memcpy(as.raw_line.data() + at, as.line_buffer.data() + at, COPY_PADDING);
    note_line_delivered(e, line);
}

} // namespace

void reset_expansions() {
    while (as.expansion_depth > 0)
        close_innermost();
    as.expansion_may_end = false;
    as.known_line_serial = 0; // no line of the pass is numbered 0
    as.expansion_serial = 0;
    as.expanded_lines = 0;
}

Expansion *new_expansion() {
    if (as.expansion_depth >= MAX_EXPANSION_DEPTH || as.expanded_lines >= expanded_lines_limit)
        return nullptr;
    if (as.expansion_depth == as.expansions.size())
        as.expansions.emplace_back();
    Expansion &e = as.expansions[as.expansion_depth];
    e.macro = nullptr;
    e.block.reset();
    e.is_call = false;
    e.args.clear();
    e.arg_count = 0;
    e.items.clear();
    e.item = 0;
    e.repeats_left = 0;
    e.exited = false;
    e.memo_site = 0;
    e.memo_lines = 0;
    return &e;
}

void start_expansion() {
    Expansion &e = as.expansions[as.expansion_depth++];
    e.line_count = e.macro->body.size();
    e.include_depth = as.include_depth;
    e.caller_scope = as.temp_scope;
    set_aside_conditionals(e);
    start_repetition(e);
}

bool take_expanded_line() {
    while (as.expansion_depth > 0) {
        Expansion &e = innermost();
        if (e.include_depth != as.include_depth)
            return false;
        if (used_up(e)) {
            // An include file read from the expansion has just ended: what it left undone.
            retire_innermost();
            continue;
        }
        deliver_line(e);
        return true;
    }
    return false;
}

void join_line_for_listing(const BodyLine &line, const Expansion &e) {
    // Neither a body's text nor an argument holds a NUL (each is taken from a line read up to
    // one), so the line is listed whole, as the line read would be.
    as.stepped_length = build_fitting_line(line, e);
    as.stepped_text = as.line_buffer.data();
}

void take_templated_line() {
    deliver_line_unread(innermost());
    ++as.lines_read;
    as.line_pos = 0;
}

Expansion *expansion_to_step() {
    Expansion &e = innermost();
    if (e.memo_site == 0 || e.include_depth != as.include_depth || as.recording.active ||
        as.active_defines != 0)
        return nullptr;
    return &e;
}

bool step_over_next_expanded_line(Expansion &e) {
    const LineForms &f = as.forms;
    const FormPlace &place = f.next_place;
    if (used_up(e) || place.line != as.lines_read || place.position != e.memo_lines ||
        place.offset != e.memo_site || place.file != MEMO_EXPANSION_FILE || as.skip_depth != 0)
        return false;
    if (!forms_entry_steppable(f.next_entry))
        return false;
    if (f.list_stepped) {
        if (!deliver_listed_line(e))
            return false;
    } else {
        deliver_line_unread(e);
    }
    ++as.lines_read;
    as.line_pos = 0;
    return true;
}

void retire_finished_expansions() {
    if (as.forms.watching)
        learn_line_template();
    as.expansion_may_end = false;
    if (as.expanded_lines >= expanded_lines_limit && as.expansion_depth > 0) {
        // Runaway expansion: everything open ends here.
        while (as.expansion_depth > 0)
            close_innermost();
        note_error('q', ErrorSubject{ErrorAbout::expansion_runaway});
        return;
    }
    while (as.expansion_depth > 0) {
        const Expansion &e = innermost();
        if (e.include_depth != as.include_depth || !used_up(e))
            return;
        if (retire_innermost())
            return;
    }
}

bool exit_innermost_expansion() {
    if (as.expansion_depth == 0)
        return false;
    Expansion &e = innermost();
    e.exited = true;
    e.line_count = e.next_line; // no line of it comes after
    as.expansion_may_end = true;
    return true;
}

bool innermost_call_argument_count(int &count) {
    for (std::size_t d = as.expansion_depth; d > 0; --d)
        if (as.expansions[d - 1].is_call) {
            count = as.expansions[d - 1].arg_count;
            return true;
        }
    return false;
}

Symbol *take_expansion_scope() { return fresh_scope(); }
