#include "macros.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "char_class.h"
#include "diagnostics.h"
#include "directive_table.h"
#include "errors.h"
#include "expansions.h"
#include "expr.h"
#include "lexer.h"
#include "line_forms.h"
#include "line_memo.h"
#include "tables.h"

namespace {

// The macro found last (programs call the same few macros again and again): a name that
// matches it needs no look-up. Definitions start afresh every pass, and so does this.
const Macro *last_found = nullptr;

// The name of a macro (a NUL-ended string in the pool) and a name read from a line, compared
// without regard to case.
bool same_name_folded(const char *known, std::string_view name) {
    for (char c : name) {
        if (*known == '\0' ||
            fold(static_cast<unsigned char>(*known)) != fold(static_cast<unsigned char>(c)))
            return false;
        ++known;
    }
    return *known == '\0';
}

std::string macro_key(std::string_view name) {
    std::string key(name);
    for (char &c : key)
        c = fold(static_cast<unsigned char>(c));
    return key;
}

bool is_name_char(char c) {
    return (class_of(static_cast<unsigned char>(c)) & (CC_LETTER | CC_DIGIT)) != 0;
}

// Parameters compare like symbol names: exactly, or without regard to case under -z.
int param_index(const std::vector<std::string> &params, std::string_view name) {
    for (std::size_t k = 0; k < params.size(); ++k) {
        const bool same =
            as.opt_fold_case ? names_equal_folded(params[k], name) : params[k] == name;
        if (same)
            return static_cast<int>(k);
    }
    return -1;
}

// Past one character of a character constant as the lexer reads it: a plain character, or a
// backslash with b f n r t or up to three octal digits; a backslash before anything else stands
// alone.
std::size_t past_quoted_char(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return at;
    if ((text[at] & 0x7F) != '\\' || at + 1 >= text.size())
        return at + 1;
    const char escape = static_cast<char>(text[at + 1] & 0x7F);
    if (std::strchr("bfnrt", escape) && escape != '\0')
        return at + 2;
    std::size_t end = at + 1;
    while (end < text.size() && end < at + 4 && (text[end] & 0x7F) >= '0' &&
           (text[end] & 0x7F) <= '7')
        ++end;
    return end;
}

// Where the comment of a body line starts: its first ';' that is not the character of a constant
// ('c holds one character, "cc two).
std::size_t comment_start(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = static_cast<char>(text[at++] & 0x7F);
        if (c == ';')
            return at - 1;
        if (c == '\'')
            at = past_quoted_char(text, at);
        else if (c == '"')
            at = past_quoted_char(text, past_quoted_char(text, at));
    }
    return text.size();
}

// The text from `start` (in the body's text) is cut into pieces of at most COPY_PADDING bytes,
// each moved at once by an expansion; the last is followed by parameter `param`.
void add_pieces(Macro &body, std::size_t start, std::size_t length, int param) {
    while (length > COPY_PADDING) {
        body.pieces.push_back(BodyPiece{start, static_cast<std::uint16_t>(COPY_PADDING), -1});
        start += COPY_PADDING;
        length -= COPY_PADDING;
    }
    body.pieces.push_back(
        BodyPiece{start, static_cast<std::uint16_t>(length), static_cast<std::int16_t>(param)});
}

