// The whole state of the assembler in one place: the records of the tables, the expression
// result, and `AsmState`, the single global record every stage of kavasm reads and changes.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "file_handle.h"
#include "name_index.h"
#include "output/output_file.h"

struct Area;
struct Bank;
struct Symbol;
struct TempSymbol;

// Symbol flags.
enum : std::uint8_t {
    SYM_LOCAL = 0x01,    // never made global by -g or -a
    SYM_GLOBAL = 0x02,   // exported, or imported while undefined
    SYM_ASSIGNED = 0x04, // value came from an assignment: redefinition allowed
    SYM_MULTIPLE = 0x08, // defined twice as a label (marked in pass 0)
    SYM_LAST = 0x20,     // last built-in symbol
};

// Symbol types.
enum : std::uint8_t { SYM_UNDEFINED = 0, SYM_DEFINED = 1 };

struct Symbol {
    Symbol *next = nullptr;          // hash chain
    TempSymbol *temp_list = nullptr; // temporary labels of this symbol's scope
    const char *name = "";           // in the string pool
    std::uint8_t type = SYM_UNDEFINED;
    std::uint8_t flags = 0;
    std::uint32_t ordinal = 0; // its place in symbol_by_ordinal (line forms name symbols so)
    Area *area = nullptr;      // absent: absolute
    std::uint16_t object_index = 0;
    std::uint16_t temp_count = 0; // temporary labels in temp_list, counted up to the index's need
    std::int32_t value = 0;
};

struct TempSymbol {
    TempSymbol *next = nullptr;
    std::int32_t number = 0;
    std::uint16_t flags = 0; // SYM_MULTIPLE: defined twice in its scope
    Area *area = nullptr;
    std::int32_t value = 0;
};

// Area flags: low byte attribute values, high byte marks of the pairs given explicitly.
enum : std::uint16_t {
    AREA_CON = 0x0400,
    AREA_OVR = 0x0404,
    AREA_REL = 0x0800,
    AREA_ABS = 0x0808,
    AREA_NOPAG = 0x1000,
    AREA_PAG = 0x1010,
    AREA_CSEG = 0x4000,
    AREA_DSEG = 0x4040,
    AREA_BANK = 0x8080,
    AREA_ABS_BIT = 0x0008,   // the absolute attribute value
    AREA_UNIT_MASK = 0x0003, // bytes per address unit - 1 (always 0 here)
    AREA_USED = 0x0100,      // set once any byte is emitted into the area
};

struct Area {
    Area *next = nullptr;
    Bank *bank = nullptr;
    const char *name = "";
    std::uint16_t number = 0;
    std::int32_t size = 0;         // location counter, stored whenever the area is left
    std::int32_t saved_shrink = 0; // phase_shrink when the area was last left
    std::uint16_t flags = 0;
};

// Bank flags: which attributes were given.
enum : std::uint16_t { BANK_BASE = 0x01, BANK_SIZE = 0x02, BANK_FSFX = 0x04, BANK_MAP = 0x08 };

struct Bank {
    Bank *next = nullptr;
    const char *name = "";
    const char *suffix = nullptr; // FSFX, absent when not given
    std::uint16_t number = 0;
    std::int32_t base = 0;
    std::int32_t size = 0;
    std::int32_t map = 0;
    std::uint16_t flags = 0;
};

struct Mnemonic {
    const char *name = "";
    std::uint8_t kind = 0;
    std::uint8_t flags = 0;  // MNEMONIC_LAST_ROW on the last entry of the table
    std::uint16_t index = 0; // its place in mnemonic_by_index
    std::uint32_t value = 0;
};

// The result of an expression. `area` is the base when the value is relocatable; when
// `external` is 1 the base is `symbol`, an undefined global symbol, and `area` is absent.
struct Expr {
    std::uint8_t mode = 0;
    std::uint8_t external = 0;
    std::int32_t value = 0;
    Area *area = nullptr;
    Symbol *symbol = nullptr;
    std::uint8_t reloc_flags = 0;
};

struct Define {
    Define *next = nullptr;
    const char *name = "";
    std::string text; // at most 78 characters
    std::uint16_t active = 0;
};

// How the listing shows a line.
enum : std::uint8_t {
    LIST_NONE = 0,
    LIST_SOURCE = 1,
    LIST_ADDRESS = 2,
    LIST_BLOCK = 3,
    LIST_CODE = 4,
    LIST_VALUE = 5,
};

