#include "output/object_writer.h"

#include <cstdio>
#include <vector>

#include "output/text_out.h"
#include "tables.h"

namespace {

std::FILE *object_out() { return as.pass_index == 2 ? as.object_file.get() : nullptr; }

// Byte format of T, R and P lines: every byte preceded by one space (" %02X", " %03o" or
// " %03u"). Formatted by hand: the records are most of the object file.
void put_record_byte(TextLine &line, std::uint8_t b) {
    line.put(' ');
    text_out::put_byte(line, b, as.opt_listing_radix == 1 ? 8 : as.opt_listing_radix == 2 ? 10 : 16);
}

void write_byte(std::FILE *f, std::uint8_t b) {
    TextLine text;
    put_record_byte(text, b);
    text.write_to(f);
}

// Writes a record line: its letter, then the bytes (a record holds at most 16).
void write_record(std::FILE *f, char letter, const std::uint8_t *bytes, int count) {
    TextLine line;
    line.put(letter);
    if (as.opt_listing_radix == 1 || as.opt_listing_radix == 2) {
        for (int i = 0; i < count; ++i)
            put_record_byte(line, bytes[i]);
    } else {
        // Hexadecimal, the usual radix: three characters a byte, straight into the line.
        static constexpr char HEX[] = "0123456789ABCDEF";
        for (int i = 0; i < count && i < 16; ++i) {
            char *at = line.chars.data() + line.length;
            at[0] = ' ';
            at[1] = HEX[bytes[i] >> 4];
            at[2] = HEX[bytes[i] & 15];
            line.length += 3;
        }
    }
    line.put('\n');
    line.write_to(f);
}

void append_text(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        if (as.text_length < static_cast<int>(as.text_record.size()))
            as.text_record[static_cast<std::size_t>(as.text_length++)] =
                static_cast<std::uint8_t>(value >> (8 * i));
}

void append_reloc(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        if (as.reloc_length < static_cast<int>(as.reloc_record.size()))
            as.reloc_record[static_cast<std::size_t>(as.reloc_length++)] =
                static_cast<std::uint8_t>(value >> (8 * i));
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

// Lists n bytes of v, most significant first, with marker m on the lowest byte.
void list_value_bytes(int n, std::int32_t v, std::uint16_t m) {
    for (int i = n - 1; i >= 0; --i) {
        std::uint16_t mark = m;
        if (i > 0)
            mark = (m & 0x8000) ? static_cast<std::uint16_t>(m | (0x1000 << (i - 1))) : 0;
        list_byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)), mark);
    }
}

void write_number(std::FILE *f, const char *hex, const char *oct, const char *dec,
                  unsigned long v) {
    std::fprintf(f, as.opt_listing_radix == 1 ? oct : as.opt_listing_radix == 2 ? dec : hex, v);
}

void write_symbol_line(std::FILE *f, Symbol *s, std::uint16_t &next_index) {
    s->object_index = next_index++;
    std::fprintf(f, "S %s %s", s->name, s->type == SYM_UNDEFINED ? "Ref" : "Def");
    write_number(f, "%04lX\n", "%06lo\n", "%05lu\n",
                 static_cast<std::uint32_t>(s->value) & as.value_mask);
}

void write_area_line(std::FILE *f, const Area *a) {
    std::fprintf(f, "A %s", a->name);
    write_number(f, " size %lX", " size %lo", " size %lu",
                 static_cast<std::uint32_t>(a->size) & as.value_mask);
    unsigned flags = a->flags;
    unsigned given = flags & 0x0C0C;
    flags |= (given == 0x0404 || given == 0x0808) ? 0x0C0C : 0x0C00;
    write_number(f, " flags %lX", " flags %lo", " flags %lu", flags);
    if ((a->flags & AREA_BANK) == AREA_BANK && a->bank)
        write_number(f, " bank %lX", " bank %lo", " bank %lu", a->bank->number);
    std::fputc('\n', f);
}

} // namespace

void list_byte(std::uint8_t byte, std::uint16_t marker) {
    if (as.list_byte_count >= static_cast<int>(LIST_BYTES_MAX))
        return;
    as.list_bytes[static_cast<std::size_t>(as.list_byte_count)] = byte;
    as.list_byte_marks[static_cast<std::size_t>(as.list_byte_count)] = marker;
    ++as.list_byte_count;
}

void advance_location(int count) {
    int unit = (as.current_area->flags & 3) + 1;
    // Byte-addressed areas are the rule: no division for them (it was a hot spot).
    int units = unit == 1 ? count : (count + unit - 1) / unit;
    location() = wrap32(static_cast<std::int64_t>(location()) + units);
    as.current_area->flags |= AREA_USED;
}

void reset_records() {
    as.text_length = 0;
    as.reloc_length = 0;
}

void flush_records(char letter) {
    std::FILE *f = as.object_file.get();
    if (f && as.text_length > as.value_bytes) {
        write_record(f, 'T', as.text_record.data(), as.text_length);
        write_record(f, letter, as.reloc_record.data(), as.reloc_length);
    }
    reset_records();
}

void reserve_record_room(int text_count, int reloc_count) {
    if (as.text_length + text_count >= 16 || as.reloc_length + reloc_count >= 16)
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
    std::FILE *f = object_out();
    if (!f)
        return;
    write_record(f, 'T', as.text_record.data(), as.text_length);
    write_record(f, 'R', as.reloc_record.data(), as.reloc_length);
    reset_records();
}

void emit_abs(int count, std::int32_t value) {
    if (as.pass_index == 2) {
        list_value_bytes(count, value, 0);
        if (as.object_file) {
            reserve_record_room(count, 0);
            append_text(static_cast<std::uint32_t>(value), count);
        }
    }
    advance_location(count);
}

