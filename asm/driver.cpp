// The top of the assembler: every stage of a line's journey is called from here. A line is read
// (source_reader), its defined names replaced (substitution), its statements assembled
// (statements, which lex, evaluate and encode it and emit its bytes), and in the final pass
// reported and listed (errors, output/listing).
#include "driver.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string_view>

#include "asm_state.h"
#include "build_options.h"
#include "char_class.h"
#include "depfile.h"
#include "diagnostics.h"
#include "errors.h"
#include "expansions.h"
#include "expr.h"
#include "file_names.h"
#include "line_forms.h"
#include "line_memo.h"
#include "line_templates.h"
#include "long_options.h"
#include "m6809/machine.h"
#include "macros.h"
#include "messages.h"
#include "output/emit.h"
#include "output/listing.h"
#include "output/object_writer.h"
#include "source_reader.h"
#include "statements.h"
#include "substitution.h"
#include "tables.h"
#include "text_format.h"

static_assert(sizeof(std::int32_t) * CHAR_BIT >= 32 && sizeof(int) * CHAR_BIT >= 32,
              "?Kavrix-Error-Size of INT32 is not 32 bits or larger.");

AsmState as;

namespace {

[[noreturn]] void print_usage(int status) {
    std::fprintf(stderr, MSG_BANNER, ASM_VERSION, CPU_NAME);
    for (const char *line : USAGE_LINES)
        std::fprintf(stderr, "%s\n", line);
    fatal_exit(status);
}

// Creates the output file named after `name` and hands it to `out` with its name.
void create_output(OutputFile &out, std::string_view name, const char *extension) {
    std::string built;
    int dir_length = 0;
    FileHandle f = open_named_file(name, extension, true, built, dir_length);
    as.output_names.push_back(built);
    open_output(out, std::move(f), built);
}

// --help, or --version with the banner's own text.
int answer_program_info(LongOption option) {
    std::string banner = format_text(MSG_BANNER, ASM_VERSION, CPU_NAME);
    const std::size_t first = banner.find_first_not_of('\n');
    const std::size_t last = banner.find_last_not_of('\n');
    banner = first == std::string::npos ? std::string() : banner.substr(first, last - first + 1);
    return answer_long_option(option, {"kavasm", MSG_HELP, banner.c_str()}, stdout);
}

void apply_option(int letter) {
    if (letter > 127)
        print_usage(3);
    switch (fold(letter)) {
    case 'x': as.opt_listing_radix = 0; break;
    case 'q': as.opt_listing_radix = 1; break;
    case 'd': as.opt_listing_radix = 2; break;
    case 'g': ++as.opt_undef_global; break;
    case 'a': ++as.opt_all_global; break;
    case 'b': ++as.opt_show_defines; break;
    case 'c': as.opt_cycles = 1; break;
    case 'j':
        ++as.opt_noice;
        ++as.opt_object;
        break;
    case 'y': ++as.opt_sdcc; break;
    case 'l': ++as.opt_list; break;
    case 'o': ++as.opt_object; break;
    case 's': ++as.opt_symbols; break;
    case 'p': as.opt_paginate = 0; break;
    case 'u':
        ++as.opt_ignore_nlist;
        ++as.opt_wide_symtab;
        break;
    case 'w': ++as.opt_wide_symtab; break;
    case 'z': ++as.opt_fold_case; break;
    case 'f': ++as.opt_flag_reloc; break;
    default: print_usage(3);
    }
}

// The output files are named after the first source file and created as soon as it is open.
void add_command_line_file(const char *arg) {
    add_source_file(arg);
    if (as.source_count == 1) {
        if (as.opt_list)
            create_output(as.listing_file, arg, "lst");
        if (as.opt_object)
            create_output(as.object_file, arg, "rel");
        if (as.opt_symbols)
            create_output(as.symbol_file, arg, "sym");
    }
}

void parse_command_line(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-') {
            if (!apply_long_option(arg))
                print_usage(3);
        } else if (arg[0] == '-') {
            if (as.source_count > 0)
                print_usage(3);
            for (const char *p = arg + 1; *p; ++p)
                apply_option(static_cast<unsigned char>(*p));
        } else {
            add_command_line_file(arg);
        }
    }
    if (as.source_count == 0)
        print_usage(1);
}