// What a source line longer than LINE_READ_MAX characters had past them (the reader looks, the
// line loop judges): nothing, only blanks, a comment (or text the assembler would not read:
// after a NUL), or text.
enum : std::uint8_t { LINE_REST_NONE, LINE_REST_BLANKS, LINE_REST_COMMENT, LINE_REST_TEXT };

// `cycle_info`: the line's instruction cycle count for the listing. A value with the bit
// CYCLE_NO_COUNT set shows no count.
inline constexpr int CYCLE_NO_COUNT = 0x80;     // set before every statement
inline constexpr int CYCLE_UNKNOWN_KIND = 0xFE; // an instruction kind the encoder does not know
inline constexpr int CYCLE_SETDP = 0xFF;        // .setdp, which emits no code

// A command-line source file or an open include file.
struct SourceFile {
    std::string name; // full name as opened (at most 79 characters)
    FileHandle file;
    int dir_length = 0;
    std::uint16_t line_number = 0;
    // Bytes read ahead from `file` in large blocks; lines are cut from here (the source reader).
    // Left uninitialized when allocated: a short file touches only the memory it fills.
    std::unique_ptr<char[]> read_buffer;
    std::size_t read_capacity = 0;
    std::size_t read_pos = 0;
    std::size_t read_end = 0;
    bool block_has_cr = false; // a CR somewhere in the bytes read ahead
    // Tells this reading of the file from every other (a new number each time reading starts).
    std::uint32_t serial = 0;
    // Where lines lie in the file, for the line memo: the byte read_buffer[0] came from, and the
    // file's number by name (0: not known again).
    std::uint64_t block_offset = 0;
    std::uint8_t memo_file = 0;
};

// What an error is about, where the place that raises it knows: --diagnostics=gnu names it in
// words. The default report shows only the letters.
enum class ErrorAbout : std::uint8_t {
    nothing,
    undefined_symbol,       // name
    undefined_temp_label,   // value: its number
    unknown_mnemonic,       // name
    unknown_area_attribute, // name
    unknown_bank_attribute, // name
    unknown_bank,           // name
    unknown_area,           // name
    include_not_opened,     // name as written
    include_too_deep,
    conditional_too_deep,
    else_misplaced, // no .if open, or a second .else
    endif_without_if,
    branch_out_of_range,      // name: the target as written; value: its address; distance
    label_defined_again,      // name; key: the symbol
    temp_label_defined_again, // value: its number; key: the label
    label_moved,              // name (phase error)
    temp_label_moved,         // value: its number (phase error)
    define_changed,           // name
    area_restated,            // name
    bank_restated,            // name
    module_renamed,           // name
    org_in_relocatable_area,
    page_not_aligned,     // value: the page
    division_by_zero,     // value: the operator
    macro_name_taken,     // name: a mnemonic, directive or macro of this pass
    parameter_repeated,   // name
    definition_not_ended, // the file ends inside a .macro or block
    endm_without_opening,
    expansion_too_deep,
    too_many_arguments, // name: the macro; value: its parameters
    expansion_conditional_open,
    expansion_runaway,
};

struct ErrorSubject {
    ErrorAbout about = ErrorAbout::nothing;
    std::string_view name{};
    std::int32_t value = 0;
    std::int32_t distance = 0;
    const void *key = nullptr;
};

// One error of the current line as --diagnostics=gnu reports it.
struct LineDiagnostic {
    char letter = 0;
    ErrorAbout about = ErrorAbout::nothing;
    std::string name;
    std::int32_t value = 0;
    std::int32_t distance = 0;
    std::string first_place; // label_defined_again: "FILE:LINE" of the first definition
};

// --define=NAME[=VALUE]: VALUE as written, "1" when none was given.
struct CommandLineDefine {
    std::string argument; // the whole argument, for its error report
    std::string name;
    std::string value;
};

inline constexpr int MAX_SOURCE_FILES = 6;
inline constexpr int MAX_INCLUDE_DEPTH = 6;
inline constexpr int MAX_COND_DEPTH = 10;
inline constexpr std::size_t LINE_BUFFER_SIZE = 256; // 255 characters and NUL
inline constexpr std::size_t LINE_READ_MAX = 127;    // characters of a line assembled
inline constexpr std::size_t NAME_MAX_CHARS = 79;
inline constexpr std::size_t LIST_BYTES_MAX = 128;
inline constexpr int SIZE_BITS_WORDS = 512;
inline constexpr int HASH_CHAINS = 64;

