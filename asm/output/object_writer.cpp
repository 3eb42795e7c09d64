#include "output/object_writer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "expr.h"
#include "messages.h"
#include "output/text_out.h"
#include "relocation.h"
#include "tables.h"

namespace {

constexpr int RECORD_FULL = OBJECT_RECORD_FULL;

bool object_out() { return as.pass_index == 2 && as.object_file; }

unsigned record_radix() {
    return as.opt_listing_radix == 1 ? 8 : as.opt_listing_radix == 2 ? 10 : 16;
}

// Byte format of T, R, P and G lines: every byte preceded by one space (" %02X", " %03o" or
// " %03u"). Formatted by hand: the records are most of the object file.
void put_record_bytes(TextLine &line, const std::uint8_t *bytes, int count) {
    text_out::put_bytes(line, bytes, nullptr, count, record_radix());
}

// Writes a record line: its letter, then the bytes (a record holds at most 16). Inlined: the
// records are most of the object file.
[[gnu::always_inline]] inline void write_record(OutputFile &f, char letter,
                                                const std::uint8_t *bytes, int count) {
    TextLine line = start_line(f);
    line.put(letter);
    put_record_bytes(line, bytes, count);
    line.put('\n');
    finish_line(f, line);
}

// The lengths are counted in a local: a byte stored in a record might, to the compiler, be the
// length itself, which it would then load and store again for every byte.
void append_text(std::uint32_t value, int count) {
    int at = as.text_length;
    for (int i = count - 1; i >= 0; --i)
        if (at < static_cast<int>(as.text_record.size()))
            as.text_record[static_cast<std::size_t>(at++)] =
                static_cast<std::uint8_t>(value >> (8 * i));
    as.text_length = at;
}

void append_reloc(std::uint32_t value, int count) {
    int at = as.reloc_length;
    for (int i = count - 1; i >= 0; --i)
        if (at < static_cast<int>(as.reloc_record.size()))
            as.reloc_record[static_cast<std::size_t>(at++)] =
                static_cast<std::uint8_t>(value >> (8 * i));
    as.reloc_length = at;
}

// Location bytes at the front of the open text record.
std::uint32_t text_record_location() {
    std::uint32_t v = 0;
    for (int i = 0; i < as.value_bytes; ++i)
        v = (v << 8) | as.text_record[static_cast<std::size_t>(i)];
    return v;
}

void open_pair() {
    as.text_length = 0;
    as.reloc_length = 0;
    append_text(static_cast<std::uint32_t>(location()), as.value_bytes);
    append_reloc(0, 2);
    append_reloc(as.current_area->number, 2);
}

// The index of a relocation entry: the object index of an external symbol (the mode then says
// so), else the number of the value's area. A value without a base gets the index of _DATA.
std::uint32_t entry_index(const Expr &e, int &mode, bool complain, const char *message) {
    if (e.external && e.symbol) {
        mode |= R_SYMBOL;
        return e.symbol->object_index;
    }
    if (e.area)
        return e.area->number;
    if (complain)
        std::fputs(message, stderr);
    return 1;
}

// Position of the value just appended, counted from the first location byte.
std::uint32_t value_position() {
    return static_cast<std::uint32_t>(as.text_length - as.value_bytes);
}

// "S name Def" or "Ref" and the value: "%04lX", "%06lo" or "%05lu".
void write_symbol_line(OutputFile &f, Symbol *s, std::uint16_t &next_index) {
    static constexpr int VALUE_DIGITS[3] = {4, 6, 5};
    s->object_index = next_index++;
    TextLine line = start_line(f);
    line.put("S ", 2);
    line.put(s->name);
    line.put(s->type == SYM_UNDEFINED ? " Ref" : " Def", 4);
    const unsigned radix = record_radix();
    text_out::put_unsigned(line, static_cast<std::uint32_t>(s->value) & as.value_mask, radix,
                           VALUE_DIGITS[radix == 16  ? 0
                                        : radix == 8 ? 1
                                                     : 2]);
    line.put('\n');
    finish_line(f, line);
}

// A label and a number without width: " size %lX", " size %lo" or " size %lu".
void put_labelled_number(TextLine &line, const char *label, unsigned long v) {
    line.put(label);
    text_out::put_unsigned(line, v, record_radix(), 0);
}

void write_area_line(OutputFile &f, const Area *a) {
    TextLine line = start_line(f);
    line.put("A ", 2);
    line.put(a->name);
    put_labelled_number(line, " size ", static_cast<std::uint32_t>(a->size) & as.value_mask);
    put_labelled_number(line, " flags ", printed_area_flags(*a));
    if ((a->flags & AREA_BANK) == AREA_BANK && a->bank)
        put_labelled_number(line, " bank ", static_cast<unsigned long>(a->bank->number));
    line.put('\n');
    finish_line(f, line);
}

} // namespace