void emit_rel(int count, const Expr &e, int mode) {
    if (as.pass_index == 2) {
        bool absolute = !e.external && !e.area && !e.symbol;
        if (absolute && (mode & 0x70) != 0x20) {
            list_value_bytes(count, e.value, 0);
            if (as.object_file) {
                reserve_record_room(count, 0);
                append_text(static_cast<std::uint32_t>(e.value), count);
            }
        } else {
            int r = mode;
            if (count == 1) {
                r |= e.reloc_flags;
                if ((r & 0x7C) == 0x0C) {
                    r = (r & ~3) | as.msb_select;
                    list_byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(e.value) >> 8),
                              static_cast<std::uint16_t>(r | 0x8000 | 0x1000));
                } else {
                    list_byte(static_cast<std::uint8_t>(e.value),
                              static_cast<std::uint16_t>(r | 0x8000));
                }
            } else {
                r |= (count - 1) | e.reloc_flags;
                list_value_bytes(count, e.value, static_cast<std::uint16_t>(r | 0x8000));
            }
            if (as.object_file) {
                reserve_record_room(as.value_bytes, 4);
                append_text(static_cast<std::uint32_t>(e.value), as.value_bytes);
                std::uint32_t index = 0;
                if (e.external && e.symbol) {
                    index = e.symbol->object_index;
                    r |= R_SYMBOL;
                } else if (e.area) {
                    index = e.area->number;
                } else {
                    index = 1;
                    if ((r & 0x70) != 0x20)
                        std::fprintf(stderr, "?Kavrix-OUTRXB-NULL-POINTER error.\n\n");
                }
                append_reloc(static_cast<std::uint32_t>(r) & 0xFF, 1);
                append_reloc(static_cast<std::uint32_t>(as.text_length - as.value_bytes) |
                                 ((static_cast<std::uint32_t>(r) & 0x0F00) >> 4),
                             1);
                append_reloc(index, 2);
            }
        }
    }
    advance_location(count);
}

void emit_page_record(Area *area, const Expr &e, int mode) {
    std::FILE *f = object_out();
    if (!f)
        return;
    reserve_record_room(1000, 1000);
    append_text(area->number, as.value_bytes);
    append_text(static_cast<std::uint32_t>(e.value), as.value_bytes);
    int r = mode;
    bool based = e.external || e.area || e.symbol;
    if (based) {
        std::uint32_t index;
        if (e.external && e.symbol) {
            index = e.symbol->object_index;
            r |= R_SYMBOL;
        } else if (e.area) {
            index = e.area->number;
        } else {
            index = 1;
            std::fprintf(stderr, "?Kavrix-OUTDP-NULL-POINTER error.\n\n");
        }
        append_reloc(static_cast<std::uint32_t>(r) & 0xFF, 1);
        append_reloc(static_cast<std::uint32_t>(as.text_length - as.value_bytes), 1);
        append_reloc(index, 2);
    }
    flush_records('P');
}

void write_object_header() {
    std::FILE *f = as.object_file.get();
    int areas = as.area_list->number + 1;
    int banks = as.bank_list->number + 1;
    int globals = 0;
    for (Symbol *head : as.symbol_chains)
        for (Symbol *s = head; s; s = s->next)
            if (s->flags & SYM_GLOBAL)
                ++globals;
    const int modes = 1;
    std::fprintf(f, "%c%c%d\n", "XQD"[as.opt_listing_radix % 3], 'H', as.value_bytes);
    const char *h = as.opt_listing_radix == 1 ? "H %o areas %o global symbols %o banks %o modes\n"
                    : as.opt_listing_radix == 2
                        ? "H %u areas %u global symbols %u banks %u modes\n"
                        : "H %X areas %X global symbols %X banks %X modes\n";
    std::fprintf(f, h, static_cast<unsigned>(areas), static_cast<unsigned>(globals),
                 static_cast<unsigned>(banks), static_cast<unsigned>(modes));
    if (!as.module_name.empty())
        std::fprintf(f, "M %s\n", as.module_name.c_str());
    // Mode slot 0 is the identity map: entry i is 0x80 + i.
    for (int slot = 0; slot < modes; ++slot) {
        for (int k = 0; k < (as.value_bytes > 2 ? 2 : 1); ++k) {
            const char *g = as.opt_listing_radix == 1 ? "G %03o %03o"
                            : as.opt_listing_radix == 2 ? "G %03u %03u" : "G %02X %02X";
            std::fprintf(f, g, static_cast<unsigned>(slot), static_cast<unsigned>(16 * k));
            for (int i = 16 * k; i < 16 * k + 16; ++i)
                write_byte(f, static_cast<std::uint8_t>(0x80 + i));
            std::fputc('\n', f);
        }
    }
    for (int j = 0; j < banks; ++j) {
        const Bank *b = bank_by_number(j);
        if (!b)
            continue;
        std::fprintf(f, "B %s", b->name);
        const char *fmt = as.opt_listing_radix == 1
                              ? " base %lo size %lo map %lo flags %o"
                          : as.opt_listing_radix == 2 ? " base %lu size %lu map %lu flags %u"
                                                      : " base %lX size %lX map %lX flags %X";
        std::fprintf(f, fmt, static_cast<unsigned long>(static_cast<std::uint32_t>(b->base) & as.value_mask),
                     static_cast<unsigned long>(static_cast<std::uint32_t>(b->size) & as.value_mask),
                     static_cast<unsigned long>(static_cast<std::uint32_t>(b->map) & as.value_mask),
                     static_cast<unsigned>(b->flags));
        if (b->suffix && *b->suffix)
            std::fprintf(f, " fsfx %s\n", b->suffix);
        else
            std::fputc('\n', f);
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
