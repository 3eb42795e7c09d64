/*
 * Turns recorded errors into text on stderr. diagnostic_message picks the words for one
 * LineDiagnostic, from subject_words when its subject is known and from letter_message when only
 * the letter is, and write_gnu_line adds place and letter. report_line_diagnostics and
 * report_open_conditionals write the GNU form only, while report_error_at and report_define_errors
 * choose between it and the letter form by as.diagnostics_gnu. The reports read the state of the
 * current line, so they must run before that state is cleared.
 */
#include "diagnostics.h"

#include <cstdio>

#include "errors.h"
#include "messages.h"
#include "text_format.h"

namespace {

// Every text of the GNU form is here, so that they can be read against each other.
constexpr const char *GNU_LINE = "%s: error: %s [%c]\n";
constexpr const char *GNU_COMMAND_LINE = "<command-line>";
constexpr const char *REPORT_COMMAND_LINE = "> in %s\n";
constexpr const char *GNU_EXPANDED_MACRO = "%s:%u: note: expanded from macro '%s'\n";
constexpr const char *GNU_EXPANDED_BLOCK = "%s:%u: note: expanded from %s\n";

// What a letter means when nothing more is known about the error.
struct LetterWords {
    char letter;
    const char *words;
};
// The text for 'e' is a format that letter_message fills with the source statement. The text for
// 'q' goes in front of the near or end-of-line wording, and the others are shown as they stand.
constexpr LetterWords LETTER_WORDS[] = {
    {'.',
     "location counter set to a value that is external or in another area (use . = . + offset)"},
    {'a', "bad addressing mode, register or operand"},
    {'b', "direct page not on a page boundary"},
    {'d', "direct page addressing error"},
    {'e', "error raised by the source: %s"},
    {'i', ".include file error or .if/.endif mismatch"},
    {'m', "multiple definitions"},
    {'o', "directive or mnemonic misused"},
    {'p', "phase error: a label's location changed between passes"},
    {'q', "missing or improper operator, terminator or delimiter"},
    {'r', "relocation error: the expression cannot be relocated"},
    {'s', ".define substitution makes the line longer than 255 characters or repeats without end"},
    {'u', "undefined symbol"},
    {'z', "division by zero"},
};
constexpr const char *Q_NEAR = "%s near '%s'";
constexpr const char *Q_AT_END = "%s at the end of the line";
constexpr const char *OPEN_CONDITIONAL =
    "conditional not closed by .endif at the end of the assembly";
constexpr const char *CONDITIONAL_MISMATCH = ".if/.endif mismatch at the end of the assembly";

// The words of each subject; %s is the name, %d a number, %04X an address.
const char *subject_words(ErrorAbout about) {
    // Each format must agree in order and type with the arguments diagnostic_message passes for
    // the same subject. Its default case passes just the name, so a subject that needs a number or
    // a place must have a case of its own there. The two subjects that end in the empty string get
    // their words elsewhere.
    switch (about) {
    case ErrorAbout::undefined_symbol: return "undefined symbol '%s'";
    case ErrorAbout::undefined_temp_label: return "undefined temporary label %d$";
    case ErrorAbout::unknown_mnemonic: return "unknown mnemonic or directive '%s'";
    case ErrorAbout::unknown_area_attribute: return "unknown area attribute '%s'";
    case ErrorAbout::unknown_bank_attribute: return "unknown bank attribute '%s'";
    case ErrorAbout::unknown_bank: return "unknown bank '%s'";
    case ErrorAbout::unknown_area: return "unknown area '%s'";
    case ErrorAbout::include_not_opened: return "cannot open include file '%s'";
    case ErrorAbout::include_too_deep: return ".include nested more than 6 deep";
    case ErrorAbout::conditional_too_deep: return "conditionals nested more than 10 deep";
    case ErrorAbout::else_misplaced: return "misplaced .else: no .if open, or a second .else";
    case ErrorAbout::endif_without_if: return ".endif without a matching .if";
    case ErrorAbout::branch_out_of_range:
        return "branch target '%s' at 0x%04X is out of reach: distance %d, a short branch "
               "reaches -128 to 127";
    case ErrorAbout::label_defined_again: return "label '%s' defined more than once, first at %s";
    case ErrorAbout::temp_label_defined_again:
        return "temporary label %d$ defined more than once in its scope, first at %s";
    case ErrorAbout::label_moved:
        return "phase error: label '%s' changed its location between passes";
    case ErrorAbout::temp_label_moved:
        return "phase error: temporary label %d$ changed its location between passes";
    case ErrorAbout::define_changed: return ".define '%s' given another text while in force";
    case ErrorAbout::area_restated: return "area '%s' restated with other attributes";
    case ErrorAbout::bank_restated: return "bank '%s' restated with other attributes";
    case ErrorAbout::module_renamed: return ".module '%s' differs from the module's first name";
    case ErrorAbout::org_in_relocatable_area: return ".org in a relocatable area";
    case ErrorAbout::page_not_aligned: return ".setdp page 0x%04X is not on a 256-byte boundary";
    case ErrorAbout::macro_name_taken:
        return "'%s' is already a mnemonic, a directive or a macro: definition ignored";
    case ErrorAbout::parameter_repeated: return "parameter '%s' named twice";
    case ErrorAbout::definition_not_ended:
        return "no .endm before the end of the file: the definition or block ends there";
    case ErrorAbout::endm_without_opening:
        return ".endm without an open .macro, .rept, .irp or .irpc";
    case ErrorAbout::expansion_too_deep: return "expansions nested more than 64 deep";
    case ErrorAbout::too_many_arguments:
        return "macro '%s' has %d parameters: the arguments after them are not used";
    case ErrorAbout::expansion_conditional_open:
        return "conditional not closed by .endif at the end of the expansion";
    case ErrorAbout::expansion_runaway:
        return "expansion does not end: every open expansion stopped";
    case ErrorAbout::nothing:
    case ErrorAbout::division_by_zero: break;
    }
    return "";
}

// Names come from the source: control codes are not passed on to the terminal, and a TAB
// shows as a blank, the report being one line.
std::string printable(const std::string &text) {
    std::string shown = text;
    for (char &c : shown) {
        if (c == '\t')
            c = ' ';
        else if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
            c = '?';
    }
    return shown;
}

std::string letter_message(const LineDiagnostic &d) {
    // Stays in use for a letter that LETTER_WORDS does not list.
    const char *words = "error";
    for (const LetterWords &w : LETTER_WORDS)
        if (w.letter == d.letter)
            words = w.words;
    switch (d.letter) {
    case 'e': {
        // The statement itself says what is wrong, as in the letter report.
        const char *line = as.line_buffer.data();
        while (*line == ' ' || *line == '\t')
            ++line;
        // The statement is passed as an argument and not as the format, so a '%' in the source is
        // printed as it is. The length limit counts from the first character that is not a blank.
        return format_text(words, printable(std::string(line).substr(0, LINE_READ_MAX)).c_str());
    }
    case 'q':
        // An empty name means there was no text left to point at. With the name "+" the message
        // ends in "near '+'".
        return d.name.empty() ? format_text(Q_AT_END, words)
                              : format_text(Q_NEAR, words, printable(d.name).c_str());
    default: return words;
    }
}

void write_gnu_line(const std::string &place, const std::string &message, char letter) {
    std::fprintf(stderr, GNU_LINE, place.c_str(), message.c_str(), letter);
}

} // namespace

