// The listing (.lst) and the symbol and area tables (in the listing or the .sym file).
// The listing is a fixed-column format: kavcnv and kavscn read it back by column, so every
// format below fixes columns that those programs rely on.
#include "output/listing.h"

#include "asm_state.h"
#include "messages.h"
#include "output/object_writer.h"
#include "tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Printed with the caller's own format strings (one table per radix and width below).
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

constexpr unsigned PAGE_LINES = 60;
constexpr unsigned HEADER_LINES = 6;

// Index of the radix (0 hexadecimal, 1 octal, 2 decimal) and of the value width (16, 24, 32 bits).
int radix_index() { return as.opt_listing_radix <= 2 ? as.opt_listing_radix : 0; }
int width_index() { return as.value_bytes == 3 ? 1 : (as.value_bytes == 4 ? 2 : 0); }
bool narrow_values() { return as.value_bytes != 3 && as.value_bytes != 4; }

unsigned long masked_value(std::int32_t v) {
    const std::uint32_t bits = static_cast<std::uint32_t>(v);
    if (narrow_values())
        return bits & 0xFFFFu;
    return as.value_bytes == 3 ? (bits & 0xFFFFFFu) : bits;
}

// ---- Source lines -----------------------------------------------------------------------------

// Every line that carries a line number has it in the same columns (27-31, or 35-39 for 24- and
// 32-bit values): the first fields of each format are padded to reach exactly there.
struct LineFormats {
    const char *value;        // LIST_VALUE: an empty string, then the value
    const char *address;      // LIST_ADDRESS, LIST_BLOCK and LIST_CODE
    const char *address_rest; // after an address without code: "", line number, text
    int bytes_per_line;
    const char *byte;
    const char *empty_slot;
    const char *continuation;
};

constexpr LineFormats LINE_FORMATS[3][3] = {
    {
        {"%19s%04lX", " %04lX", "%19s%5u %s\n", 6, "%02X", "   ", "       "},
        {"%25s%06lX", "    %06lX", "%22s%5u %s\n", 7, "%02X", "   ", "            "},
        {"%23s%08lX", "  %08lX", "%22s%5u %s\n", 7, "%02X", "   ", "            "},
    },
    {
        {"%17s%06lo", " %06lo", "%17s%5u %s\n", 4, "%03o", "    ", "         "},
        {"%23s%08lo", "   %08lo", "%21s%5u %s\n", 5, "%03o", "    ", "             "},
        {"%20s%011lo", "%011lo", "%21s%5u %s\n", 5, "%03o", "    ", "             "},
    },
    {
        {"%18s%05lu", "  %05lu", "%17s%5u %s\n", 4, "%03u", "    ", "         "},
        {"%23s%08lu", "   %08lu", "%21s%5u %s\n", 5, "%03u", "    ", "             "},
        {"%21s%010lu", " %010lu", "%21s%5u %s\n", 5, "%03u", "    ", "             "},
    },
};

const LineFormats &line_formats() { return LINE_FORMATS[radix_index()][width_index()]; }

// Marker letters under -ff by reference kind; the position of the byte in the relocated value
// moves the letter on by one (bits 8-15, 24-31) and raises it to upper case (bits 16-31).
char mode_letter(std::uint16_t word) {
    const bool next_letter = (word & 0x5000) != 0;
    const bool upper = (word & 0x6000) != 0;
    const std::uint16_t mode = word & 0xFF;
    char base;
    if (mode & 0x40)
        base = 'p';
    else if (mode & 0x30) {
        if (!next_letter && !upper)
            return '*'; // the page byte itself
        base = 'm';
    } else if ((mode & 0x0C) == 0x08)
        base = 'u';
    else
        base = 'r';
    char letter = static_cast<char>(base + (next_letter ? 1 : 0));
    return upper ? static_cast<char>(letter - 'a' + 'A') : letter;
}

void write_list_byte(std::FILE *f, const LineFormats &fmt, int index) {
    const std::size_t i = static_cast<std::size_t>(index);
    std::fputc(reloc_marker(as.list_byte_marks[i]), f);
    std::fprintf(f, fmt.byte, static_cast<unsigned>(as.list_bytes[i]));
}

// The bytes of a LIST_CODE line: the first line holds one slot less when a cycle count is shown,
// so that the line number keeps its columns; the rest follow on continuation lines.
void write_code_bytes(std::FILE *f, unsigned number) {
    const LineFormats &fmt = line_formats();
    const int count = std::clamp(as.list_byte_count, 0, static_cast<int>(LIST_BYTES_MAX));
    const bool cycles = as.opt_cycles != 0 && (as.cycle_info & 0x80) == 0;
    const int first_slots = fmt.bytes_per_line - (cycles ? 1 : 0);

    int next = 0;
    for (; next < std::min(count, first_slots); ++next)
        write_list_byte(f, fmt, next);
    for (int slot = next; slot < first_slots; ++slot)
        std::fputs(fmt.empty_slot, f);
    if (cycles)
        std::fprintf(f, "%s%c%2d%c", radix_index() == 0 ? "" : " ", '[', as.cycle_info, ']');
    else
        std::fputc(' ', f);
    std::fprintf(f, "%5u %s\n", number, as.listed_text);

    while (next < count) {
        page_check(f, 0);
        std::fputs(fmt.continuation, f);
        for (int k = 0; k < fmt.bytes_per_line && next < count; ++k, ++next)
            write_list_byte(f, fmt, next);
        std::fputc('\n', f);
    }
}