void reset_records() {
    as.text_length = 0;
    as.reloc_length = 0;
}

void flush_records(char letter) {
    OutputFile &f = as.object_file;
    if (f && as.text_length > as.value_bytes) {
        write_record(f, 'T', as.text_record.data(), as.text_length);
        write_record(f, letter, as.reloc_record.data(), as.reloc_length);
    }
    reset_records();
}

void reserve_record_room(int text_count, int reloc_count) {
    if (as.text_length + text_count >= RECORD_FULL || as.reloc_length + reloc_count >= RECORD_FULL)
        flush_records('R');
    if (as.text_length == 0) {
        open_pair();
    } else if (as.text_length == as.value_bytes && text_count > 0 &&
               text_record_location() != (static_cast<std::uint32_t>(location()) & as.value_mask)) {
        // A pair opened before the location jumped (after .blkb without a listed line) would
        // place its first byte at the old address: start it again where the byte goes.
        open_pair();
    }
}

void flush_pending() {
    if (object_out())
        flush_records('R');
}

void write_records_now() {
    if (!object_out())
        return;
    write_record(as.object_file, 'T', as.text_record.data(), as.text_length);
    write_record(as.object_file, 'R', as.reloc_record.data(), as.reloc_length);
    reset_records();
}

namespace {

// Whether the open pair, past its location bytes, takes `text_count` more bytes as it is:
// reserve_record_room(text_count, 0) would neither write a pair nor open one.
bool open_pair_takes(int text_count) {
    return as.text_length > as.value_bytes && as.text_length + text_count < RECORD_FULL &&
           as.reloc_length < RECORD_FULL;
}

} // namespace

void object_absolute_in_new_pair(std::uint32_t value, int count) {
    if (count < 0 || !open_pair_takes(count))
        reserve_record_room(count, 0);
    append_text(value, count);
}

std::size_t object_absolute_run(const std::uint8_t *bytes, std::size_t count) {
    if (!open_pair_takes(1))
        return 0;
    const auto room = static_cast<std::size_t>(RECORD_FULL - 1 - as.text_length);
    const std::size_t n = count < room ? count : room;
    std::memcpy(as.text_record.data() + as.text_length, bytes, n);
    as.text_length += static_cast<int>(n);
    return n;
}

// A relocated value always takes value_bytes bytes in the T line; its mode tells the linker how
// many of them to keep.
void object_relocated(const Expr &e, int mode) {
    reserve_record_room(as.value_bytes, 4);
    append_text(static_cast<std::uint32_t>(e.value), as.value_bytes);
    std::uint32_t index = entry_index(e, mode, !is_direct_page_mode(mode), MSG_NULL_POINTER_VALUE);
    append_reloc(static_cast<std::uint32_t>(mode) & R_MODE_BYTE, 1);
    append_reloc(value_position() | ((static_cast<std::uint32_t>(mode) & R_MERGE_MODE) >> 4), 1);
    append_reloc(index, 2);
}