// Macros. A body (of a macro, or of a .rept, .irp or .irpc block) keeps each line as written,
// with the places where a parameter stands found once, so that an expansion only joins pieces.

// Where a line of an expansion comes from, for error reports: the macro (or the block's
// directive, ".rept", ".irp" or ".irpc") and the file and line of the body line that produced
// it. `macro` is null for a line read from a file.
struct LineOrigin {
    const char *macro = nullptr;
    bool block = false;
    const char *file = "";
    unsigned line = 0;
};

// A body line is a run of pieces, each a text as written (at most COPY_PADDING bytes) followed
// by the argument of a parameter (or by nothing).
struct BodyPiece {
    std::size_t start = 0; // of the text, in the body's `text`
    std::uint16_t length = 0;
    std::int16_t param = -1; // the parameter standing after the text; -1: none
};

struct BodyLine {
    std::size_t first_piece = 0; // in the body's `pieces`
    std::int32_t piece_count = 0;
    // The longest argument (at most COPY_PADDING) with which the expanded line surely fits in
    // the line buffer with COPY_PADDING bytes to spare (any, when no parameter stands in it;
    // -1: none).
    std::int32_t fits_arguments_up_to = 0;
    LineOrigin origin;
    // The mnemonic or directive the line starts with (after blanks), when its name is the
    // body's own text and reads the same in every expansion, and the offset past the name.
    const Mnemonic *mnemonic = nullptr;
    std::uint16_t name_end = 0;
};

// Bytes readable past the end of any text an expansion copies from (a body's text, the
// arguments), so that a short piece is copied in one fixed-size move.
inline constexpr std::size_t COPY_PADDING = 16;

// What an argument is to a line template: the kinds of text a template can put in its slot as
// the term reading it would give (line_templates.h), or none of them.
enum : std::uint8_t {
    ARG_OTHER,
    ARG_NUMBER,          // decimal digits
    ARG_NEGATIVE_NUMBER, // '-' and decimal digits
    ARG_NAME,            // a symbol's name that is no register's
};

// A piece of a line template: operations copied from the form it was learnt from, then a slot
// (the term of a parameter's argument), a branch target's read positions (which move with the
// arguments' lengths), or nothing more.
enum : std::uint8_t { PART_SLOT, PART_SPAN, PART_TAIL };
struct TemplatePart {
    std::uint16_t copy_from = 0;
    std::uint16_t copy_length = 0;
    std::uint8_t kind = PART_TAIL;
    std::uint8_t param = 0;     // a slot's parameter
    std::uint8_t arg_class = 0; // and the kind of argument it takes
    // A span's positions, each as the arguments of the slots before it leave it: its place with
    // their text taken out, and how many slots stand before it.
    std::uint8_t start_base = 0;
    std::uint8_t end_base = 0;
    std::uint8_t start_slots = 0;
    std::uint8_t end_slots = 0;
};

// Pass 0: the form of a body line's expansion with a slot where each parameter's argument is
// read as a term, learnt from one expansion, so that the next ones need not join and read the
// line (line_templates.h).
// An argument as a template's slot takes it: its kind (ARG_...), a number's value, and a name's
// symbol, found when a slot first takes it (as reading it would make the symbol there).
struct TemplateArgument {
    std::uint8_t arg_class = ARG_OTHER;
    std::int32_t value = 0;
    Symbol *symbol = nullptr;
};

struct TemplateSlot {
    std::uint8_t param = 0;
    std::uint8_t arg_class = 0; // ARG_NUMBER or ARG_NAME
};
struct LineTemplate {
    bool ready = false;
    bool spans = false;            // a part is a span
    std::uint8_t radix = 0;        // the form's default radix (0: none was read)
    std::uint16_t base_length = 0; // of the line without the arguments' text
    // The operations of the form learnt from, followed by room to move them in words.
    std::vector<std::uint8_t> ops;
    std::vector<TemplatePart> parts;
    std::vector<TemplateSlot> slots; // the slots' parts in order
};

struct Macro {
    const char *name = ""; // the macro's name, or ".rept", ".irp", ".irpc" for a block
    std::vector<std::string> params;
    std::vector<BodyLine> body;
    std::vector<BodyPiece> pieces;
    // The texts of every body line one after the other; COPY_PADDING bytes follow once the body
    // is ended, before it is ever expanded.
    std::string text;
    // The line memo's number for the place of its .macro line (0: not known again).
    std::uint8_t memo_definition = 0;
    // Once the body is ended: the longest argument with which every line fits (the least of the
    // lines' fits_arguments_up_to).
    std::int32_t lines_fit_arguments_up_to = INT32_MAX;
    // Pass 0: what the expansions so far taught of each body line (none until one is learnt). A
    // cache beside the definition, which expanding it does not change.
    mutable std::vector<LineTemplate> templates;
};