// Finds, once, where the parameters stand in a body line: every run of name characters before
// the comment that is a parameter's name (a run is taken, like a name, by its first 79
// characters). The line's text has just been added to the body's text at `base`.
void find_parameters(Macro &body, BodyLine &line, std::size_t base) {
    const std::string_view text(body.text.data() + base, body.text.size() - base);
    line.first_piece = body.pieces.size();
    const std::size_t end = body.params.empty() ? 0 : comment_start(text);
    std::size_t done = 0;
    std::size_t text_length = 0; // without the arguments
    std::size_t param_count = 0;
    for (std::size_t at = 0; at < end;) {
        if (!is_name_char(text[at])) {
            ++at;
            continue;
        }
        std::size_t run_end = at;
        while (run_end < end && is_name_char(text[run_end]))
            ++run_end;
        const std::string_view run(text.data() + at, std::min(run_end - at, NAME_MAX_CHARS));
        const int k = param_index(body.params, run);
        if (k >= 0) {
            add_pieces(body, base + done, at - done, k);
            text_length += at - done;
            ++param_count;
            done = run_end;
        }
        at = run_end;
    }
    if (done < text.size())
        add_pieces(body, base + done, text.size() - done, -1);
    text_length += text.size() - done;
    line.piece_count = static_cast<std::int32_t>(body.pieces.size() - line.first_piece);
    // Joined without a check per piece, a line may take COPY_PADDING bytes past its end, and each
    // argument is moved at once.
    const std::size_t room = LINE_BUFFER_SIZE - 1 - COPY_PADDING;
    if (text_length > room)
        line.fits_arguments_up_to = -1;
    else if (param_count == 0)
        line.fits_arguments_up_to = INT32_MAX;
    else
        line.fits_arguments_up_to =
            static_cast<std::int32_t>(std::min((room - text_length) / param_count, COPY_PADDING));
}

