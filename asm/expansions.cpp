#include "expansions.h"

#include <cstring>

#include "errors.h"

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
    if (e.item < e.items.size())
        e.args.assign(1, e.items[e.item]);
}

// A repetition (or the expansion) ends: a conditional left open is closed with an error, unless
// .mexit ended it.
void close_conditionals(const Expansion &e) {
    if (!e.exited && (as.cond_depth != 0 || as.skip_depth != 0))
        note_error('i');
}

bool used_up(const Expansion &e) { return e.exited || e.next_line >= e.macro->body.size(); }

// The innermost expansion is used up: its next repetition starts (true), or it ends.
bool retire_innermost() {
    Expansion &e = as.expansions.back();
    close_conditionals(e);
    if (!e.exited && e.repeats_left > 0) {
        --e.repeats_left;
        ++e.item;
        start_repetition(e);
        return true;
    }
    restore_caller(e);
    as.expansions.pop_back();
    return false;
}

// Joins the pieces of a body line with the arguments into the line buffer, cut at 255
// characters; false when it had to be cut.
bool build_line(const BodyLine &line, const std::vector<std::string> &args) {
    char *out = as.line_buffer.data();
    const std::size_t room = LINE_BUFFER_SIZE - 1;
    std::size_t length = 0;
    bool whole = true;
    auto append = [&](const char *text, std::size_t count) {
        if (count > room - length) {
            count = room - length;
            whole = false;
        }
        std::memcpy(out + length, text, count);
        length += count;
    };
    if (line.pieces.empty()) {
        append(line.text.data(), line.text.size());
    } else {
        for (const BodyPiece &piece : line.pieces) {
            if (piece.param < 0) {
                append(line.text.data() + piece.start, piece.length);
            } else {
                const std::size_t k = static_cast<std::size_t>(piece.param);
                if (k < args.size())
                    append(args[k].data(), args[k].size());
            }
        }
    }
    out[length] = '\0';
    std::memcpy(as.raw_line.data(), out, length + 1);
    return whole;
}

} // namespace

void reset_expansions() {
    as.expansions.clear();
    as.expansion_serial = 0;
    as.expanded_lines = 0;
}

bool start_expansion(Expansion &&expansion) {
    if (as.expansions.size() >= MAX_EXPANSION_DEPTH || as.expanded_lines >= MAX_EXPANDED_LINES)
        return false;
    Expansion &e = as.expansions.emplace_back(std::move(expansion));
    e.include_depth = as.include_depth;
    e.caller_scope = as.temp_scope;
    set_aside_conditionals(e);
    start_repetition(e);
    return true;
}

bool take_expanded_line() {
    while (!as.expansions.empty()) {
        Expansion &e = as.expansions.back();
        if (e.include_depth != as.include_depth)
            return false;
        if (used_up(e)) {
            // An include file read from the expansion has just ended: what it left undone.
            retire_innermost();
            continue;
        }
        const BodyLine &line = e.macro->body[e.next_line++];
        if (!build_line(line, e.args))
            note_error('s');
        as.line_origin = line.origin;
        as.line_expanded = true;
        as.line_rest = LINE_REST_NONE;
        ++as.expanded_lines;
        return true;
    }
    return false;
}

void end_finished_expansions() {
    if (as.expanded_lines >= MAX_EXPANDED_LINES && !as.expansions.empty()) {
        // Runaway expansion: everything open ends here.
        while (!as.expansions.empty()) {
            restore_caller(as.expansions.back());
            as.expansions.pop_back();
        }
        note_error('q');
        return;
    }
    while (!as.expansions.empty()) {
        const Expansion &e = as.expansions.back();
        if (e.include_depth != as.include_depth || !used_up(e))
            return;
        if (retire_innermost())
            return;
    }
}

bool exit_innermost_expansion() {
    if (as.expansions.empty())
        return false;
    as.expansions.back().exited = true;
    return true;
}

bool innermost_call_argument_count(int &count) {
    for (auto e = as.expansions.rbegin(); e != as.expansions.rend(); ++e)
        if (e->is_call) {
            count = e->arg_count;
            return true;
        }
    return false;
}