// A definition or block being recorded: its lines are stored, not assembled, up to its .endm.
struct Recording {
    bool active = false;
    std::uint8_t kind = 0;          // the directive's value: MACRO_DEFINE, MACRO_REPT ...
    std::unique_ptr<Macro> body;    // null: recorded to find its end, then dropped
    int nesting = 0;                // definitions and blocks opened inside the body, not yet ended
    std::int32_t count = 0;         // .rept
    std::vector<std::string> items; // .irp, .irpc: one per repetition
    std::uint32_t file_serial = 0;  // the file it began in: its end ends the definition
    std::uint32_t opener_line = 0;  // the opening line's number among the lines of the pass
    bool cut_reported = false;      // the opening line already carries the error for the cut
    const char *opener_file = "";   // the place a report of the opening line names
    unsigned opener_line_number = 0;
    std::uint64_t memo_site = 0; // a block's place for the line memo (memo_line_site)
};

struct ArgSpan {
    std::uint16_t start = 0;
    std::uint16_t length = 0;
};

// An open expansion: a macro call or a block, repeated for each of its repetitions.
struct Expansion {
    // What taking each line reads, together at the start.
    const Macro *macro = nullptr;
    std::size_t next_line = 0;
    std::size_t line_count = 0; // of the body, or up to next_line after .mexit
    int include_depth = -1;     // include level it was called at
    std::int32_t longest_arg = 0;
    // What the line memo knows its lines by (0: nothing, they are never known again), and the
    // lines it gave so far (the expanded-line limit keeps the count small).
    std::uint64_t memo_site = 0;
    std::uint32_t memo_lines = 0;
    bool is_call = false; // a macro call (not a block): .narg counts its arguments
    bool exited = false;  // .mexit
    // The arguments, taken from the call line (or a block's item) into one text, and where each
    // parameter's stands in it (a parameter without an argument has none): a call allocates
    // nothing once its slot has room.
    std::vector<ArgSpan> args; // one per parameter
    std::array<char, LINE_BUFFER_SIZE + COPY_PADDING> arg_text{};
    int arg_count = 0;              // arguments written in the call
    std::unique_ptr<Macro> block;   // a block's body lives as long as its expansion
    std::vector<std::string> items; // .irp, .irpc: the argument of each repetition
    std::size_t item = 0;
    std::int32_t repeats_left = 0; // repetitions after the current one
    // Pass 0: what each argument is to a line template, found when a template first asks.
    std::vector<TemplateArgument> arg_terms;
    bool arg_classes_known = false;
    // What the caller had, restored when the expansion ends.
    Symbol *caller_scope = nullptr;
    std::int16_t caller_skip_depth = 0;
    int caller_cond_depth = 0;
    std::array<std::uint8_t, MAX_COND_DEPTH + 1> caller_cond_result{};
    std::array<std::int16_t, MAX_COND_DEPTH + 1> caller_cond_skip_saved{};
};

// Temporary labels are found through one index keyed by scope and number, so that a scope with
// thousands of them costs nothing per look-up; each scope still keeps its own list.
struct TempKey {
    const Symbol *scope;
    std::int32_t number;
    bool operator==(const TempKey &) const = default;
};
struct TempKeyHash {
    std::size_t operator()(const TempKey &k) const {
        return std::hash<const void *>()(k.scope) ^
               (static_cast<std::size_t>(k.number) * 0x9E3779B97F4A7C15ull);
    }
};

// The line memo (line_memo.cpp): what pass 0 learns of each line for pass 1.

// What the statement of a line did in pass 0, gathered while it is assembled.
enum : std::uint8_t { MEMO_NONE, MEMO_DATA, MEMO_MACHINE };

// Why a line cannot be skipped, besides its kind and errors.
enum : std::uint8_t {
    PROBE_TRAILING = 0x01,     // a statement came after the measured one
    PROBE_ABANDONED = 0x02,    // error q dropped a statement
    PROBE_AREA_CHANGED = 0x04, // the statement left its area
};