// The mnemonic or directive a body line starts with, when its name lies in the line's first
// piece and ends there before a character that cannot continue it (or at the line's end): then
// no argument touches it, and every expansion of the line reads the same name. Plain ASCII only,
// so that the lexer's masking of bit 7 cannot make it read otherwise.
void find_leading_mnemonic(const Macro &body, BodyLine &line) {
    if (line.piece_count == 0)
        return;
    const BodyPiece &first = body.pieces[line.first_piece];
    const auto *text = reinterpret_cast<const unsigned char *>(body.text.data() + first.start);
    std::size_t at = 0;
    while (at < first.length && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    const std::size_t start = at;
    if (at == first.length || text[at] >= 0x80 || !(class_of(text[at]) & CC_LETTER) ||
        (class_of(text[at]) & CC_DIGIT))
        return;
    while (at < first.length && text[at] < 0x80 && (class_of(text[at]) & (CC_LETTER | CC_DIGIT)))
        ++at;
    if (at < first.length ? text[at] >= 0x80 : first.param >= 0 || line.piece_count != 1)
        return;
    if (at - start >= NAME_MAX_CHARS)
        return;
    line.mnemonic =
        find_mnemonic(std::string_view(reinterpret_cast<const char *>(text) + start, at - start));
    line.name_end = static_cast<std::uint16_t>(at);
}

// A body is expanded only once it has ended: its text then gets the bytes that the copies of
// an expansion may read past it.
void end_body(Macro &body) {
    for (const BodyLine &line : body.body)
        body.lines_fit_arguments_up_to =
            std::min(body.lines_fit_arguments_up_to, line.fits_arguments_up_to);
    body.text.append(COPY_PADDING, '\0');
}

// File names live in the string pool for the reports of expanded lines; a file's name is pooled
// once while its lines are read.
const char *pooled_name(const std::string &name) {
    if (!as.pooled_file_name || name != as.pooled_file_name)
        as.pooled_file_name = store_string(name);
    return as.pooled_file_name;
}

// Where the current line was written: its file and line, or, for a line of an expansion, the
// place of the body line that produced it.
LineOrigin origin_in(const Macro &body, bool block) {
    LineOrigin origin;
    origin.macro = body.name;
    origin.block = block;
    if (as.line_origin.macro) {
        origin.file = as.line_origin.file;
        origin.line = as.line_origin.line;
    } else {
        const SourceFile &src = reporting_file();
        origin.file = pooled_name(src.name);
        origin.line = src.line_number;
    }
    return origin;
}

// The directive a line in a body holds (after any labels), as its MACRO_* value, or -1. Only
// the openers and .endm matter: they find where the body ends.
int body_line_operation() {
    as.line_pos = 0;
    int operation = -1;
    std::string name;
    for (;;) {
        int c = next_item();
        if (class_of(c) & CC_DIGIT) {
            while ((c = get_char()) >= '0' && c <= '9') {
            }
            if (c != '$' || get_char() != ':')
                break;
            continue;
        }
        if (!(class_of(c) & CC_LETTER))
            break;
        read_name(name, c);
        c = skip_blanks();
        if (c == ':') {
            c = get_char();
            if (c != ':')
                unget_char(c);
            continue;
        }
        const Mnemonic *m = find_mnemonic(name);
        if (m && m->kind == DIR_MACRO)
            operation = static_cast<int>(m->value);
        break;
    }
    as.line_pos = 0;
    return operation;
}

bool opens_body(int operation) {
    return operation == MACRO_DEFINE || operation == MACRO_REPT || operation == MACRO_IRP ||
           operation == MACRO_IRPC;
}

Recording &begin_recording(std::uint8_t kind) {
    Recording &r = as.recording;
    r = Recording{};
    r.active = true;
    r.kind = kind;
    r.file_serial = as.current_file_serial;
    r.opener_line = as.lines_read;
    r.cut_reported = std::find(as.cut_openers_before.begin(), as.cut_openers_before.end(),
                               r.opener_line) != as.cut_openers_before.end();
    const SourceFile &src = reporting_file();
    r.opener_file = pooled_name(src.name);
    r.opener_line_number = src.line_number;
    as.list_mode = LIST_SOURCE;
    return r;
}

// What stopped new_expansion: the depth, else the limit of expanded lines.
ErrorSubject refused_expansion() {
    return ErrorSubject{as.expansion_depth >= MAX_EXPANSION_DEPTH ? ErrorAbout::expansion_too_deep
                                                                  : ErrorAbout::expansion_runaway};
}

// The previous pass found this definition running into the end of its file: its opening line
// carries the error, once everything else on it is done.
void report_cut_on_opening_line(const Recording &r) {
    if (r.cut_reported)
        raise_error('q', ErrorSubject{ErrorAbout::definition_not_ended});
}

// The first definition of a name stays (a second one was refused at its .macro line).
void add_macro(std::unique_ptr<Macro> body) {
    end_body(*body);
    const std::string key = macro_key(body->name);
    if (as.macro_index.find(key))
        return;
    Macro &m = as.macro_store.emplace_back(std::move(*body));
    as.macro_index.insert(store_string(key), &m);
    // A call's form names its macro by where it was defined: the later passes take it from
    // there only while that place defines the same name again.
    if (m.memo_definition != 0) {
        if (as.macro_of_definition.empty()) {
            as.macro_of_definition.assign(MEMO_DEFINITIONS_MAX + 1, nullptr);
            as.pass0_macro_name.assign(MEMO_DEFINITIONS_MAX + 1, nullptr);
        }
        const char *&first = as.pass0_macro_name[m.memo_definition];
        if (as.pass_index == 0)
            first = m.name;
        if (first && std::strcmp(first, m.name) == 0)
            as.macro_of_definition[m.memo_definition] = &m;
    }
}

ArgSpan line_span(std::size_t start, std::size_t end) {
    return ArgSpan{static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end - start)};
}

// What a character means inside a call's argument.
enum : std::uint8_t {
    ARG_PLAIN,
    ARG_BLANK,
    ARG_END,   // the end of the line, or a comment
    ARG_COMMA, // ends the argument outside parentheses and brackets
    ARG_OPEN,
    ARG_CLOSE,
    ARG_QUOTE, // a character constant: its characters belong to the argument whatever they are
};

constexpr std::array<std::uint8_t, 128> argument_chars() {
    std::array<std::uint8_t, 128> kinds{};
    kinds[' '] = kinds['\t'] = ARG_BLANK;
    kinds[0] = kinds[';'] = ARG_END;
    kinds[','] = ARG_COMMA;
    kinds['('] = kinds['['] = ARG_OPEN;
    kinds[')'] = kinds[']'] = ARG_CLOSE;
    kinds['\''] = kinds['"'] = ARG_QUOTE;
    return kinds;
}
constexpr std::array<std::uint8_t, 128> ARGUMENT_CHARS = argument_chars();

