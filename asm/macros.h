// Macros: .macro definitions and .rept, .irp and .irpc blocks, recorded line by line up to their
// .endm, and macro calls with their arguments. The lines of an expansion are delivered by the
// expansion stack (expansions.h).
#pragma once

#include <string>
#include <string_view>

#include "asm_state.h"

// Every pass starts with no macro defined: a macro must be defined above its first call.
void reset_macros();

// .macro, .endm, .rept, .irp, .irpc and .mexit (.narg and .nchr assign symbols: the statement
// processor runs them with the two functions at the end).
void macro_directive(const Mnemonic &m);

// While a definition or block is open: takes the current line (as read, before substitution)
// into its body and returns true, or returns false for the .endm that ends it, which is then
// assembled like any line.
bool record_body_line();

// The file a definition or block began in has ended (or the input has) before its .endm: the
// definition ends there (a block is dropped), with error q on its opening line.
void end_recording_cut_short();

// The macro of that name (names compare without regard to case), or null.
const Macro *find_macro(std::string_view name);

// A call: reads the arguments from the rest of the statement and opens the expansion.
void call_macro(const Macro &m);
// The same from the call's line form (FORM_CALL read), whose macro known_call found.
struct FormReader;
void replay_call(FormReader &form);
// The final pass with a listing, a call replayed from its form whose arguments are at `args`
// there (their count, the length of their text, the text, each one's start and length): whether
// each line of its expansion fits the line joined unchecked. Then, for the expansion left
// unopened, the arguments taken into the slot of the outermost expansion, which stays closed,
// to join the lines the listing shows.
bool call_lines_fit(const Macro &m, const std::uint8_t *args);
const Expansion &take_deferred_arguments(const Macro &m, const std::uint8_t *args);

// The text operand of .nchr and .irpc: ^/text/ with any delimiter, or the rest of the statement
// up to a comment, without the blanks around it.
std::string read_text_operand();