struct LineProbe {
    std::uint8_t kind = MEMO_NONE; // of the latest statement other than a label
    bool size_from_text = false;   // the encoder found the size in the text, not in values
    std::uint8_t faults = 0;
    std::uint8_t statements = 0; // other than labels (a line of 127 characters holds few)
    std::uint8_t labels = 0;
    std::int32_t delta = 0; // location units the measured statement advanced
};

// A line's entry: 0 when pass 1 assembles it in full, else the location units its statement
// advances, MEMO_ENTRY_MACHINE for an instruction (pass 1 still gives it its -j/-y line
// symbol), and MEMO_ENTRY_NO_LABEL when no label stands before the statement (pass 1 then
// reads nothing of the line).
inline constexpr std::uint8_t MEMO_ENTRY_MACHINE = 0x80;
inline constexpr std::uint8_t MEMO_ENTRY_NO_LABEL = 0x40;
inline constexpr std::int32_t MEMO_DELTA_MAX = 0x3F;
inline constexpr std::size_t MEMO_FILES_MAX = 254;
// The file number of the lines of an expansion whose text the memo can tell again.
inline constexpr std::uint8_t MEMO_EXPANSION_FILE = 255;
// Definitions (by the place of their .macro line) the memo tells apart.
inline constexpr std::size_t MEMO_DEFINITIONS_MAX = 255;

// Where a line lies in a file: which file (by number) and at which byte.
struct MemoPlace {
    std::uint64_t offset = 0;
    std::uint8_t file = 0;
    bool operator==(const MemoPlace &) const = default;
};

struct LineMemo {
    bool enabled = true; // a test turns it off to compare outputs; kept across runs for it
    // The line just read (the source reader and the expansions set them): its file's number
    // (0: a line not to be known again), the byte it starts at and the byte after it. A line of
    // an expansion has MEMO_EXPANSION_FILE, the expansion's site as both bytes, and its place
    // among the expansion's lines and the place after it as positions (which only such a line
    // sets, and only it reads).
    std::uint8_t line_file = 0;
    std::uint64_t line_start = 0;
    std::uint64_t line_end = 0;
    std::uint32_t line_position = 0;
    std::uint32_t line_end_position = 0;
    std::vector<std::string> file_names; // file number k names file_names[k - 1]
    // Definition number k was opened at definitions[k - 1] (kept from pass 0 to the passes
    // after it).
    std::vector<MemoPlace> definitions;
    LineProbe probe;
    std::uint8_t skip = 0; // pass 1: the entry of the current line when its statement is skipped
    std::uint32_t lines_skipped = 0; // in pass 1 (tests look at it)
    int errors_before = 0;           // error count before the line was read
};

// Line forms (line_forms.cpp): what pass 0 read of each line, for the passes after it.

// Bytes a line's form may take (every operation but a few reads at least one character of the
// line and takes at most five bytes: no line comes near), and the chunks of the store the forms
// are kept in. An entry's length byte is FORM_LONG_LENGTH for a form of that length or longer
// (two more bytes give it), FORM_CHUNK_NEXT where the run goes on in the next chunk.
inline constexpr std::size_t FORM_BYTES_MAX = 1024;
inline constexpr std::uint8_t FORM_LONG_LENGTH = 254;
inline constexpr std::uint8_t FORM_CHUNK_NEXT = 255;
inline constexpr std::uint8_t FORM_ALONE = 0x80;
// With the radix of a macro call's line: its form stands for it only while the macro it called
// is defined again as it was (known_call).
inline constexpr std::uint8_t FORM_CALLS = 0x40;
inline constexpr std::uint32_t FORM_NO_LINE = 0xFFFFFFFF;
inline constexpr std::size_t FORM_CHUNK_BYTES = 64 * 1024;
// Operands an expression's form may hold waiting for their operator: each but the first needs
// a term and an operator read before it, so a line holds no more than this.
inline constexpr int FORM_STACK_MAX = static_cast<int>(LINE_BUFFER_SIZE / 2 + 1);

// Lines read one after the other from one file (or expansion) in pass 0, from `first_line` (its
// number among the lines of the pass) up to `end_line`, the first of them where the line memo
// places it; their entries follow one another in the store from `data`.
struct FormRun {
    std::uint32_t first_line = 0;
    std::uint32_t end_line = 0;
    std::uint64_t offset = 0;
    std::uint32_t position = 0;
    std::uint8_t file = 0;
    // Found by the first pass after pass 0 that takes the run as an expansion whole: 1 + the
    // radix of its lines when every line's form stands for it, with no call among them (0: not
    // found so).
    std::uint8_t forms_stand = 0;
    std::uint16_t area = 0; // the area its line memo entries were learnt in
    const std::uint8_t *data = nullptr;
};