// One argument: ^/text/ with any delimiter, or the characters up to a comma (when `at_comma`) or
// the end of the statement; commas inside parentheses, brackets or a character constant do not
// count. Blanks around the argument are dropped. The argument is taken from the line as written:
// where it stands in the line buffer.
ArgSpan read_argument(bool at_comma) {
    int c = skip_blanks();
    const char *line = as.line_buffer.data();
    if (c == '^') {
        const int delimiter = get_char();
        if (delimiter == 0)
            raise_q();
        const std::size_t start = as.line_pos;
        std::size_t end;
        do {
            end = as.line_pos;
            c = get_char();
            if (c == 0)
                raise_q();
        } while (c != delimiter);
        return line_span(start, end);
    }
    unget_char(c);
    // Calls are frequent: the line is scanned here directly, each character read as get_char
    // reads it (bit 7 cleared; a 0x80 byte ends the statement like the end of the line), and
    // looked up once in a table, so that an ordinary character costs one test.
    const std::size_t start = as.line_pos;
    std::size_t end = start; // after the last character that is not a blank
    std::size_t pos = start;
    int depth = 0;
    for (; pos < LINE_BUFFER_SIZE - 1; ++pos) {
        c = line[pos] & 0x7F;
        const std::uint8_t kind = ARGUMENT_CHARS[static_cast<std::size_t>(c)];
        if (kind == ARG_PLAIN) {
            end = pos + 1;
            continue;
        }
        if (kind == ARG_BLANK)
            continue;
        if (kind == ARG_END || (kind == ARG_COMMA && at_comma && depth == 0))
            break;
        if (kind == ARG_OPEN) {
            ++depth;
        } else if (kind == ARG_CLOSE) {
            depth -= depth > 0 ? 1 : 0;
        } else if (kind == ARG_QUOTE) {
            as.line_pos = pos + 1;
            read_quoted_char(-1);
            if (c == '"')
                read_quoted_char(-1);
            pos = as.line_pos - 1;
        }
        end = pos + 1;
    }
    as.line_pos = pos; // the end is read again by the caller
    return line_span(start, end);
}

// Arguments separated by commas up to the end of the statement, empty ones counted: where each
// stands in the line buffer, appended to `spans`.
void read_arguments(std::vector<ArgSpan> &spans) {
    if (!more_operands())
        return;
    for (;;) {
        spans.push_back(read_argument(true));
        const int c = skip_blanks();
        if (c == ',')
            continue;
        unget_char(c);
        if (c != 0 && c != ';')
            raise_q();
        return;
    }
}

// What a byte means to the quick reading of a call's arguments; anything else (a parenthesis,
// a bracket, a character constant, a byte with bit 7 set) is left to read_arguments.
enum : std::uint8_t { QUICK_PLAIN, QUICK_BLANK, QUICK_COMMA, QUICK_END, QUICK_OTHER };

constexpr std::array<std::uint8_t, 256> quick_argument_bytes() {
    std::array<std::uint8_t, 256> kinds{};
    for (std::size_t c = 0; c < kinds.size(); ++c) {
        const std::uint8_t kind = c < 128 ? ARGUMENT_CHARS[c] : std::uint8_t{ARG_QUOTE};
        kinds[c] = kind == ARG_PLAIN   ? QUICK_PLAIN
                   : kind == ARG_BLANK ? QUICK_BLANK
                   : kind == ARG_COMMA ? QUICK_COMMA
                   : kind == ARG_END   ? QUICK_END
                                       : QUICK_OTHER;
    }
    return kinds;
}
constexpr std::array<std::uint8_t, 256> QUICK_ARGUMENT_BYTES = quick_argument_bytes();