std::string diagnostic_message(const LineDiagnostic &d) {
    const std::string name = printable(d.name);
    const char *words = subject_words(d.about);
    switch (d.about) {
    case ErrorAbout::nothing: return letter_message(d);
    case ErrorAbout::undefined_temp_label:
    case ErrorAbout::temp_label_moved: return format_text(words, static_cast<int>(d.value));
    case ErrorAbout::branch_out_of_range:
        // Only the low 16 bits are shown, as an address: a value of -2 prints as 0xFFFE and not as
        // eight digits. The distance keeps its sign.
        return format_text(words, name.c_str(), static_cast<unsigned>(d.value) & 0xFFFFu,
                           static_cast<int>(d.distance));
    case ErrorAbout::label_defined_again:
        return format_text(words, name.c_str(), printable(d.first_place).c_str());
    case ErrorAbout::temp_label_defined_again:
        return format_text(words, static_cast<int>(d.value), printable(d.first_place).c_str());
    case ErrorAbout::page_not_aligned:
        return format_text(words, static_cast<unsigned>(d.value) & 0xFFFFu);
    case ErrorAbout::too_many_arguments:
        return format_text(words, name.c_str(), static_cast<int>(d.value));
    case ErrorAbout::division_by_zero:
        // For this subject the value holds the operator character, which tells a remainder from a
        // quotient.
        return d.value == '%' ? "remainder of a division by zero" : "division by zero";
    default: return format_text(words, name.c_str());
    }
}

