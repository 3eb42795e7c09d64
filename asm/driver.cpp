#include "driver.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <new>

#include "asm_state.h"
#include "char_class.h"
#include "conditionals.h"
#include "errors.h"
#include "expr.h"
#include "lexer.h"
#include "machine.h"
#include "messages.h"
#include "output/listing.h"
#include "output/object_writer.h"
#include "statements.h"
#include "tables.h"

static_assert(sizeof(std::int32_t) * CHAR_BIT >= 32 && sizeof(int) * CHAR_BIT >= 32,
              "?Kavrix-Error-Size of INT32 is not 32 bits or larger.");

AsmState as;
bool (*include_filter)(const std::string &path) = nullptr;

void fatal_exit(int status) {
    std::fflush(stdout);
    as.listing_file.reset();
    as.object_file.reset();
    as.symbol_file.reset();
    for (auto &f : as.source_files)
        f.file.reset();
    for (auto &f : as.include_stack)
        f.file.reset();
    // Unwound to main, so that the assembler can also run in-process (the fuzzer does).
    throw AssemblerExit{status};
}

void print_usage(int status) {
    std::fprintf(stderr, "\nKavrix Assembler %s  (%s)\n\n", ASM_VERSION, CPU_NAME);
    for (const char *line : USAGE_LINES)
        std::fprintf(stderr, "%s\n", line);
    fatal_exit(status);
}

int dir_prefix_length(std::string_view path) {
    std::size_t start = 0;
    for (char sep : {':', '/', '\\'}) {
        std::size_t p = path.find_last_of(sep);
        if (p != std::string_view::npos && p + 1 > start)
            start = p + 1;
    }
    return static_cast<int>(start);
}

std::string make_file_name(std::string_view name, std::string_view extension, int &dir_length) {
    if (name.size() > 75) {
        std::fprintf(stderr, "File Specification %.*s is too long.", static_cast<int>(name.size()),
                     name.data());
        fatal_exit(3);
    }
    std::string built(name);
    dir_length = dir_prefix_length(built);
    std::size_t dot = built.find('.', static_cast<std::size_t>(dir_length));
    std::string ext(extension);
    if (ext.empty())
        ext = dot != std::string::npos ? built.substr(dot + 1) : std::string(DEFAULT_EXTENSION);
    if (dot != std::string::npos)
        built.resize(dot);
    built.push_back('.');
    // The name buffer holds 79 characters.
    for (char c : ext) {
        if (built.size() >= NAME_MAX_CHARS)
            break;
        built.push_back(c);
    }
    return built;
}

namespace {

FileHandle open_named_file(std::string_view name, std::string_view extension, bool write,
                           std::string &built, int &dir_length) {
    built = make_file_name(name, extension, dir_length);
    // A directory opens for reading on some systems but holds no lines: it cannot be a source.
    std::error_code ec;
    FileHandle f(!write && std::filesystem::is_directory(built, ec)
                     ? nullptr
                     : std::fopen(built.c_str(), write ? "w" : "r"));
    if (!f) {
        std::fprintf(stderr, "%s: cannot %s.\n", built.c_str(), write ? "create" : "open");
        fatal_exit(3);
    }
    as.current_file_name = built;
    as.current_dir_len = dir_length;
    return f;
}

FileHandle create_output(std::string_view name, const char *extension) {
    std::string built;
    int dir_length = 0;
    return open_named_file(name, extension, true, built, dir_length);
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
    case 'j': ++as.opt_noice; ++as.opt_object; break;
    case 'y': ++as.opt_sdcc; break;
    case 'l': ++as.opt_list; break;
    case 'o': ++as.opt_object; break;
    case 's': ++as.opt_symbols; break;
    case 'p': as.opt_paginate = 0; break;
    case 'u': ++as.opt_ignore_nlist; ++as.opt_wide_symtab; break;
    case 'w': ++as.opt_wide_symtab; break;
    case 'z': ++as.opt_fold_case; break;
    case 'f': ++as.opt_flag_reloc; break;
    default: print_usage(3);
    }
}