// Where the next line must lie to be the line of an entry: its number among the lines of the
// pass and its place, as the line memo places lines.
struct FormPlace {
    std::uint32_t line = FORM_NO_LINE;
    std::uint64_t offset = 0;
    std::uint32_t position = 0;
    std::uint8_t file = 0;
};

// Pass 0: the form of the line being assembled, written into the store while it is read.
struct FormRecorder {
    bool on = false;                   // the line's labels and statement are written down
    bool terms = false;                // and the terms and operators of the statement's expressions
    bool spoiled = false;              // the line took a way a form cannot hold
    bool statement = false;            // a statement was written down: nothing may follow it
    bool reads_on = false;             // its reading goes on from where the form says
    bool call = false;                 // the statement is a macro call
    std::uint8_t radix = 0;            // the default radix a number was read in (0: none was)
    std::uint8_t *entry = nullptr;     // the line's entry in the store: its length, then the form
    std::uint8_t *out = nullptr;       // where the next operation goes
    std::uint8_t *limit = nullptr;     // the last place one may begin, unless watched
    std::uint8_t *bytes_run = nullptr; // the count of the FORM_BYTES run written last, if last
    // The last place one may begin (a watched line's limit lies before its first operation).
    std::uint8_t *room_limit = nullptr;
};

// A macro call whose expansion the line forms stand for whole: its lines are handled after the
// call line without the expansion being opened.
struct DeferredExpansion {
    const Macro *macro = nullptr;        // none deferred
    std::uint64_t site = 0;              // the expansion's line memo site
    const std::uint8_t *entry = nullptr; // the entry of its first line
    const std::uint8_t *args = nullptr;  // the arguments in the call's form, for a listing
};

struct LineForms {
    bool enabled = true; // a test turns them off to compare outputs; kept across runs for it
    // Each line of a run has an entry: its length (0: nothing is known of the line), its line
    // memo entry, the default radix its numbers were read in (with FORM_ALONE when its form
    // stands for its text wherever the text would be read), the bytes it takes in its file (0:
    // not known; 1 for a line of an expansion), and its form (none: FORM_END at once). An entry
    // of length FORM_CHUNK_NEXT says the run goes on at the start of the next chunk, which the
    // bytes after it point to. Chunks are never moved: runs and entries are found by pointers
    // into them.
    std::vector<std::unique_ptr<std::uint8_t[]>> chunks;
    std::uint8_t *write_at = nullptr; // pass 0: where the next entry goes, in the last chunk
    std::uint8_t *write_end = nullptr;
    // A program of many calls has two runs a call: kept in blocks, which a growing vector's
    // copies (each into fresh pages) would cost more than the runs themselves.
    std::deque<FormRun> runs;
    // Pass 0: the run that still takes the following lines, and where the next one must lie.
    FormRun *open_run = nullptr;
    FormPlace open_next;
    // Passes 1 and 2: the entry of the next line of a run that may come, where that line must
    // lie (its line number FORM_NO_LINE when no more run may come), which run follows the one
    // the entry belongs to, where that run ends and the area its line memo entries were learnt
    // in. What the passes may take from an entry: its form, and its line memo entry (pass 1);
    // and when its line's text may go unread: when its form stands for it (forms_alone) or
    // pass 1 skips its statement (memo_alone).
    const std::uint8_t *next_entry = nullptr;
    FormPlace next_place;
    std::size_t next_run = 0;
    std::uint32_t run_end = 0;
    std::uint16_t next_area = 0;
    bool take_forms = false;
    bool take_memo = false;
    bool forms_alone = false;
    bool memo_alone = false;
    bool list_stepped = false;          // the final pass lists the lines it steps over
    const std::uint8_t *form = nullptr; // the current line's form, when it has one
    FormRecorder recorder;
    std::uint32_t lines_replayed = 0; // in passes 1 and 2 (tests look at it)
    DeferredExpansion deferred;
    std::uint32_t expansions_unopened = 0; // in passes 1 and 2 (tests look at it)
    // Pass 0: line templates (line_templates.h), which a test turns off like the forms; whether
    // the line being read is watched to learn its template.
    bool templates_enabled = true;
    bool watching = false;
    std::uint32_t lines_templated = 0; // in pass 0 (tests look at it)
};