// The arguments of a call, as read_arguments reads them, for the common case of arguments
// made of plain characters and blanks, in one pass over the line; false (nothing read) when
// the line holds anything else.
bool read_plain_arguments(std::vector<ArgSpan> &spans) {
    const auto *line = reinterpret_cast<const unsigned char *>(as.line_buffer.data());
    std::size_t pos = as.line_pos;
    while (QUICK_ARGUMENT_BYTES[line[pos]] == QUICK_BLANK)
        ++pos;
    std::uint8_t kind = QUICK_ARGUMENT_BYTES[line[pos]];
    if (kind == QUICK_END) {
        as.line_pos = pos;
        return true;
    }
    for (;;) {
        // pos: the argument's first character that is not a blank.
        if (line[pos] == '^')
            return false;
        const std::size_t start = pos;
        std::size_t end = pos;
        for (;; ++pos) {
            kind = QUICK_ARGUMENT_BYTES[line[pos]];
            if (kind == QUICK_PLAIN)
                end = pos + 1;
            else if (kind != QUICK_BLANK)
                break;
        }
        if (kind == QUICK_OTHER)
            return false;
        spans.push_back(line_span(start, end));
        if (kind == QUICK_END)
            break;
        ++pos; // the comma
        while (QUICK_ARGUMENT_BYTES[line[pos]] == QUICK_BLANK)
            ++pos;
        if (QUICK_ARGUMENT_BYTES[line[pos]] == QUICK_OTHER)
            return false;
    }
    as.line_pos = pos;
    return true;
}

// The arguments read into the expansion's spans (in `text`: the line buffer, which its lines
// will overwrite, or a call's form) are copied into its own text, in one piece; each of the
// `params` parameters gets its argument, or none.
void take_arguments(Expansion &e, std::size_t params, const char *text) {
    e.arg_count = static_cast<int>(e.args.size());
    e.longest_arg = 0;
    if (!e.args.empty()) {
        const std::size_t first = e.args.front().start;
        const std::size_t end = e.args.back().start + e.args.back().length;
        std::memcpy(e.arg_text.data(), text + first, end - first);
        const std::size_t kept = std::min(e.args.size(), params);
        for (std::size_t k = 0; k < kept; ++k) {
            ArgSpan &a = e.args[k];
            a.start = static_cast<std::uint16_t>(a.start - first);
            e.longest_arg = std::max<std::int32_t>(e.longest_arg, a.length);
        }
    }
    e.args.resize(params);
}

void define_macro() {
    Recording &r = begin_recording(MACRO_DEFINE);
    std::string name;
    read_name(name);
    // A mnemonic, a directive or a macro of this pass keeps its meaning: this body is dropped.
    if (find_mnemonic(name) || find_macro(name))
        raise_error('m', ErrorSubject{ErrorAbout::macro_name_taken, name});
    else
        r.body = std::make_unique<Macro>();
    std::vector<std::string> scratch;
    std::vector<std::string> &params = r.body ? r.body->params : scratch;
    if (r.body) {
        r.body->name = store_string(name);
        r.body->memo_definition = memo_definition_number();
    }
    int c = skip_blanks();
    if (c != ',')
        unget_char(c);
    if (more_operands()) {
        do {
            std::string param;
            read_name(param);
            if (param_index(params, param) >= 0)
                raise_error('m', ErrorSubject{ErrorAbout::parameter_repeated, param});
            else
                params.push_back(param);
        } while ((c = skip_blanks()) == ',');
        unget_char(c);
        if (c != 0 && c != ';')
            raise_q();
    }
    report_cut_on_opening_line(r);
}