// A pair of its own: the page's area number and value, relocated when the value has a base.
void object_page_record(const Area &area, const Expr &e, int mode) {
    reserve_record_room(1000, 1000);
    append_text(area.number, as.value_bytes);
    append_text(static_cast<std::uint32_t>(e.value), as.value_bytes);
    if (has_base(e)) {
        std::uint32_t index = entry_index(e, mode, true, MSG_NULL_POINTER_PAGE);
        append_reloc(static_cast<std::uint32_t>(mode) & R_MODE_BYTE, 1);
        append_reloc(value_position(), 1);
        append_reloc(index, 2);
    }
    flush_records('P');
}
void write_object_header() {
    OutputFile &f = as.object_file;
    int areas = as.area_list->number + 1;
    int banks = as.bank_list->number + 1;
    int globals = 0;
    for (Symbol *head : as.symbol_chains)
        for (Symbol *s = head; s; s = s->next)
            if (s->flags & SYM_GLOBAL)
                ++globals;
    const int modes = 1;
    write_formatted(f, "%c%c%d\n", "XQD"[as.opt_listing_radix % 3], 'H', as.value_bytes);
    const char *h = as.opt_listing_radix == 1 ? "H %o areas %o global symbols %o banks %o modes\n"
                    : as.opt_listing_radix == 2
                        ? "H %u areas %u global symbols %u banks %u modes\n"
                        : "H %X areas %X global symbols %X banks %X modes\n";
    write_formatted(f, h, static_cast<unsigned>(areas), static_cast<unsigned>(globals),
                    static_cast<unsigned>(banks), static_cast<unsigned>(modes));
    if (!as.module_name.empty())
        write_formatted(f, "M %s\n", as.module_name.c_str());
    // Mode slot 0 is the identity map: entry i is 0x80 + i.
    for (int slot = 0; slot < modes; ++slot) {
        for (int k = 0; k < (as.value_bytes > 2 ? 2 : 1); ++k) {
            const char *g = as.opt_listing_radix == 1   ? "G %03o %03o"
                            : as.opt_listing_radix == 2 ? "G %03u %03u"
                                                        : "G %02X %02X";
            write_formatted(f, g, static_cast<unsigned>(slot), static_cast<unsigned>(16 * k));
            std::uint8_t map[16];
            for (int i = 0; i < 16; ++i)
                map[i] = static_cast<std::uint8_t>(0x80 + 16 * k + i);
            TextLine line = start_line(f);
            put_record_bytes(line, map, 16);
            line.put('\n');
            finish_line(f, line);
        }
    }
    for (int j = 0; j < banks; ++j) {
        const Bank *b = bank_by_number(j);
        if (!b)
            continue;
        write_formatted(f, "B %s", b->name);
        const char *fmt = as.opt_listing_radix == 1   ? " base %lo size %lo map %lo flags %o"
                          : as.opt_listing_radix == 2 ? " base %lu size %lu map %lu flags %u"
                                                      : " base %lX size %lX map %lX flags %X";
        write_formatted(
            f, fmt, static_cast<unsigned long>(static_cast<std::uint32_t>(b->base) & as.value_mask),
            static_cast<unsigned long>(static_cast<std::uint32_t>(b->size) & as.value_mask),
            static_cast<unsigned long>(static_cast<std::uint32_t>(b->map) & as.value_mask),
            static_cast<unsigned>(b->flags));
        if (b->suffix && *b->suffix)
            write_formatted(f, " fsfx %s\n", b->suffix);
        else
            write_output(f, "\n", 1);
    }
    // One walk of the chains collects the global symbols per area in chain order, which is
    // the order the S lines take (absolute ones first, then those of each area in turn).
    std::uint16_t next_index = 0;
    std::vector<std::vector<Symbol *>> by_area(static_cast<std::size_t>(areas));
    std::vector<Symbol *> absolute;
    for (Symbol *head : as.symbol_chains)
        for (Symbol *s = head; s; s = s->next) {
            if (!(s->flags & SYM_GLOBAL))
                continue;
            if (!s->area)
                absolute.push_back(s);
            else if (s->area->number < areas)
                by_area[s->area->number].push_back(s);
        }
    for (Symbol *s : absolute)
        write_symbol_line(f, s, next_index);
    for (int n = 0; n < areas; ++n) {
        const Area *a = area_by_number(n);
        if (!a)
            continue;
        write_area_line(f, a);
        for (Symbol *s : by_area[static_cast<std::size_t>(n)])
            write_symbol_line(f, s, next_index);
    }
}