struct AsmState {
    // Options, from the command line.
    std::uint16_t opt_listing_radix = 0; // 0 hexadecimal, 1 octal, 2 decimal
    std::uint16_t opt_undef_global = 0;
    std::uint16_t opt_all_global = 0;
    std::uint16_t opt_show_defines = 0;
    std::uint16_t opt_cycles = 0;
    std::uint16_t opt_noice = 0;
    std::uint16_t opt_sdcc = 0;
    std::uint16_t opt_list = 0;
    std::uint16_t opt_object = 0;
    std::uint16_t opt_symbols = 0;
    std::uint16_t opt_paginate = 1;
    std::uint16_t opt_ignore_nlist = 0;
    std::uint16_t opt_wide_symtab = 0;
    std::uint16_t opt_fold_case = 0;
    std::uint16_t opt_flag_reloc = 0;
    // Long options: where .include files are looked for too, the symbols defined before every
    // pass, the make rule to write, and the form of error reports.
    std::vector<std::string> include_dirs;
    std::vector<CommandLineDefine> command_line_defines;
    std::string depfile_name;
    bool diagnostics_gnu = false;

    // Files.
    std::array<SourceFile, MAX_SOURCE_FILES> source_files;
    int source_count = 0;
    int current_source = 0;
    std::array<SourceFile, MAX_INCLUDE_DEPTH> include_stack;
    int include_depth = -1;        // innermost open include file, -1: none
    std::string current_file_name; // the file the next line comes from
    int current_dir_len = 0;
    OutputFile listing_file;
    OutputFile object_file;
    OutputFile symbol_file;
    // For --depfile: the output files created and every source and include file opened, each
    // named once, in the order first opened.
    std::vector<std::string> output_names;
    std::vector<std::string> files_read;

    // Passes and errors.
    int pass_index = 0;
    int error_count = 0;
    std::array<char, 2> line_errors{}; // distinct letters in the order raised
    int line_error_count = 0;
    // --diagnostics=gnu, final pass: the errors of the line with what they are about, where
    // each multiply defined label was first defined, and where each open conditional began.
    std::vector<LineDiagnostic> line_diagnostics;
    std::unordered_map<const void *, std::string> first_definitions;
    std::array<std::string, MAX_COND_DEPTH + 1> cond_opened_at;

    // The current line. Past its LINE_BUFFER_SIZE bytes (255 characters and a NUL) the buffer has
    // one more byte, which nothing writes and so stays 0: the lexer stops there, whatever the
    // line holds, without testing its read position against the size.
    std::array<char, LINE_BUFFER_SIZE + 1> line_buffer{};
    std::array<char, LINE_BUFFER_SIZE> raw_line{};
    std::size_t line_pos = 0; // read position in line_buffer
    std::uint8_t line_rest = LINE_REST_NONE;
    const char *listed_text = nullptr; // raw_line, or line_buffer with -b
    // A line stepped over in the final pass (line_forms.h) is listed from where it lies in the
    // block read (`stepped_length` characters), a line of an expansion from the line buffer,
    // where its text is joined for the listing alone; null for a line read into the line buffer.
    const char *stepped_text = nullptr;
    std::size_t stepped_length = 0;
    bool line_expanded = false;    // the line comes from an expansion (listed with +)
    LineOrigin line_origin;        // of a line of an expansion
    bool line_symbol_done = false; // -j/-y: the line symbol of this source line is made

    // Values (16-bit here).
    int value_bytes = 2;
    std::uint32_t value_mask = 0xFFFF;
    std::uint32_t sign_bit = 0x8000;
    std::uint32_t positive_mask = 0x7FFF;
    int msb_select = 1;
    int default_radix = 10;

    // Location and areas. The location counter is the value of the symbol ".".
    Symbol *dot = nullptr;
    Symbol *abs_symbol = nullptr; // ".__.ABS."
    Area *current_area = nullptr;
    Area *code_area = nullptr; // the predefined _CODE
    std::int32_t phase_shrink = 0;
    Symbol *temp_scope = nullptr;