void begin_block(std::uint8_t kind) {
    Recording &r = begin_recording(kind);
    r.body = std::make_unique<Macro>();
    r.body->name = kind == MACRO_REPT ? ".rept" : kind == MACRO_IRP ? ".irp" : ".irpc";
    r.memo_site = memo_line_site();
    if (kind == MACRO_REPT) {
        r.count = eval_absolute();
    } else {
        std::string param;
        read_name(param);
        r.body->params.push_back(param);
        const int c = skip_blanks();
        if (c == ',') {
            if (kind == MACRO_IRP) {
                std::vector<ArgSpan> spans;
                read_arguments(spans);
                for (const ArgSpan &a : spans)
                    r.items.emplace_back(as.line_buffer.data() + a.start, a.length);
            } else {
                for (char ch : read_text_operand())
                    r.items.emplace_back(1, ch);
            }
        } else {
            unget_char(c);
            if (c != 0 && c != ';')
                raise_q();
        }
    }
    report_cut_on_opening_line(r);
}

// A block is expanded where it ends, once per repetition.
void expand_block(Recording &r) {
    if (!r.body || r.body->body.empty())
        return;
    const std::int32_t repetitions =
        r.kind == MACRO_REPT ? r.count : static_cast<std::int32_t>(r.items.size());
    if (repetitions <= 0)
        return;
    Expansion *e = new_expansion();
    if (!e)
        raise_error('q', refused_expansion());
    end_body(*r.body);
    e->block = std::move(r.body);
    e->macro = e->block.get();
    e->items = std::move(r.items);
    e->repeats_left = repetitions - 1;
    e->memo_site = r.memo_site;
    start_expansion();
}

void end_definition() {
    if (!as.recording.active)
        raise_error('q', ErrorSubject{ErrorAbout::endm_without_opening});
    Recording r = std::move(as.recording);
    as.recording = Recording{};
    as.list_mode = LIST_SOURCE;
    if (r.kind == MACRO_DEFINE) {
        if (r.body)
            add_macro(std::move(r.body));
        return;
    }
    // The expansion is listed after this line, which shows where it starts.
    as.list_mode = LIST_CODE;
    expand_block(r);
}

} // namespace

void reset_macros() {
    last_found = nullptr;
    std::fill(as.macro_of_definition.begin(), as.macro_of_definition.end(), nullptr);
    if (as.pass_index == 0)
        std::fill(as.pass0_macro_name.begin(), as.pass0_macro_name.end(), nullptr);
    as.macro_index.clear();
    as.macro_store.clear();
    as.recording = Recording{};
    as.cut_openers_before = std::move(as.cut_openers);
    as.cut_openers.clear();
}

void macro_directive(const Mnemonic &m) {
    switch (m.value) {
    case MACRO_DEFINE: define_macro(); break;
    case MACRO_END: end_definition(); break;
    case MACRO_REPT:
    case MACRO_IRP:
    case MACRO_IRPC: begin_block(static_cast<std::uint8_t>(m.value)); break;
    case MACRO_EXIT:
        as.list_mode = LIST_SOURCE;
        if (!exit_innermost_expansion())
            raise_error('o');
        break;
    default: raise_error('o'); break;
    }
}

bool record_body_line() {
    Recording &r = as.recording;
    const int operation = body_line_operation();
    if (operation == MACRO_END) {
        if (r.nesting == 0)
            return false;
        --r.nesting;
    } else if (opens_body(operation)) {
        ++r.nesting;
    }
    if (r.body) {
        BodyLine &line = r.body->body.emplace_back();
        const std::size_t base = r.body->text.size();
        r.body->text.append(as.line_buffer.data());
        line.origin = origin_in(*r.body, r.kind != MACRO_DEFINE);
        find_parameters(*r.body, line, base);
        find_leading_mnemonic(*r.body, line);
    }
    as.list_mode = LIST_SOURCE;
    // The line was cut where it held text: what is kept of it is stored.
    if (as.line_rest == LINE_REST_TEXT)
        note_error('q');
    return true;
}