void start_pass(int pass) {
    as.pass_index = pass;
    as.error_count = 0;
    memo_start_pass();
    forms_start_pass();
    if (pass == 1) {
        if (as.opt_undef_global)
            make_undefined_global();
        if (as.opt_all_global)
            make_defined_global();
    }
    if (pass == 2 && as.object_file)
        write_object_header();
    reset_defines();
    reset_macros();
    reset_expansions();
    as.skip_depth = 0;
    as.cond_depth = 0;
    as.nlist_depth = 0;
    as.cond_result[0] = 0;
    as.cond_skip_saved[0] = 0;
    as.default_radix = 10;
    as.page_number = 0;
    as.subtitle_text.clear();
    as.page_line = 60;
    start_reading();
    for (Area *a = as.area_list; a; a = a->next) {
        a->size = 0;
        a->saved_shrink = 0;
    }
    as.phase_shrink = 0;
    as.msb_select = 1;
    as.current_area = as.code_area;
    as.dot->area = as.code_area;
    location() = 0;
    flush_records('I');
    reset_records();
    reserve_record_room(0, 0);
    machine_pass_start();
    as.temp_scope = as.dot;
}

// -bb: each substitution is traced in the listing, before the line changes, on the lines the
// listing shows (the list mode left by the previous line decides).
void trace_substitution(const char *line_before) {
    if (as.pass_index == 2 && as.opt_show_defines == 2 && as.listing_file &&
        as.list_mode != LIST_NONE && (as.nlist_depth == 0 || as.opt_ignore_nlist))
        list_define_trace(line_before);
}

void assemble_source_line(bool substituted) {
    as.line_pos = 0;
    if (!substituted)
        raise_error('s');
    // ";!" lines are meant for the linker: they go to the object file unchanged.
    if (as.pass_index == 1 && as.object_file && as.line_buffer[0] == ';' &&
        as.line_buffer[1] == '!') {
        write_output(as.object_file, as.line_buffer.data());
        write_output(as.object_file, "\n", 1);
    }
    as.cycle_info = CYCLE_NO_COUNT;
    if (as.line_memo.skip != 0) {
        memo_check_text();
        if (as.line_memo.skip & MEMO_ENTRY_NO_LABEL) {
            assemble_measured_line();
            return;
        }
    }
    FormReader form;
    const bool replay = line_form(form);
    try {
        if (replay)
            replay_line(form);
        else
            assemble_line();
    } catch (const StatementAbandoned &) {
        // error q: the rest of the statement is dropped, the line is finished as usual
        as.line_memo.probe.faults |= PROBE_ABANDONED;
    }
}

// Before each line is read: its reading may already find faults (an expansion's).
void clear_line_state() {
    clear_line_errors();
    as.line_memo.errors_before = as.error_count;
}

// The final part of a line's handling, in the final pass: its reports and its listing.
void finish_final_line() {
    if (as.diagnostics_gnu)
        report_line_diagnostics();
    else if (as.line_error_count != 0)
        report_line_errors();
    if (as.listing_file)
        list_line();
}

// A line inside a definition or block is stored, not assembled, and listed as source; the .endm
// that ends it is assembled. True when the line was assembled.
bool handle_line() {
    as.list_byte_count = 0;
    if (as.recording.active && !file_still_open(as.recording.file_serial))
        end_recording_cut_short();
    const bool assembled = !as.recording.active || !record_body_line();
    if (assembled)
        assemble_source_line(substitute_line(trace_substitution));
    end_finished_expansions();
    if (as.pass_index == 2)
        finish_final_line();
    return assembled;
}

// A line's statements taken from its form, whose operations begin at `ops`, by REPLAY; error q
// drops the rest of the statement, as it does for a statement read.
template <void (*REPLAY)(FormReader &)>
[[gnu::always_inline]] inline void replay_from(const std::uint8_t *ops) {
    FormReader form;
    form.at = ops;
    try {
        REPLAY(form);
    } catch (const StatementAbandoned &) {
        as.line_memo.probe.faults |= PROBE_ABANDONED;
    }
}

