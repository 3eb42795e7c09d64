/*
 * Keeps a stack of open conditionals and the count as.skip_depth, which is nonzero while lines are
 * skipped. conditional_directive passes each directive to its handler: the tests push a level
 * through open_level, .else moves skip_depth by one and .endif pops the level. Each level holds
 * its truth and the skip_depth from before it opened.
 */
#include "conditionals.h"

#include <string>

#include "directive_table.h"
#include "errors.h"
#include "expr.h"
#include "lexer.h"
#include "substitution.h"
#include "tables.h"

namespace {

void open_level(bool truth) {
    if (as.cond_depth >= MAX_COND_DEPTH) {
        raise_error('i', {.about = ErrorAbout::conditional_too_deep});
        return;
    }
    ++as.cond_depth;
    if (as.pass_index == 2 && as.diagnostics_gnu)
        as.cond_opened_at[static_cast<std::size_t>(as.cond_depth)] = error_place();
    as.cond_result[static_cast<std::size_t>(as.cond_depth)] = truth ? 1 : 0;
    // Saved before a false test raises the count, so that .endif returns to the state outside this
    // level whatever .else did in between.
    as.cond_skip_saved[static_cast<std::size_t>(as.cond_depth)] = as.skip_depth;
    if (!truth)
        ++as.skip_depth;
    as.list_value = truth ? 1 : 0;
}

void drop_rest_of_line() {
    while (get_char() != 0) {
    }
}

// Inside a skipped region nothing is evaluated: the value is 0.
void test_directive(std::uint32_t which) {
    // A skipped .ifeq therefore tests true, but its lines stay skipped: open_level never lowers
    // skip_depth.
    std::int32_t value = 0;
    if (as.skip_depth != 0)
        drop_rest_of_line();
    else
        value = eval_absolute();
    bool truth = false;
    switch (which) {
    case COND_IF:
    case COND_IFNE: truth = value != 0; break;
    case COND_IFEQ: truth = value == 0; break;
    case COND_IFGT: truth = value > 0; break;
    case COND_IFLT: truth = value < 0; break;
    case COND_IFGE: truth = value >= 0; break;
    case COND_IFLE: truth = value <= 0; break;
    default: break;
    }
    // At full depth open_level returns before it sets list_value, so the tested value is listed
    // instead of 0 or 1.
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

// From an outer skip_depth of 0, .else takes a true level from 0 to 1 and a false one from 1 to 0.
// cond_result stays as it was, so a second .else moves on to 2 or -1, outside the allowed range.
void else_directive() {
    std::size_t level = static_cast<std::size_t>(as.cond_depth);
    if (as.cond_result[level]) {
        ++as.skip_depth;
        if (as.skip_depth > as.cond_skip_saved[level] + 1)
            raise_error('i', {.about = ErrorAbout::else_misplaced});
    } else {
        --as.skip_depth;
        if (as.skip_depth < as.cond_skip_saved[level])
            raise_error('i', {.about = ErrorAbout::else_misplaced});
    }
    as.list_mode = LIST_SOURCE;
}

void endif_directive() {
    as.list_mode = LIST_SOURCE;
    if (as.cond_depth == 0) {
        raise_error('i', {.about = ErrorAbout::endif_without_if});
        return;
    }
    as.skip_depth = as.cond_skip_saved[static_cast<std::size_t>(as.cond_depth)];
    --as.cond_depth;
}

} // namespace

void conditional_directive(const Mnemonic &m) {
    switch (m.value) {
    case COND_ELSE: else_directive(); break;
    case COND_ENDIF: endif_directive(); break;
    case COND_IFDEF: ifdef_directive(false); break;
    case COND_IFNDEF: ifdef_directive(true); break;
    default: test_directive(m.value); break;
    }
    drop_rest_of_line();
}