    // Tables. The chains keep the order the object file shows; the indexes make look-ups fast.
    std::array<Symbol *, HASH_CHAINS> symbol_chains{};
    Area *area_list = nullptr; // head: the newest area
    Bank *bank_list = nullptr;
    Define *define_list = nullptr;
    NameIndex<Symbol> symbol_index;
    ShortNameIndex<Mnemonic> mnemonic_index;
    NameIndex<Define> define_index;
    std::unordered_map<TempKey, TempSymbol *, TempKeyHash> temp_index;
    std::string folded_key; // reused by look-ups that fold case: no allocation
    int active_defines = 0;
    std::deque<Symbol> symbol_store;
    std::deque<TempSymbol> temp_store;
    std::deque<Area> area_store;
    std::deque<Bank> bank_store;
    std::deque<Mnemonic> mnemonic_store;
    std::deque<Define> define_store;
    std::vector<std::unique_ptr<char[]>> string_chunks;
    std::size_t string_chunk_left = 0;
    char *string_chunk_next = nullptr;

    // Conditional assembly.
    std::int16_t skip_depth = 0;
    int cond_depth = 0;
    std::array<std::uint8_t, MAX_COND_DEPTH + 1> cond_result{};
    std::array<std::int16_t, MAX_COND_DEPTH + 1> cond_skip_saved{};

    // Macros: definitions and expansions start afresh in every pass; the temporary-label scopes
    // of expansions (the k-th expansion of a pass has the k-th) and their labels are kept.
    std::deque<Macro> macro_store;
    NameIndex<Macro> macro_index; // by name folded to lower case
    // By the line memo's number of its .macro line: the macro that line defines in this pass,
    // when it defines the name it defined in pass 0 (for the line forms of calls). Empty until
    // a macro is defined: a program without one touches no memory for them.
    std::vector<const Macro *> macro_of_definition;
    std::vector<const char *> pass0_macro_name;
    Recording recording;
    std::vector<Expansion> expansions; // open ones below expansion_depth, the innermost last;
    std::size_t expansion_depth = 0;   // the slots above are kept for their buffers
    // Set when the innermost expansion may have ended with the line (its last line was given, a
    // .mexit, an expansion opened, the limit of lines reached); cleared when that is looked at.
    bool expansion_may_end = false;
    // The body line the line numbered known_line_serial (in lines_read) was built from.
    const BodyLine *known_line = nullptr;
    std::uint32_t known_line_serial = 0;
    std::deque<Symbol> expansion_scopes;
    std::size_t expansion_serial = 0;
    std::uint32_t expanded_lines = 0; // lines expanded in this pass
    std::uint32_t lines_read = 0;     // lines delivered in this pass
    // Opening lines (by number in the pass) of definitions that ran into the end of their file,
    // in this pass and the one before: the next pass gives the opening line the error.
    std::vector<std::uint32_t> cut_openers;
    std::vector<std::uint32_t> cut_openers_before;
    std::uint32_t file_serial_next = 1;
    std::uint32_t current_file_serial = 0;  // the file lines are read from
    const char *pooled_file_name = nullptr; // current_file_name in the string pool

    // Listing state of the line and of the pages.
    std::uint8_t list_mode = LIST_SOURCE;
    std::int32_t list_value = 0;
    std::array<std::uint8_t, LIST_BYTES_MAX> list_bytes{};
    std::array<std::uint16_t, LIST_BYTES_MAX> list_byte_marks{};
    int list_byte_count = 0;
    int cycle_info = CYCLE_NO_COUNT;
    int nlist_depth = 0;
    unsigned page_line = 60;
    unsigned page_number = 0;
    std::string title_text; // at most 79 characters, kept across passes
    std::string subtitle_text;
    std::string module_name;

    // 6809 encoder.
    std::uint16_t index_postbyte = 0;
    std::array<std::uint16_t, SIZE_BITS_WORDS> size_bits{};
    int size_bits_word = 0;
    std::uint16_t size_bits_mask = 1;

    // Object writer: the pending text and relocation records.
    std::array<std::uint8_t, 16> text_record{};
    int text_length = 0;
    std::array<std::uint8_t, 16> reloc_record{};
    int reloc_length = 0;

    // Debugger symbols: the source file whose base name was computed last.
    int debug_cached_source = -1;
    std::string debug_base_name;

    // What pass 0 learnt of each line, for pass 1 (line_memo), and what it read of each line,
    // for passes 1 and 2 (line_forms), with the tables its forms name entries of.
    LineMemo line_memo;
    LineForms forms;
    std::vector<Symbol *> symbol_by_ordinal;
    std::vector<const Mnemonic *> mnemonic_by_index;
};

extern AsmState as;

// The location counter.
inline std::int32_t &location() { return as.dot->value; }

// 32-bit arithmetic that wraps instead of overflowing, as the assembler's numbers always did.
inline std::int32_t wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}