// Passes 1 and 2, a line stepped over unread (step_over_known_line): handle_line as it goes for
// such a line, whose text nothing needs. It is in no definition and no false conditional, no
// .define is active, and either pass 1 skips its statement and it has no label, or its form
// stands for it. Inlined where the lines of files are handled, which then pay for no call.
[[gnu::always_inline]] inline void handle_known_line() {
    as.list_byte_count = 0;
    as.line_pos = 0;
    as.cycle_info = CYCLE_NO_COUNT;
    if (as.line_memo.skip & MEMO_ENTRY_NO_LABEL)
        assemble_measured_line();
    else
        replay_from<replay_line>(as.forms.form + 2);
    end_finished_expansions();
    if (as.pass_index == 2)
        finish_final_line();
}

// Pass 0, with an expansion open: the lines of the innermost one that its body lines' templates
// give (line_templates.h), one after the other, each handled as handle_line handles the line it
// reads, its form written down from the template as if the line were read, until a line is to
// be read. False when the next line is to be read.
[[gnu::noinline]] bool handle_templated_lines() {
    bool any = false;
    while (as.expansion_depth != 0) {
        Expansion &e = as.expansions[as.expansion_depth - 1];
        const LineTemplate *t = next_line_template(e);
        if (!t)
            break;
        if (any)
            clear_line_state();
        take_templated_line();
        forms_begin_recording();
        write_templated_form(*t, e);
        as.list_byte_count = 0;
        as.line_pos = 0;
        as.cycle_info = CYCLE_NO_COUNT;
        replay_from<replay_measured_line>(as.forms.recorder.entry + 4);
        end_finished_expansions();
        forms_end_line(true);
        any = true;
    }
    return any;
}

// Passes 1 and 2, after a call line whose expansion was deferred (defer_known_call): the lines
// of the expansion, straight from their entries, each handled as handle_known_line handles a
// line stepped over, without the expansion being opened (a listing lists each line joined
// from the call's arguments). What it leaves (labels in the expansion's own scope, locations,
// counts, the forms' place) is what opening it leaves.
void handle_deferred_expansion() {
    const DeferredExpansion d = as.forms.deferred;
    as.forms.deferred.macro = nullptr;
    const Macro &m = *d.macro;
    const std::size_t count = m.body.size();
    LineForms &f = as.forms;
    LineMemo &memo = as.line_memo;
    const bool skips = forms_take_skips();
    const Expansion *listed = f.list_stepped ? &take_deferred_arguments(m, d.args) : nullptr;
    Symbol *caller_scope = as.temp_scope;
    as.temp_scope = take_expansion_scope();
    memo.line_file = MEMO_EXPANSION_FILE;
    memo.line_start = d.site;
    memo.line_end = d.site;
    as.line_buffer[0] = '\0';
    as.line_expanded = true;
    as.line_rest = LINE_REST_NONE;
    const std::uint8_t *entry = d.entry;
    for (std::size_t k = 0; k < count; ++k, entry = forms_entry_after(entry)) {
        clear_line_state();
        ++as.lines_read;
        memo.line_position = static_cast<std::uint32_t>(k);
        memo.line_end_position = static_cast<std::uint32_t>(k + 1);
        as.line_origin = m.body[k].origin;
        forms_take_entry(entry + 1, skips);
        if (listed)
            join_line_for_listing(m.body[k], *listed);
        handle_known_line();
    }
    as.stepped_text = nullptr;
    as.expanded_lines += static_cast<std::uint32_t>(count);
    as.temp_scope = caller_scope;
    ++f.expansions_unopened;
    forms_expansion_done();
}

// Passes 1 and 2, with an expansion open: the lines of the innermost one that can be stepped
// over unread, one after the other, each handled as handle_known_line handles it, until one is
// to be read or the expansion opens or ends one. False when the next line is not one of them.
bool handle_known_expanded_lines() {
    if (!step_over_known_line())
        return false;
    const std::size_t depth = as.expansion_depth;
    for (;;) {
        forms_take_stepped_line();
        handle_known_line();
        if (as.expansion_depth != depth)
            return true;
        clear_line_state();
        if (!step_over_next_expanded_line(as.expansions[depth - 1]))
            return true;
    }
}