// ---- Symbol and area tables -------------------------------------------------------------------

struct SymbolFormats {
    const char *area;       // the area number of a symbol that has one
    const char *value;
    const char *undefined;
    const char *area_entry; // the area number in the area table
    const char *area_size;  // size and flags of an area
};

constexpr SymbolFormats SYMBOL_FORMATS[3][3] = {
    {
        {" %2X ", "  %04lX ", "  **** ", "  %2X ", "   size %4lX   flags %4X\n"},
        {" %2X ", "  %06lX ", "  ****** ", "  %2X ", "   size %6lX   flags %4X\n"},
        {" %2X ", "   %08lX ", "   ******** ", "  %2X ", "   size %8lX   flags %4X\n"},
    },
    {
        {"%3o ", "%06lo ", "****** ", " %3o ", "   size %6lo   flags %6o\n"},
        {"%3o ", "%08lo ", "******** ", " %3o ", "   size %8lo   flags %6o\n"},
        {"%3o ", "%011lo ", "*********** ", " %3o ", "   size %11lo   flags %6o\n"},
    },
    {
        {"%3u ", " %05lu ", " ***** ", " %3u ", "   size %5lu   flags %6u\n"},
        {"%3u ", "%08lu ", "******** ", " %3u ", "   size %8lu   flags %6u\n"},
        {"%3u ", " %010lu ", " ********** ", " %3u ", "   size %10lu   flags %6u\n"},
    },
};

const SymbolFormats &symbol_formats() { return SYMBOL_FORMATS[radix_index()][width_index()]; }

std::string flag_letters(const Symbol &s) {
    std::string letters;
    if (s.flags & SYM_GLOBAL)
        letters += 'G';
    if (s.flags & SYM_LOCAL)
        letters += 'L';
    if (s.area)
        letters += 'R';
    if (s.type == SYM_UNDEFINED)
        letters += 'X';
    return letters;
}

// Writes one symbol entry up to its flag letters and returns them: the caller pads them when a
// second symbol follows on the same line.
std::string write_symbol_entry(std::FILE *f, const Symbol &s) {
    const SymbolFormats &fmt = symbol_formats();
    if (s.area)
        std::fprintf(f, fmt.area, static_cast<unsigned>(s.area->number));
    else
        std::fputs("    ", f);
    std::fprintf(f, as.opt_wide_symtab ? "%-55.55s" : "%-14.14s", s.name);
    std::fputs((s.flags & SYM_ASSIGNED) ? " = " : "   ", f);
    if (s.type == SYM_UNDEFINED)
        std::fputs(fmt.undefined, f);
    else
        std::fprintf(f, fmt.value, masked_value(s.value));
    return flag_letters(s);
}

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};

// The name travels with the reference so that comparisons do not reach into the symbols.
struct SortEntry {
    const char *name;
    const Symbol *symbol;
};

// Plain ascending order of unsigned byte values; letter case matters.
bool name_before(const SortEntry &a, const SortEntry &b) { return std::strcmp(a.name, b.name) < 0; }

// Returns false when there was no room to sort the table (the message stands in its place).
bool write_symbols(std::FILE *f) {
    std::size_t count = 0;
    for (Symbol *chain : as.symbol_chains)
        for (Symbol *s = chain; s; s = s->next)
            count += s != as.dot ? 1 : 0;
    if (count == 0)
        return true;

    // Taken from the C heap, not the C++ one: running out here is reported in the table, not
    // fatal to the whole assembly.
    std::unique_ptr<SortEntry[], FreeDeleter> table(
        static_cast<SortEntry *>(std::malloc(count * sizeof(SortEntry))));
    if (!table) {
        std::fputs("Insufficient space to build Symbol Table.\n", f);
        return false;
    }
    std::size_t n = 0;
    for (Symbol *chain : as.symbol_chains)
        for (Symbol *s = chain; s && n < count; s = s->next)
            if (s != as.dot)
                table[n++] = SortEntry{s->name, s};
    // Stable, so names that compare equal keep their table order, as exchange passes would.
    std::stable_sort(table.get(), table.get() + n, name_before);

    for (std::size_t k = 1; k <= n; ++k) {
        const std::string letters = write_symbol_entry(f, *table[k - 1].symbol);
        if (as.opt_wide_symtab || k % 2 == 0) {
            std::fprintf(f, "%s\n", letters.c_str());
            page_check(f, as.opt_paginate);
        } else if (k < n) {
            std::fprintf(f, "%-4s| ", letters.c_str());
        } else {
            std::fputs(letters.c_str(), f);
        }
    }
    std::fputc('\n', f);
    return true;
}

