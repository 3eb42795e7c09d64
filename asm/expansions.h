// Expansions of macros and blocks: the stack of open expansions and the lines they deliver to the
// source reader in place of the file's next line. Each expansion has its own temporary-label
// scope and its own conditional nesting; the caller's are set aside and given back at its end.
#pragma once

#include "asm_state.h"

// Expansions open at once, at most; a call that would open one more is refused.
inline constexpr std::size_t MAX_EXPANSION_DEPTH = 64;
// Lines expanded in one pass, at most, so that expansions that multiply without end (a macro
// calling itself twice) stop instead of running for ever.
inline constexpr std::uint32_t MAX_EXPANDED_LINES = 1000000;
// The limit in force: a program embedding the assembler may set a lower one (the fuzz target
// does, so that each of its runs stays short).
extern std::uint32_t expanded_lines_limit;

// Every pass starts with no expansion open and counts its expansions from the first.
void reset_expansions();

// The slot of a new expansion, empty, or null when no more can be opened (too deep, or the pass
// has expanded too many lines); the caller reports that. Slots are used again, so that a call
// allocates nothing once the first calls have made room.
Expansion *new_expansion();
// Opens the expansion filled into the slot that new_expansion gave (its body, arguments or items
// and repetitions): its lines come next.
void start_expansion();

// Puts the next line of the innermost expansion into the line buffer and its raw copy, ending the
// expansions that are used up on the way. False when the next line comes from a file: no
// expansion is open, or an include file opened inside one is being read.
bool take_expanded_line();
// The final pass with a listing, a line of an expansion left unopened (its arguments taken into
// `e`, each line known to fit): its text joined for the listing alone, as a line stepped over
// is listed.
void join_line_for_listing(const BodyLine &line, const Expansion &e);
// Pass 0: the next line of the innermost expansion taken without its text, its form to come from
// its template (line_templates.h, which found that it may).
void take_templated_line();
// Passes 1 and 2, with an expansion open: the innermost one, when what lets its lines be stepped
// over unread holds for all of them (its lines are known again, no include file is being read
// from it, no definition or .define is active); null otherwise. Stepping over its lines keeps
// that so: a line stepped over neither opens a definition nor reads a file, and ends with the
// expansion still innermost unless it opened or ended one. The final pass with a listing joins
// the text of each line it steps over, for the listing alone.
Expansion *expansion_to_step();
// Then for each of its lines: its next line stepped over unread, as step_over_known_line steps
// over a file's, with what expansion_to_step found taken as holding; false when the line is to
// be read (as take_expanded_line takes it).
bool step_over_next_expanded_line(Expansion &e);

// After each line: ends the expansions (or repetitions) whose last line it was, or that .mexit
// left. An expansion that ends with a conditional open closes it, with error i on this line.
void retire_finished_expansions();
// The same, with the common case (an expansion with lines left) decided here, after every line.
inline void end_finished_expansions() {
    if (as.expansion_may_end)
        retire_finished_expansions();
}

// .mexit: false when no expansion is open.
bool exit_innermost_expansion();

// The number of arguments written in the innermost macro call; false outside every macro.
bool innermost_call_argument_count(int &count);

// The temporary-label scope of the next expansion (or repetition) of the pass, for one that is
// not opened (handle_deferred_expansion).
Symbol *take_expansion_scope();