void end_recording_cut_short() {
    Recording r = std::move(as.recording);
    as.recording = Recording{};
    as.cut_openers.push_back(r.opener_line);
    // Normally the opening line was given the error already (the previous pass found the cut).
    if (as.pass_index == 2 && !r.cut_reported)
        report_error_at('q', ErrorAbout::definition_not_ended, r.opener_file, r.opener_line_number);
    if (r.kind == MACRO_DEFINE && r.body)
        add_macro(std::move(r.body));
}

const Macro *find_macro(std::string_view name) {
    if (as.macro_index.empty())
        return nullptr;
    if (last_found && same_name_folded(last_found->name, name))
        return last_found;
    // Every statement whose name is no mnemonic looks here: the folded name is built on the
    // stack (names are read at most NAME_MAX_CHARS long), so that a look-up copies little.
    std::array<char, NAME_MAX_CHARS> folded;
    if (name.size() > folded.size())
        return as.macro_index.find(macro_key(name));
    for (std::size_t i = 0; i < name.size(); ++i)
        folded[i] = fold(static_cast<unsigned char>(name[i]));
    const Macro *m = as.macro_index.find(std::string_view(folded.data(), name.size()));
    if (m)
        last_found = m;
    return m;
}

namespace {

// The call of `m`, its arguments read into `e` from `text`.
// The arguments of a call's form at `args` (their count, the length of their text, the text,
// each one's start and length): their spans put in `e`; returns their text.
const char *form_arguments(Expansion &e, const std::uint8_t *args) {
    const std::size_t count = args[0];
    const std::uint8_t *spans = args + 2 + args[1];
    e.args.resize(count);
    for (std::size_t k = 0; k < count; ++k)
        e.args[k] = ArgSpan{spans[2 * k], spans[2 * k + 1]};
    return reinterpret_cast<const char *>(args + 2);
}

void open_call(const Macro &m, Expansion *e, const char *text) {
    take_arguments(*e, m.params.size(), text);
    e->macro = &m;
    e->is_call = true;
    e->memo_site = memo_call_site(m);
    // Arguments beyond the parameters are not used.
    const bool too_many = static_cast<std::size_t>(e->arg_count) > m.params.size();
    start_expansion();
    if (too_many)
        raise_error('q', ErrorSubject{ErrorAbout::too_many_arguments, m.name,
                                      static_cast<std::int32_t>(m.params.size())});
}

} // namespace

void call_macro(const Macro &m) {
    as.list_mode = LIST_CODE;
    Expansion *e = new_expansion();
    if (!e)
        raise_error('q', refused_expansion());
    if (!read_plain_arguments(e->args)) {
        e->args.clear();
        read_arguments(e->args);
    }
    if (form_recording())
        form_note_call(m, e->args);
    open_call(m, e, as.line_buffer.data());
}

bool call_lines_fit(const Macro &m, const std::uint8_t *args) {
    const std::size_t kept = std::min<std::size_t>(args[0], m.params.size());
    const std::uint8_t *spans = args + 2 + args[1];
    std::int32_t longest = 0;
    for (std::size_t k = 0; k < kept; ++k)
        longest = std::max<std::int32_t>(longest, spans[2 * k + 1]);
    return longest <= m.lines_fit_arguments_up_to;
}

const Expansion &take_deferred_arguments(const Macro &m, const std::uint8_t *args) {
    if (as.expansion_depth == as.expansions.size())
        as.expansions.emplace_back();
    Expansion &e = as.expansions[as.expansion_depth];
    take_arguments(e, m.params.size(), form_arguments(e, args));
    e.macro = &m;
    return e;
}

void replay_call(FormReader &form) {
    as.list_mode = LIST_CODE;
    const Macro &m = *as.macro_of_definition[form.byte()];
    Expansion *e = new_expansion();
    if (!e)
        raise_error('q', refused_expansion());
    open_call(m, e, form_arguments(*e, form.at));
}

std::string read_text_operand() {
    const ArgSpan a = read_argument(false);
    return std::string(as.line_buffer.data() + a.start, a.length);
}