void write_area_entry(std::FILE *f, const Area &a) {
    const SymbolFormats &fmt = symbol_formats();
    std::fprintf(f, fmt.area_entry, static_cast<unsigned>(a.number));
    std::fprintf(f, as.opt_wide_symtab ? "%-35.35s" : "%-14.14s", a.name);
    std::fprintf(f, fmt.area_size, masked_value(a.size), static_cast<unsigned>(a.flags));
}

void write_areas(std::FILE *f) {
    const int areas = as.area_list ? as.area_list->number + 1 : 0;
    const int banks = as.bank_list ? as.bank_list->number + 1 : 0;
    for (int j = 0; j < std::max(banks, 1); ++j) {
        const Bank *bank = bank_by_number(j);
        if (banks > 1) {
            std::fprintf(f, "[%.79s]\n", bank ? bank->name : "");
            page_check(f, 1);
        }
        for (int i = 0; i < areas; ++i) {
            const Area *a = area_by_number(i);
            if (!a)
                continue;
            if ((bank && a->bank == bank) || (j == 0 && !a->bank)) {
                write_area_entry(f, *a);
                page_check(f, 0);
            }
        }
    }
}

void start_table_page(std::FILE *f, const char *subtitle) {
    as.subtitle_text = subtitle;
    as.page_line = PAGE_LINES;
    page_check(f, 1);
}

} // namespace

unsigned listing_line_number() {
    if (as.include_depth >= 0) {
        const SourceFile &inner = as.include_stack[static_cast<std::size_t>(as.include_depth)];
        if (inner.line_number != 0)
            return inner.line_number;
        if (as.include_depth >= 1)
            return as.include_stack[static_cast<std::size_t>(as.include_depth - 1)].line_number;
    }
    if (as.source_count <= 0)
        return 0;
    return as.source_files[static_cast<std::size_t>(as.current_source < as.source_count
                                                        ? as.current_source
                                                        : as.source_count - 1)]
        .line_number;
}

void page_check(std::FILE *file, int paging) {
    unsigned n = as.page_line++;
    if (n < PAGE_LINES || paging == 0)
        return;
    ++as.page_number;
    std::fprintf(file, "\fKavrix Assembler %s  (%s), page %u.\n", ASM_VERSION, CPU_NAME,
                 as.page_number);
    static constexpr const char *RADIX_LINES[] = {"Hexidecimal [%d-Bits]\n", "Octal [%d-Bits]\n",
                                                  "Decimal [%d-Bits]\n"};
    std::fprintf(file, RADIX_LINES[radix_index()], 8 * as.value_bytes);
    std::fprintf(file, "%s\n", as.title_text.c_str());
    std::fprintf(file, "%s\n\n", as.subtitle_text.c_str());
    as.page_line = HEADER_LINES;
}

char reloc_marker(std::uint16_t word) {
    if (as.opt_flag_reloc == 0 || (word & 0x8000) == 0)
        return ' ';
    if (as.opt_flag_reloc == 1)
        return '`';
    return mode_letter(word);
}

void list_define_trace() {
    std::FILE *f = as.listing_file.get();
    if (!f)
        return;
    unsigned number = listing_line_number() & 0xFFFF;
    page_check(f, as.opt_paginate);
    std::fprintf(f, narrow_values() ? "  %24s%5u %s\n" : "  %32s%5u %s\n", "", number,
                 as.line_buffer.data());
}

void list_line() {
    std::FILE *f = as.listing_file.get();
    if (!f || as.list_mode == LIST_NONE || (as.nlist_depth != 0 && as.opt_ignore_nlist == 0))
        return;
    const unsigned number = listing_line_number() & 0xFFFF;
    page_check(f, as.opt_paginate);

    const int letters = std::clamp(as.line_error_count, 0, 2);
    for (int i = 0; i < 2; ++i)
        std::fputc(i < letters ? as.line_errors[static_cast<std::size_t>(i)] : ' ', f);

    const char *text = as.listed_text ? as.listed_text : "";
    if (as.list_mode == LIST_SOURCE) {
        std::fprintf(f, narrow_values() ? "%24s%5u %s\n" : "%32s%5u %s\n", "", number, text);
        return;
    }
    if (as.list_mode == LIST_ADDRESS)
        reserve_record_room(1000, 1000);

    const LineFormats &fmt = line_formats();
    const unsigned long v = masked_value(as.list_value);
    switch (as.list_mode) {
    case LIST_VALUE:
        std::fprintf(f, fmt.value, "", v);
        std::fprintf(f, " %5u %s\n", number, text);
        break;
    case LIST_ADDRESS:
    case LIST_BLOCK:
        std::fprintf(f, fmt.address, v);
        std::fprintf(f, fmt.address_rest, "", number, text);
        write_records_now();
        break;
    default:
        std::fprintf(f, fmt.address, v);
        write_code_bytes(f, number);
        break;
    }
}

void list_symbol_table(std::FILE *file) {
    if (!file)
        return;
    as.subtitle_text = "Symbol Table";
    as.page_line = PAGE_LINES;
    if (file == as.symbol_file.get())
        as.page_number = 0;
    page_check(file, 1);
    if (!write_symbols(file))
        return; // no room for the sort: the area table is left out too
    start_table_page(file, "Area Table");
    write_areas(file);
}
