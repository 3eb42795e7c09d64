/*
 * Parses the operands of the area, bank and source-control directives with the lexer and leaves
 * the outcome in the shared state `as`. Area and bank statements are read completely into locals
 * before their list is searched, so a statement abandoned halfway changes no entry. A new name
 * then becomes the head of its list; a known name only gets the attributes it still lacked, and a
 * contradiction raises 'm' while the earlier value stays. raise_error reports and lets the handler
 * go on, whereas raise_q ends the statement on the spot. An include hands over to the source
 * reader, which takes the next line from the file just opened.
 */
#include "source_directives.h"

#include <cstdio>
#include <string>

#include "directive_table.h"
#include "errors.h"
#include "expr.h"
#include "lexer.h"
#include "output/emit.h"
#include "source_reader.h"
#include "tables.h"

namespace {

// The four attribute pairs of an area: mark bit (high byte) and value bit (low byte).
constexpr std::uint16_t AREA_PAIR_MARKS[] = {AREA_CON, AREA_REL, AREA_NOPAG, AREA_CSEG};

// What one parenthesised attribute list asked for. `given` separates a pair explicitly set to its
// zero choice from a pair not mentioned, which `choice` alone could not show.
struct AreaAttributes {
    std::uint16_t combined = 0;
    std::uint16_t choice[4] = {}; // the low-byte value chosen for each pair
    bool given[4] = {};
    Bank *bank = nullptr;
};

// After an attribute: ',' for another, ')' to end; anything else abandons the statement.
bool next_attribute() {
    int c = skip_blanks();
    if (c == ',')
        return true;
    if (c == ')')
        return false;
    // Must not return: there is no result to give the callers' loops past this point.
    raise_q();
}

void read_area_attribute(AreaAttributes &attr) {
    std::string name;
    read_name(name);
    const Mnemonic *m = find_mnemonic(name);
    if (!m || m->kind != DIR_AREA_ATTR) {
        raise_error('u', {.about = ErrorAbout::unknown_area_attribute, .name = name});
        return;
    }
    std::uint16_t value = static_cast<std::uint16_t>(m->value);
    attr.combined |= value;
    for (int i = 0; i < 4; ++i)
        if (value & AREA_PAIR_MARKS[i]) {
            attr.given[i] = true;
            // Shifting the mark down by eight gives its value bit. With a mark of 0x8000, an
            // attribute value of 0x8080 yields choice 0x80, and 0x8000 yields choice 0. A later
            // attribute of the same pair replaces the choice, while `combined` keeps the bits of
            // both.
            attr.choice[i] = value & (AREA_PAIR_MARKS[i] >> 8);
        }
    if (value == AREA_BANK) {
        if (skip_blanks() != '=')
            raise_q();
        std::string bank_name;
        read_name(bank_name);
        attr.bank = find_bank(bank_name);
        if (!attr.bank) {
            raise_error('u', {.about = ErrorAbout::unknown_bank, .name = bank_name});
            // With the bit cleared, a new area is created without a bank instead of being flagged
            // as having one.
            attr.combined &= static_cast<std::uint16_t>(~AREA_BANK);
        }
    }
}

// Merges a repeated area statement into the existing area. Pairs not mentioned are left alone, so
// naming an area again without attributes merely switches to it.
void restate_area(Area *area, const AreaAttributes &attr) {
    for (int i = 0; i < 4; ++i) {
        if (!attr.given[i])
            continue;
        std::uint16_t mark = AREA_PAIR_MARKS[i];
        std::uint16_t bit = mark >> 8;
        if (area->flags & mark) {
            if ((area->flags & bit) != attr.choice[i])
                raise_error('m', {.about = ErrorAbout::area_restated, .name = area->name});
        } else {
            // The area had this pair open until now: the mark is stored with the choice, so later
            // statements are compared with it.
            area->flags |= mark | attr.choice[i];
        }
    }
    if (attr.bank) {
        if (area->bank) {
            if (area->bank != attr.bank)
                raise_error('m', {.about = ErrorAbout::area_restated, .name = area->name});
        } else {
            area->bank = attr.bank;
            area->flags |= AREA_BANK;
        }
    }
}

// `stored` refers to the field of `bank` that `flag` stands for; the flag tells a number given as
// 0 from one never given.
void restate_number(Bank *bank, std::uint16_t flag, std::int32_t &stored, std::int32_t value) {
    if (bank->flags & flag) {
        if (stored != value)
            raise_error('m', {.about = ErrorAbout::bank_restated, .name = bank->name});
    } else {
        stored = value;
        bank->flags |= flag;
    }
}

} // namespace

void area_directive() {
    std::string name;
    read_name(name);
    AreaAttributes attr;
    int c = skip_blanks();
    if (c == '(') {
        do
            read_area_attribute(attr);
        while (next_attribute());
    } else {
        unget_char(c);
    }
    Area *area = find_area(name);
    if (area) {
        restate_area(area, attr);
    } else {
        // The list keeps pointers into the store, so adding an entry must not move the earlier
        // ones. The list must already hold an area: the new number is the head's plus one, read
        // before the head is replaced.
        Area &a = as.area_store.emplace_back();
        a.next = as.area_list;
        a.bank = (attr.combined & AREA_BANK) ? attr.bank : nullptr;
        a.name = store_string(name);
        a.number = static_cast<std::uint16_t>(as.area_list->number + 1);
        a.flags = attr.combined;
        as.area_list = &a;
        area = &a;
    }
    switch_area(area);
}