void add_source_file(const char *arg) {
    if (as.source_count == MAX_SOURCE_FILES) {
        std::fprintf(stderr, "too many input files\n");
        fatal_exit(3);
    }
    SourceFile &src = as.source_files[static_cast<std::size_t>(as.source_count)];
    src.file = open_named_file(arg, "", false, src.name, src.dir_length);
    ++as.source_count;
    if (as.source_count == 1) {
        if (as.opt_list)
            as.listing_file = create_output(arg, "lst");
        if (as.opt_object)
            as.object_file = create_output(arg, "rel");
        if (as.opt_symbols)
            as.symbol_file = create_output(arg, "sym");
    }
}

void parse_command_line(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] == '-') {
            if (as.source_count > 0)
                print_usage(3);
            for (const char *p = arg + 1; *p; ++p)
                apply_option(static_cast<unsigned char>(*p));
        } else {
            add_source_file(arg);
        }
    }
    if (as.source_count == 0)
        print_usage(1);
}

void out_of_space() {
    std::fprintf(stderr, "Out of space!\n");
    fatal_exit(3);
}

void start_pass(int pass) {
    as.pass_index = pass;
    as.error_count = 0;
    if (pass == 1) {
        if (as.opt_undef_global)
            make_undefined_global();
        if (as.opt_all_global)
            make_defined_global();
    }
    if (pass == 2 && as.object_file)
        write_object_header();
    reset_defines();
    as.skip_depth = 0;
    as.cond_depth = 0;
    as.nlist_depth = 0;
    as.cond_result[0] = 0;
    as.cond_skip_saved[0] = 0;
    as.default_radix = 10;
    as.source_files[0].line_number = 0;
    as.page_number = 0;
    as.subtitle_text.clear();
    as.page_line = 60;
    as.current_source = 0;
    as.current_file_name = as.source_files[0].name;
    as.current_dir_len = as.source_files[0].dir_length;
    for (auto &inc : as.include_stack)
        inc = SourceFile{};
    as.include_depth = -1;
    for (int i = 0; i < as.source_count; ++i)
        rewind_source(as.source_files[static_cast<std::size_t>(i)]);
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

void assemble_source_line(int read_result) {
    as.list_byte_count = 0;
    clear_line_errors();
    as.line_pos = 0;
    if (read_result == 2)
        raise_error('s');
    if (as.pass_index == 1 && as.object_file && as.line_buffer[0] == ';' &&
        as.line_buffer[1] == '!')
        std::fprintf(as.object_file.get(), "%s\n", as.line_buffer.data());
    as.cycle_info = 0x80;
    try {
        assemble_line();
    } catch (const StatementAbandoned &) {
        // error q: the rest of the statement is dropped, the line is finished as usual
    }
    if (as.pass_index == 2) {
        report_line_errors();
        list_line();
    }
}

void run_pass(int pass) {
    start_pass(pass);
    for (int r; (r = next_line()) != 0;)
        assemble_source_line(r);
    // The end of the source leaves the current area like an area switch does.
    as.current_area->size = location();
    as.current_area->saved_shrink = as.phase_shrink;
    flush_pending();
}

[[noreturn]] void end_of_assembly() {
    if (as.skip_depth != 0 || as.cond_depth != 0) {
        clear_line_errors();
        raise_error('i');
        std::fprintf(stderr, "?Kavrix-Error-<i> at end of assembly\n");
        std::fprintf(stderr, "              %s\n", error_message('i'));
    }
    if (as.object_file)
        reserve_record_room(1000, 1000);
    if (as.symbol_file)
        list_symbol_table(as.symbol_file.get());
    else if (as.listing_file)
        list_symbol_table(as.listing_file.get());
    fatal_exit(as.error_count == 0 ? 0 : 2);
}

} // namespace

void run_assembler(int argc, char **argv) {
    as = AsmState{};
    std::set_new_handler(out_of_space);
    std::fputc('\n', stdout);
    as.opt_paginate = 1;
    parse_command_line(argc, argv);
    select_value_width(2);
    init_tables();
    as.listed_text = as.opt_show_defines ? as.line_buffer.data() : as.raw_line.data();
    for (int pass = 0; pass < 3; ++pass)
        run_pass(pass);
    end_of_assembly();
}
