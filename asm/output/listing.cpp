// The listing (.lst) and the symbol and area tables (in the listing or the .sym file).
// The listing is a fixed-column format: kavcnv and kavscn read it back by the same layout
// table, so every column below comes from that table.
#include "output/listing.h"

#include "asm_state.h"
#include "listing_layout.h"
#include "messages.h"
#include "output/object_writer.h"
#include "output/text_out.h"
#include "relocation.h"
#include "source_reader.h"
#include "tables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr unsigned PAGE_LINES = 60;
constexpr unsigned HEADER_LINES = 6;

// Index of the radix (0 hexadecimal, 1 octal, 2 decimal) and of the value width (16, 24, 32 bits).
int radix_index() { return as.opt_listing_radix <= 2 ? as.opt_listing_radix : 0; }
int width_index() { return as.value_bytes == 3 ? 1 : (as.value_bytes == 4 ? 2 : 0); }
bool narrow_values() { return as.value_bytes != 3 && as.value_bytes != 4; }

constexpr unsigned RADIX_BASE[3] = {16, 8, 10};
unsigned listing_radix() { return RADIX_BASE[radix_index()]; }

unsigned long masked_value(std::int32_t v) {
    const std::uint32_t bits = static_cast<std::uint32_t>(v);
    if (narrow_values())
        return bits & 0xFFFFu;
    return as.value_bytes == 3 ? (bits & 0xFFFFFFu) : bits;
}

// ---- Source lines -----------------------------------------------------------------------------

const ListingLayout &layout() {
    return listing_layout(static_cast<int>(listing_radix()), as.value_bytes);
}

// Blanks up to `column` (counted from 1): the next character goes there. A field that already
// reaches past it gets no blanks.
void pad_to(TextLine &line, int column) {
    line.put_blanks(column - 1 - static_cast<int>(line.length));
}