void bank_directive() {
    std::string name;
    read_name(name);
    std::uint16_t given = 0;
    std::int32_t base = 0, size = 0, map = 0;
    std::string suffix;
    int c = skip_blanks();
    if (c == '(') {
        do {
            std::string keyword;
            read_name(keyword);
            const Mnemonic *m = find_mnemonic(keyword);
            if (!m || m->kind != DIR_BANK_ATTR) {
                raise_error('u', {.about = ErrorAbout::unknown_bank_attribute, .name = keyword});
                // Goes to the loop condition, so next_attribute still checks what follows the
                // unknown keyword; an '=' there ends the statement.
                continue;
            }
            if (skip_blanks() != '=')
                raise_q();
            switch (m->value) {
            case BANK_BASE: base = eval_absolute(); break;
            case BANK_SIZE: size = eval_absolute(); break;
            case BANK_MAP: map = eval_absolute(); break;
            default: read_name(suffix); break;
            }
            given |= static_cast<std::uint16_t>(m->value);
        } while (next_attribute());
    } else {
        unget_char(c);
    }
    Bank *bank = find_bank(name);
    if (bank) {
        if (given & BANK_BASE)
            restate_number(bank, BANK_BASE, bank->base, base);
        if (given & BANK_SIZE)
            restate_number(bank, BANK_SIZE, bank->size, size);
        if (given & BANK_MAP)
            restate_number(bank, BANK_MAP, bank->map, map);
        if (given & BANK_FSFX) {
            if (bank->flags & BANK_FSFX) {
                if (!names_equal_folded(bank->suffix ? bank->suffix : "", suffix))
                    raise_error('m', {.about = ErrorAbout::bank_restated, .name = bank->name});
            } else {
                bank->suffix = store_string(suffix);
                bank->flags |= BANK_FSFX;
            }
        }
        return;
    }
    Bank &b = as.bank_store.emplace_back();
    b.next = as.bank_list;
    b.name = store_string(name);
    b.suffix = (given & BANK_FSFX) ? store_string(suffix) : nullptr;
    b.number = static_cast<std::uint16_t>(as.bank_list->number + 1);
    b.base = base;
    b.size = size;
    b.map = map;
    b.flags = given;
    as.bank_list = &b;
}

void include_directive() {
    as.list_mode = LIST_SOURCE;
    // Checked before opening, because open_include raises the depth and indexes the stack without
    // testing the limit itself.
    if (include_stack_full()) {
        raise_error('i', {.about = ErrorAbout::include_too_deep});
        return;
    }
    int delimiter = skip_blanks();
    if (delimiter == 0)
        raise_q();
    // The first nonblank character serves as the delimiter, whichever it is.
    const std::string name = read_delimited(delimiter, LINE_BUFFER_SIZE);
    if (!open_include(name))
        raise_error('i', {.about = ErrorAbout::include_not_opened, .name = name});
}

void module_directive() {
    std::string name;
    read_word(name);
    if (as.module_name.empty())
        as.module_name = name;
    else if (as.module_name != name)
        raise_error('m', {.about = ErrorAbout::module_renamed, .name = name});
}

void title_directive(const Mnemonic &m) {
    int c = skip_blanks();
    std::string text;
    if (c != 0) {
        // skip_blanks has already consumed the first character of the text, hence the step back by
        // one. The copy bypasses get_char, so the loop below has to run the lexer to the end of
        // the line.
        const char *p = as.line_buffer.data() + as.line_pos - 1;
        for (; *p && text.size() < NAME_MAX_CHARS; ++p)
            text.push_back(static_cast<char>(*p & 0x7F));
        while (get_char() != 0) {
        }
    }
    (m.value == TITLE_MAIN ? as.title_text : as.subtitle_text) = text;
}

void radix_directive() {
    if (!more_operands()) {
        as.default_radix = 10;
        return;
    }
    switch (skip_blanks()) {
    case 'b':
    case 'B': as.default_radix = 2; break;
    case '@':
    case 'o':
    case 'O':
    case 'q':
    case 'Q': as.default_radix = 8; break;
    case 'd':
    case 'D': as.default_radix = 10; break;
    case 'h':
    case 'H':
    case 'x':
    case 'X': as.default_radix = 16; break;
    // The radix is set first because raise_q does not come back.
    default: as.default_radix = 10; raise_q();
    }
}

void msg_directive() {
    std::string text;
    if (more_operands())
        text = read_delimited(skip_blanks(), 159);
    // The text is parsed in both passes but printed in the second only, so it appears once. The
    // two flushes keep it in order with the error messages when both streams go to the same place.
    if (as.pass_index == 2) {
        std::fflush(stderr);
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
}