void run_pass(int pass) {
    start_pass(pass);
    apply_command_line_defines();
    for (;;) {
        clear_line_state();
        // The line memo: pass 0 learns, pass 1 uses what it learnt. The line forms: pass 0
        // writes them down, the later passes read the lines they know from them.
        if (pass != 0) {
            if (as.expansion_depth != 0) {
                if (handle_known_expanded_lines())
                    continue;
            } else if (step_over_known_line()) {
                forms_take_stepped_line();
                handle_known_line();
                if (as.forms.deferred.macro)
                    handle_deferred_expansion();
                continue;
            }
        } else if (as.expansion_depth != 0 && handle_templated_lines()) {
            continue;
        }
        if (!read_next_source_line())
            break;
        if (pass == 0)
            forms_begin_recording();
        else
            forms_find_line();
        const bool assembled = handle_line();
        if (pass == 0)
            forms_end_line(assembled);
        else if (as.forms.deferred.macro)
            handle_deferred_expansion();
    }
    if (as.recording.active)
        end_recording_cut_short();
    leave_current_area();
}

int end_of_assembly() {
    if (as.skip_depth != 0 || as.cond_depth != 0) {
        clear_line_errors();
        raise_error('i');
        if (as.diagnostics_gnu) {
            report_open_conditionals();
        } else {
            std::fputs(MSG_REPORT_END_OF_ASSEMBLY, stderr);
            std::fprintf(stderr, MSG_REPORT_MESSAGE, error_message('i').c_str());
        }
    }
    forms_release();
    if (as.object_file)
        reserve_record_room(1000, 1000);
    if (as.symbol_file)
        list_symbol_table(as.symbol_file);
    else if (as.listing_file)
        list_symbol_table(as.listing_file);
    const int status = as.error_count == 0 ? 0 : 2;
    if (!as.depfile_name.empty())
        write_depfile();
    return status;
}

int assemble(int argc, char **argv) {
    if (const LongOption option = find_long_option(argc, argv); option != LongOption::none)
        return answer_program_info(option);
    std::fputc('\n', stdout);
    as.opt_paginate = 1;
    parse_command_line(argc, argv);
    select_value_width(2);
    init_tables();
    as.listed_text = as.opt_show_defines ? as.line_buffer.data() : as.raw_line.data();
    for (int pass = 0; pass < 3; ++pass)
        run_pass(pass);
    return end_of_assembly();
}

// Output files already created when a fatal condition occurs are closed as they are, with
// what their buffers hold. An output that did not take everything (a full disk) is named and
// makes the run fatal: a cut object file must not pass for a finished one.
int close_files(int status) {
    std::fflush(stdout);
    for (OutputFile *out : {&as.listing_file, &as.object_file, &as.symbol_file}) {
        if (!close_output(*out)) {
            std::fprintf(stderr, MSG_CANNOT, out->name.c_str(), MSG_CANNOT_WRITE);
            status = 3;
        }
    }
    for (auto &f : as.source_files)
        f.file.reset();
    for (auto &f : as.include_stack)
        f.file.reset();
    return status;
}

} // namespace

int run_assembler(int argc, char **argv) {
    int status;
    // Every run starts from a fresh state (tests and the fuzz target run many in one process);
    // the first one finds it fresh already, which spares a short run building it twice.
    static bool state_used = false;
    try {
        if (state_used) {
            // A test's choices for the next run.
            const bool memo_enabled = as.line_memo.enabled;
            const bool forms_enabled = as.forms.enabled;
            const bool templates_enabled = as.forms.templates_enabled;
            as = AsmState{};
            as.line_memo.enabled = memo_enabled;
            as.forms.enabled = forms_enabled;
            as.forms.templates_enabled = templates_enabled;
        }
        state_used = true;
        status = assemble(argc, argv);
    } catch (const AssemblerExit &fatal) {
        status = fatal.status;
    } catch (const std::bad_alloc &) {
        // Memory ran out: fatal. Caught here rather than in a new-handler, so that allocations
        // that may fail (a sort's buffer) simply fall back to less memory.
        std::fputs(MSG_OUT_OF_SPACE, stderr);
        status = 3;
    }
    return close_files(status);
}