// Marker letters under -ff by reference kind; the position of the byte in the relocated value
// moves the letter on by one (bits 8-15, 24-31) and raises it to upper case (bits 16-31).
char mode_letter(std::uint16_t word) {
    const bool next_letter = (word & (MARK_BYTE1 | MARK_BYTE3)) != 0;
    const bool upper = (word & (MARK_BYTE2 | MARK_BYTE3)) != 0;
    const std::uint16_t mode = word & R_MODE_BYTE;
    char base;
    if (mode & R_PCR)
        base = 'p';
    else if (mode & R_PAGED_MASK) {
        if (!next_letter && !upper)
            return '*'; // the page byte itself
        base = 'm';
    } else if ((mode & R_FORM_MASK) == R_UNSIGNED)
        base = 'u';
    else
        base = 'r';
    char letter = static_cast<char>(base + (next_letter ? 1 : 0));
    return upper ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// Listed bytes `from` to `to` (not included), each after its relocation marker. Inlined, as
// the rest of a listed line's fields are.
[[gnu::always_inline]] inline void put_list_bytes(TextLine &line, int from, int to,
                                                  unsigned radix) {
    const std::uint8_t *bytes = as.list_bytes.data() + from;
    if (as.opt_flag_reloc == 0) {
        text_out::put_bytes(line, bytes, nullptr, to - from, radix);
        return;
    }
    std::array<char, LIST_BYTES_MAX> markers;
    for (int i = from; i < to; ++i)
        markers[static_cast<std::size_t>(i - from)] =
            reloc_marker(as.list_byte_marks[static_cast<std::size_t>(i)]);
    text_out::put_bytes(line, bytes, markers.data(), to - from, radix);
}

// The line number in its columns ("%5u"), a blank (a + for a line of an expansion, which
// shows the line number of its call) and the text of the line.
[[gnu::always_inline]] inline void put_number_and_text(TextLine &line, const ListingLayout &l,
                                                       unsigned number, std::string_view text) {
    pad_to(line, l.number_first);
    text_out::put_digits<10>(line, number, 5, ' ');
    line.put(as.line_expanded ? EXPANSION_MARK : ' ');
    line.put(text.data(), text.size());
    line.put('\n');
}

// The bytes of a LIST_CODE line: the first line holds one slot less when a cycle count is shown,
// so that the line number keeps its columns; the rest follow on continuation lines.
void write_code_bytes(OutputFile &f, TextLine &line, const ListingLayout &l, unsigned number,
                      std::string_view text) {
    const unsigned radix = listing_radix();
    const int count = std::clamp(as.list_byte_count, 0, static_cast<int>(LIST_BYTES_MAX));
    const bool cycles = as.opt_cycles != 0 && (as.cycle_info & CYCLE_NO_COUNT) == 0;
    const int first_slots = l.bytes_per_line - (cycles ? 1 : 0);

    int next = std::min(count, first_slots);
    put_list_bytes(line, 0, next, radix);
    if (cycles) {
        pad_to(line, l.open_bracket);
        line.put('[');
        text_out::put_signed(line, as.cycle_info, 2);
        line.put(']');
    }
    put_number_and_text(line, l, number, text);
    finish_line(f, line);

    while (next < count) {
        page_check(f, 0);
        TextLine more = start_line(f);
        pad_to(more, l.marker_column());
        const int end = std::min(count, next + l.bytes_per_line);
        put_list_bytes(more, next, end, radix);
        next = end;
        more.put('\n');
        finish_line(f, more);
    }
}

// ---- Symbol and area tables -------------------------------------------------------------------

// The columns of the symbol and area tables. Values are zero-filled to the digits of the line
// formats; area numbers, sizes and flags are filled with blanks.
struct SymbolFormats {
    int area_blanks; // before the area number of a symbol that has one
    int area_width;
    int value_blanks;      // before a symbol's value
    const char *undefined; // in place of the value of an undefined symbol
    int flags_width;       // of an area's flags in the area table
};

constexpr SymbolFormats SYMBOL_FORMATS[3][3] = {
    {
        {1, 2, 2, "  **** ", 4},
        {1, 2, 2, "  ****** ", 4},
        {1, 2, 3, "   ******** ", 4},
    },
    {
        {0, 3, 0, "****** ", 6},
        {0, 3, 0, "******** ", 6},
        {0, 3, 0, "*********** ", 6},
    },
    {
        {0, 3, 1, " ***** ", 6},
        {0, 3, 0, "******** ", 6},
        {0, 3, 1, " ********** ", 6},
    },
};

const SymbolFormats &symbol_formats() { return SYMBOL_FORMATS[radix_index()][width_index()]; }

// The flag letters of a symbol (at most four).
struct FlagLetters {
    std::array<char, 4> letters{};
    std::size_t count = 0;
    void add(char c) { letters[count++] = c; }
};

FlagLetters flag_letters(const Symbol &s) {
    FlagLetters f;
    if (s.flags & SYM_GLOBAL)
        f.add('G');
    if (s.flags & SYM_LOCAL)
        f.add('L');
    if (s.area)
        f.add('R');
    if (s.type == SYM_UNDEFINED)
        f.add('X');
    return f;
}

// Puts one symbol entry up to its flag letters and returns them: the caller pads them when a
// second symbol follows on the same line.
FlagLetters put_symbol_entry(TextLine &line, const Symbol &s) {
    const SymbolFormats &fmt = symbol_formats();
    if (s.area) {
        line.put_blanks(fmt.area_blanks);
        text_out::put_unsigned(line, s.area->number, listing_radix(), fmt.area_width, ' ');
        line.put(' ');
    } else {
        line.put("    ", 4);
    }
    text_out::put_field(line, s.name, as.opt_wide_symtab ? 55 : 14);
    line.put((s.flags & SYM_ASSIGNED) ? " = " : "   ", 3);
    if (s.type == SYM_UNDEFINED) {
        line.put(fmt.undefined);
    } else {
        line.put_blanks(fmt.value_blanks);
        text_out::put_unsigned(line, masked_value(s.value), listing_radix(),
                               layout().address_digits());
        line.put(' ');
    }
    return flag_letters(s);
}

// The name travels with the reference so that comparisons do not reach into the symbols, and
// its first eight bytes as one number, so that most comparisons take no call.
struct SortEntry {
    std::uint64_t prefix;
    const char *name;
    const Symbol *symbol;
};

// The first eight bytes of a name, the first one highest, zero past its end: numbers in the
// order strcmp gives the names.
std::uint64_t name_prefix(const char *name) {
    std::uint64_t prefix = 0;
    for (int i = 0; i < 8 && name[i] != '\0'; ++i)
        prefix |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (56 - 8 * i);
    return prefix;
}

// Plain ascending order of unsigned byte values; letter case matters. Names with the same prefix
// differ only past their first eight bytes, if both have that many.
bool name_before(const SortEntry &a, const SortEntry &b) {
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    return (a.prefix & 0xFF) != 0 && std::strcmp(a.name + 8, b.name + 8) < 0;
}

// Room to sort `count` symbols. Without it the table cannot be written: the file says so where
// the table stops, and the assembly ends like any other run out of memory ("Out of space!",
// status 3), never as a success with the table missing.
std::vector<SortEntry> sort_room(OutputFile &f, std::size_t count) {
    std::vector<SortEntry> table;
    try {
        table.reserve(count);
    } catch (const std::bad_alloc &) {
        write_output(f, MSG_NO_ROOM_TO_SORT);
        throw;
    }
    return table;
}

void write_symbols(OutputFile &f) {
    std::size_t count = 0;
    for (Symbol *chain : as.symbol_chains)
        for (Symbol *s = chain; s; s = s->next)
            count += s != as.dot ? 1 : 0;
    if (count == 0)
        return;

    std::vector<SortEntry> table = sort_room(f, count);
    for (Symbol *chain : as.symbol_chains)
        for (Symbol *s = chain; s; s = s->next)
            if (s != as.dot)
                table.push_back(SortEntry{name_prefix(s->name), s->name, s});
    // Stable, so names that compare equal keep their table order, as exchange passes would. Its
    // buffer is optional: without room for one it sorts in place, more slowly.
    std::stable_sort(table.begin(), table.end(), name_before);
    const std::size_t n = table.size();

    // Lines are built whole and written before each page check, which may start a page.
    TextLine line = start_line(f);
    for (std::size_t k = 1; k <= n; ++k) {
        const FlagLetters flags = put_symbol_entry(line, *table[k - 1].symbol);
        line.put(flags.letters.data(), flags.count);
        if (as.opt_wide_symtab || k % 2 == 0) {
            line.put('\n');
            finish_line(f, line);
            page_check(f, as.opt_paginate);
            line = start_line(f);
        } else if (k < n) {
            line.put_blanks(4 - static_cast<int>(flags.count));
            line.put("| ", 2);
        }
    }
    line.put('\n');
    finish_line(f, line);
}

void write_area_entry(OutputFile &f, const Area &a) {
    const SymbolFormats &fmt = symbol_formats();
    TextLine line = start_line(f);
    line.put_blanks(fmt.area_blanks + 1);
    text_out::put_unsigned(line, a.number, listing_radix(), fmt.area_width, ' ');
    line.put(' ');
    text_out::put_field(line, a.name, as.opt_wide_symtab ? 35 : 14);
    line.put("   size ", 8);
    text_out::put_unsigned(line, masked_value(a.size), listing_radix(), layout().address_digits(),
                           ' ');
    line.put("   flags ", 9);
    text_out::put_unsigned(line, a.flags, listing_radix(), fmt.flags_width, ' ');
    line.put('\n');
    finish_line(f, line);
}

void write_areas(OutputFile &f) {
    const int areas = as.area_list ? as.area_list->number + 1 : 0;
    const int banks = as.bank_list ? as.bank_list->number + 1 : 0;
    for (int j = 0; j < std::max(banks, 1); ++j) {
        const Bank *bank = bank_by_number(j);
        if (banks > 1) {
            write_formatted(f, "[%.79s]\n", bank ? bank->name : "");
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

void start_table_page(OutputFile &f, const char *subtitle) {
    as.subtitle_text = subtitle;
    as.page_line = PAGE_LINES;
    page_check(f, 1);
}

// The radix line of the page header stays the same while the radix and value width do: it is
// formatted once, not on every page.
void write_radix_line(OutputFile &file) {
    static std::string text;
    static int text_key = -1;
    const int key = radix_index() * 8 + as.value_bytes;
    if (key != text_key) {
        text = format_text(MSG_RADIX_LINES[radix_index()], 8 * as.value_bytes);
        text_key = key;
    }
    write_output(file, text.data(), text.size());
}

// The first line of the page header is the same on every page up to the page number that ends
// it: that part is formatted once, the number on each page.
constexpr std::string_view PAGE_NUMBER_END = "%u.\n";
static_assert(std::string_view(MSG_PAGE_HEADER).ends_with(PAGE_NUMBER_END));

void write_page_line(OutputFile &file, unsigned page) {
    static const std::string before_number = [] {
        const std::string_view header = MSG_PAGE_HEADER;
        const std::string format(header.substr(0, header.size() - PAGE_NUMBER_END.size()));
        return format_text(format.c_str(), ASM_VERSION, CPU_NAME);
    }();
    TextLine line = start_line(file);
    line.put(before_number.data(), before_number.size());
    text_out::put_unsigned(line, page, 10, 0);
    line.put(".\n", 2);
    finish_line(file, line);
}

} // namespace

void page_check(OutputFile &file, int paging) {
    unsigned n = as.page_line++;
    if (n < PAGE_LINES || paging == 0)
        return;
    ++as.page_number;
    write_page_line(file, as.page_number);
    write_radix_line(file);
    write_output(file, as.title_text.c_str());
    write_output(file, "\n", 1);
    write_output(file, as.subtitle_text.c_str());
    write_output(file, "\n\n", 2);
    as.page_line = HEADER_LINES;
}

char reloc_marker(std::uint16_t word) {
    if (as.opt_flag_reloc == 0 || (word & MARK_RELOCATED) == 0)
        return ' ';
    if (as.opt_flag_reloc == 1)
        return '`';
    return mode_letter(word);
}

void list_define_trace(const char *line_before) {
    OutputFile &f = as.listing_file;
    if (!f)
        return;
    unsigned number = listed_line_number() & 0xFFFF;
    page_check(f, as.opt_paginate);
    TextLine line = start_line(f);
    put_number_and_text(line, layout(), number, line_before);
    finish_line(f, line);
}

namespace {

// The commonest listed lines, as write_code_bytes writes them: an instruction or data line in
// hexadecimal with 16-bit addresses, without cycle counts or relocation markers. A line starts
// as blanks up to its line number, and the letters, the address and the bytes are stored at
// their columns. False for any other line.
bool list_short_code_line(OutputFile &f, unsigned number, std::string_view text) {
    constexpr ListingLayout L = LISTING_LAYOUTS[0][0];
    static_assert(L.address_digits() == 4 && L.number_first - 1 <= TextLine::BLANKS.size() &&
                  L.byte_digit_column(L.bytes_per_line) <= L.number_first);
    if (as.list_mode != LIST_CODE || radix_index() != 0 || !narrow_values() ||
        as.opt_flag_reloc != 0 || (as.opt_cycles != 0 && (as.cycle_info & CYCLE_NO_COUNT) == 0))
        return false;
    const int all = std::clamp(as.list_byte_count, 0, static_cast<int>(LIST_BYTES_MAX));
    const int count = std::min(all, L.bytes_per_line);
    TextLine line = start_line(f);
    char *at = line.chars;
    std::memcpy(at, TextLine::BLANKS.data(), TextLine::BLANKS.size());
    const int letters = std::clamp(as.line_error_count, 0, 2);
    at[0] = letters > 0 ? as.line_errors[0] : ' ';
    at[1] = letters > 1 ? as.line_errors[1] : ' ';
    const auto v = static_cast<unsigned>(masked_value(as.list_value));
    std::memcpy(at + L.address_first - 1, text_out::HEX_PAIRS.digits[v >> 8], 2);
    std::memcpy(at + L.address_first + 1, text_out::HEX_PAIRS.digits[v & 0xFF], 2);
    // Each byte after its blank marker; the fourth character stored is the next blank.
    char *slot = at + L.marker_column() - 1;
    for (int i = 0; i < count; ++i, slot += L.slot_stride)
        std::memcpy(slot, text_out::BLANK_HEX_TRIPLES.chars[as.list_bytes[i]], 4);
    line.length = static_cast<std::size_t>(L.number_first - 1);
    text_out::put_digits<10>(line, number, 5, ' ');
    line.put(as.line_expanded ? EXPANSION_MARK : ' ');
    line.put(text.data(), text.size());
    line.put('\n');
    finish_line(f, line);
    // The rest of the bytes on continuation lines, from the marker column of the first slot.
    for (int next = count; next < all; next += L.bytes_per_line) {
        page_check(f, 0);
        TextLine more = start_line(f);
        std::memcpy(more.chars, TextLine::BLANKS.data(), TextLine::BLANKS.size());
        const int end = std::min(all, next + L.bytes_per_line);
        char *to = more.chars + L.marker_column() - 1;
        for (int i = next; i < end; ++i, to += L.slot_stride)
            std::memcpy(to, text_out::BLANK_HEX_TRIPLES.chars[as.list_bytes[i]], 4);
        *to = '\n';
        more.length = static_cast<std::size_t>(to + 1 - more.chars);
        finish_line(f, more);
    }
    return true;
}

} // namespace

void list_line() {
    OutputFile &f = as.listing_file;
    if (!f || as.list_mode == LIST_NONE || (as.nlist_depth != 0 && as.opt_ignore_nlist == 0))
        return;
    const unsigned number = listed_line_number() & 0xFFFF;
    page_check(f, as.opt_paginate);
    const std::string_view text = as.stepped_text
                                      ? std::string_view(as.stepped_text, as.stepped_length)
                                      : std::string_view(as.listed_text ? as.listed_text : "");
    if (list_short_code_line(f, number, text))
        return;

    TextLine line = start_line(f);
    const int letters = std::clamp(as.line_error_count, 0, 2);
    line.put(letters > 0 ? as.line_errors[0] : ' ');
    line.put(letters > 1 ? as.line_errors[1] : ' ');

    const ListingLayout &l = layout();
    if (as.list_mode == LIST_SOURCE) {
        put_number_and_text(line, l, number, text);
        finish_line(f, line);
        return;
    }
    if (as.list_mode == LIST_ADDRESS)
        reserve_record_room(1000, 1000);

    const unsigned long v = masked_value(as.list_value);
    switch (as.list_mode) {
    case LIST_VALUE:
        pad_to(line, l.value_last - l.address_digits() + 1);
        text_out::put_unsigned(line, v, listing_radix(), l.address_digits());
        put_number_and_text(line, l, number, text);
        finish_line(f, line);
        break;
    case LIST_ADDRESS:
    case LIST_BLOCK:
        pad_to(line, l.address_first);
        text_out::put_unsigned(line, v, listing_radix(), l.address_digits());
        put_number_and_text(line, l, number, text);
        finish_line(f, line);
        write_records_now();
        break;
    default:
        pad_to(line, l.address_first);
        text_out::put_unsigned(line, v, listing_radix(), l.address_digits());
        write_code_bytes(f, line, l, number, text);
        break;
    }
}

void list_symbol_table(OutputFile &file) {
    if (!file)
        return;
    as.subtitle_text = MSG_SYMBOL_TABLE;
    as.page_line = PAGE_LINES;
    if (&file == &as.symbol_file)
        as.page_number = 0;
    page_check(file, 1);
    write_symbols(file);
    start_table_page(file, MSG_AREA_TABLE);
    write_areas(file);
}