void report_line_diagnostics() {
    if (as.line_diagnostics.empty())
        return;
    // Taken once, since all diagnostics in the list belong to the same line.
    const std::string place = printable(error_place());
    for (const LineDiagnostic &d : as.line_diagnostics)
        write_gnu_line(place, diagnostic_message(d), d.letter);
    // Written once after all errors of the line, and only when the line came from an expansion.
    // Both formats take file, line and name in this order; the block form leaves out the quotes
    // because its name is not a macro's.
    if (const LineOrigin *origin = expansion_origin())
        std::fprintf(stderr, origin->block ? GNU_EXPANDED_BLOCK : GNU_EXPANDED_MACRO,
                     printable(origin->file).c_str(), origin->line,
                     printable(origin->macro).c_str());
}

// Reports an error at a place given by the caller instead of the current line. The letter form is
// left entirely to report_letter_at; the GNU form raises as.error_count here.
void report_error_at(char letter, ErrorAbout about, const char *file, unsigned line) {
    if (!as.diagnostics_gnu) {
        report_letter_at(letter, file, line);
        return;
    }
    ++as.error_count;
    // Only letter and subject are filled in, so the subject must be one whose words need no name,
    // number or first place.
    LineDiagnostic d;
    d.letter = letter;
    d.about = about;
    write_gnu_line(printable(format_text("%s:%u", file, line)), diagnostic_message(d), letter);
}

void report_open_conditionals() {
    // With no level open there is no opening line to name, so the mismatch is reported at the
    // current place.
    if (as.cond_depth == 0) {
        write_gnu_line(printable(error_place()), CONDITIONAL_MISMATCH, 'i');
        return;
    }
    // One error for each open level, the outermost first. Levels count from 1, as open_level
    // raises the depth before it stores the place. It stores places only in the final pass with
    // GNU diagnostics on, so this report depends on both.
    for (int level = 1; level <= as.cond_depth && level <= MAX_COND_DEPTH; ++level)
        write_gnu_line(printable(as.cond_opened_at[static_cast<std::size_t>(level)]),
                       OPEN_CONDITIONAL, 'i');
}

// apply_command_line_defines calls this after each definition in the final pass, before the next
// one clears the line errors. A definition has no file or line, so the argument itself shows where
// the error is.
void report_define_errors(const std::string &argument) {
    if (as.line_error_count == 0)
        return;
    if (as.diagnostics_gnu) {
        for (const LineDiagnostic &d : as.line_diagnostics)
            write_gnu_line(GNU_COMMAND_LINE, printable(argument) + ": " + diagnostic_message(d),
                           d.letter);
        return;
    }
    // The letters come first in one run, then the argument on the same line: errors q and u give
    // "qu> in" and the argument. One explanation per letter follows, in the same order.
    std::fputs(MSG_REPORT_START, stderr);
    for (int i = 0; i < as.line_error_count; ++i)
        std::fputc(as.line_errors[static_cast<std::size_t>(i)], stderr);
    std::fprintf(stderr, REPORT_COMMAND_LINE, argument.c_str());
    for (int i = 0; i < as.line_error_count; ++i)
        std::fprintf(stderr, MSG_REPORT_MESSAGE,
                     error_message(as.line_errors[static_cast<std::size_t>(i)]).c_str());
}
