// Line templates: pass 0 reads every line of every expansion, though the lines of a body differ
// from one expansion to the next only in the arguments' text. When a parameter's argument is read
// as one term (a decimal number, a negated one, or a symbol's name), another argument of the same
// kind in its place is read as the same kind of term, and the rest of the line as before: the
// form of the line's next expansion is the form learnt from this one with the new terms in the
// slots. Pass 0 then takes the line from that form, as the later passes take a line from the form
// pass 0 kept of it, and keeps the form for them as if it had read the line.
//
// A template is learnt from a line of an expansion known to the line forms, read with its form
// kept whole (it stands for the line's text: labels and at most a data list, a text or an
// instruction), without .define active and with every parameter in it read as one term: not in a
// label, a string, a register or part of a longer term. It is used for a line whose arguments
// are of the kinds its slots were learnt with, in the default radix it was learnt in (decimal
// when a slot holds a number), outside definitions, false conditionals and .define, and short
// enough not to be cut.
#pragma once

#include <cstddef>

#include "asm_state.h"

// Pass 0, a line of the innermost expansion `e` (at `depth`) about to be read: its reading is
// watched, to learn the line's template, unless nothing could be learnt from it.
void watch_expanded_line(const Expansion &e, std::size_t depth, std::size_t line);

// Pass 0, once the watched line is handled, before its expansion may end (which it lets
// retire_finished_expansions see to): the line's template, when its form and the way it was
// read allow one.
void learn_line_template();

// Pass 0, before the next line is read: the template of the next line of `e`, the innermost
// expansion, when the line may be taken from it now, with the arguments' offsets in the line
// noted for write_templated_form; null otherwise.
const LineTemplate *next_line_template(Expansion &e);

// Pass 0, once that line is taken and its recording begun: its form, from the template and the
// expansion's arguments, written where the recorder would have written it.
void write_templated_form(const LineTemplate &t, Expansion &e);
