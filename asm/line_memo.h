// The line memo: pass 0 notes, for each line it handles, whether pass 1 may replace the line's
// statement by a plain advance of the location (a data list or an instruction whose size came
// from its text alone), and pass 1 does so when it meets the very same line again. A line's
// entry (the amount and kind of its statement) is kept with the line's form (line_forms.h).
//
// A line is known again by its place among the lines of the pass and by where its text lies:
// which file (by name) and at which byte. A line of an expansion lies at its place among the
// expansion's lines, in the expansion's site: the place of the call line (or of a block's opening
// line), with the place of the macro's .macro line. Both places name file lines whose text is
// the file's, which decide the call's arguments and the macro's body, and so the text of each
// line of the expansion. A line whose text cannot be told so (an expansion opened from an
// expansion, a line .define substitution changed) is never known again; lines that differ
// between the passes only miss.
#pragma once

#include <cstdint>
#include <string>

#include "asm_state.h"

// The number of the file named `name` (0 when too many files were seen).
std::uint8_t memo_file_number(const std::string &name);
// Pass start.
void memo_start_pass();
// Pass 0, before a line is handled: nothing is learnt of it yet.
inline void memo_begin_line() { as.line_memo.probe = LineProbe{}; }
// Pass 0, after a line is handled: the entry its statement gives, 0 unless the line was a data
// list or an instruction, alone on its line after its labels, sized by its text, without other
// faults. The line must also have been assembled from the text of its place, with no error but
// those of forward references (line_learnable).
inline std::uint8_t memo_learnt_entry() {
    const LineProbe &p = as.line_memo.probe;
    if (p.kind == MEMO_NONE || p.statements != 1 || p.faults != 0 || !p.size_from_text ||
        p.delta <= 0 || p.delta > MEMO_DELTA_MAX)
        return 0;
    std::uint8_t entry = static_cast<std::uint8_t>(p.delta);
    if (p.kind == MEMO_MACHINE)
        entry |= MEMO_ENTRY_MACHINE;
    if (p.labels == 0)
        entry |= MEMO_ENTRY_NO_LABEL;
    return entry;
}
// Pass 1, once .define substitution is done: `skip` (set by the line forms from the entry of a
// line known again, in the area pass 0 had it in) holds only if the text is the file's.
void memo_check_text();
// Whether the current line's text is the text of its place (the line memo knows it by it): left
// as it was by .define substitution, which runs only while a definition is active (an
// expansion's line keeps no copy to compare with).
bool line_text_unchanged_by_defines();
inline bool line_text_is_file_text() {
    if (as.line_memo.line_file == 0)
        return false;
    return as.active_defines == 0 || line_text_unchanged_by_defines();
}
// Whether the errors the current line raised so far are only those a forward reference raises
// (the line memo and the line forms learn only from such lines).
bool line_errors_are_forward_references(int raised);
inline bool line_errors_allow_learning() {
    const int raised = as.error_count - as.line_memo.errors_before;
    return raised == 0 || line_errors_are_forward_references(raised);
}
// Pass 0, after a line is handled: whether the later passes may learn from it at all. It was
// assembled (not stored in a definition) from the text of its place, outside a false
// conditional, with no error but those of forward references.
inline bool line_learnable(bool assembled) {
    return assembled && as.skip_depth == 0 && !as.recording.active && line_text_is_file_text() &&
           line_errors_allow_learning();
}
// The site of the current line (a block's opening line), 0 when it is not a file line whose
// text is the file's.
std::uint64_t memo_line_site();
// The definition number of the current line (a .macro line), 0 when none.
std::uint8_t memo_definition_number();
// The site of an expansion of `macro` called from the current line, 0 when none.
std::uint64_t memo_call_site(const Macro &macro);
