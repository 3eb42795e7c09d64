#include "expansions.h"

#include <cstring>

#include "errors.h"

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
    clear_conditionals();
    as.temp_scope = fresh_scope();
    if (e.item < e.items.size()) {
        e.arg_text = e.items[e.item];
        e.arg_ends.assign(1, static_cast<std::uint16_t>(e.arg_text.size()));
    }
}

// A repetition (or the expansion) ends: a conditional left open is closed with an error, unless
// .mexit ended it.
void close_conditionals(const Expansion &e) {
    if (!e.exited && (as.cond_depth != 0 || as.skip_depth != 0))
        note_error('i', ErrorSubject{ErrorAbout::expansion_conditional_open});
}

bool used_up(const Expansion &e) { return e.exited || e.next_line >= e.macro->body.size(); }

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

// Joins the pieces of a body line with the arguments into the line buffer, cut at 255
// characters; false when it had to be cut. A line without parameters is copied whole: it was
// read into the line buffer once, so it fits.
bool build_line(const BodyLine &line, const Expansion &e) {
    char *out = as.line_buffer.data();
    if (line.pieces.empty()) {
        std::memcpy(out, line.text.c_str(), line.text.size() + 1);
        return true;
    }
    const std::size_t room = LINE_BUFFER_SIZE - 1;
    std::size_t length = 0;
    bool whole = true;
    for (const BodyPiece &piece : line.pieces) {
        const char *text = line.text.data() + piece.start;
        std::size_t count = piece.length;
        if (piece.param >= 0) {
            // A parameter without an argument is replaced by nothing.
            const std::size_t k = static_cast<std::size_t>(piece.param);
            const std::size_t start = k == 0 || k > e.arg_ends.size() ? 0 : e.arg_ends[k - 1];
            const std::size_t end = k < e.arg_ends.size() ? e.arg_ends[k] : start;
            text = e.arg_text.data() + start;
            count = end - start;
        }
        if (count > room - length) {
            count = room - length;
            whole = false;
        }
        std::memcpy(out + length, text, count);
        length += count;
    }
    out[length] = '\0';
    return whole;
}

} // namespace

void reset_expansions() {
    while (as.expansion_depth > 0)
        close_innermost();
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
    e.arg_text.clear();
    e.arg_ends.clear();
    e.arg_count = 0;
    e.items.clear();
    e.item = 0;
    e.repeats_left = 0;
    e.exited = false;
    return &e;
}

void start_expansion() {
    Expansion &e = as.expansions[as.expansion_depth++];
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
        const BodyLine &line = e.macro->body[e.next_line++];
        if (!build_line(line, e))
            note_error('s');
        // The raw copy only serves the listing.
        if (as.pass_index == 2 && as.listing_file)
            std::memcpy(as.raw_line.data(), as.line_buffer.data(),
                        std::strlen(as.line_buffer.data()) + 1);
        as.line_origin = line.origin;
        as.line_expanded = true;
        as.line_rest = LINE_REST_NONE;
        ++as.expanded_lines;
        return true;
    }
    return false;
}

void retire_finished_expansions() {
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
    innermost().exited = true;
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
