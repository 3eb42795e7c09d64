/*
 * Turns the records of all modules into bytes in the bank images. Modules are taken in link order
 * and their records in file order, because a P record sets the direct page for the T records after
 * it. A T record is first relocated into a buffer and then loaded byte by byte, with a note of
 * which part owns each address so that overlaps are found. Problems go to the diagnostics and
 * loading continues, so one run can report several. Part addresses and symbol values must be
 * settled beforehand.
 */
#include "relocate.h"

#include "diagnostics.h"
#include "memory_image.h"
#include "messages.h"
#include "symbols.h"
#include "text_format.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// What the loader keeps while it walks one module's records.
struct Loader {
    explicit Loader(LinkState &state) : link(state) {}

    LinkState &link;
    // Selects what obj() and links() return, so it must be set before any record is handled.
    std::size_t module = 0;
    std::uint32_t page = 0; // the direct page in effect
    std::vector<std::uint8_t> out;
    // Pairs of parts already reported as clashing, and parts reported as loading past the end,
    // so that each is named once.
    std::set<std::pair<int, int>> reported;
    std::set<int> reported_past_end;

    const ObjModule &obj() const { return link.modules[module]; }
    const ModuleLinks &links() const { return link.links[module]; }
    // Records and entries number areas within their module; this leads from that number to the
    // part's place in the whole link.
    const AreaPart &part_of(std::uint16_t module_area) const {
        return link.parts[static_cast<std::size_t>(links().part[module_area])];
    }
    const std::string &area_name(const AreaPart &part) const {
        return link.areas[static_cast<std::size_t>(part.area)].name;
    }

    // The value an entry adds, and whether it is known (an undefined symbol is already an error).
    std::pair<std::uint32_t, bool> target_base(const RelocEntry &entry) const {
        if (entry.mode & RELOC_SYMBOL)
            return {links().symbol_value[entry.index], links().symbol_known[entry.index]};
        return {part_of(entry.index).start, true};
    }

    std::string target_text(const RelocEntry &entry, std::uint32_t target) const {
        if (entry.mode & RELOC_SYMBOL) {
            const std::string &name = obj().symbols[entry.index].name;
            if (name == ABS_SYMBOL)
                return format_text("0x%04X", static_cast<unsigned>(target));
            return format_text("%s (0x%04X)", name.c_str(), static_cast<unsigned>(target));
        }
        return format_text("0x%04X (area %s)", static_cast<unsigned>(target),
                           area_name(part_of(entry.index)).c_str());
    }

    void relocate_entry(const RelocEntry &entry, const std::uint8_t *text, const AreaPart &part,
                        std::uint32_t where) {
        // The T line holds two bytes, high one first, for each field, even where a single byte
        // goes to the output.
        const std::uint32_t field =
            static_cast<std::uint32_t>(text[entry.position] << 8 | text[entry.position + 1]);
        const bool select = (entry.mode & RELOC_BYTE_SELECT) == RELOC_BYTE_SELECT;
        // The number of bytes this entry adds to the output: one for a selected byte, else the
        // size bits plus one.
        const unsigned kept = select ? 1 : (entry.mode & RELOC_SIZE) + 1u;
        const auto [base, known] = target_base(entry);
        const std::uint32_t target = (field + base) & 0xFFFF;
        std::uint32_t value = target;
        // The distance is counted from the address after the kept bytes. A one-byte field at
        // 0x1005 with target 0x1010 gives 0x1010 - 0x1006 = 0x0A.
        if (entry.mode & RELOC_PCR)
            value = (target - (where + kept)) & 0xFFFF;
        if (known && (entry.mode & RELOC_PCR) && kept == 1) {
            // Read as signed, so 0xFFFB is -5. A two-byte distance needs no such test, since it
            // wraps around the 64K space and reaches each address.
            const int offset = static_cast<std::int16_t>(value);
            if (offset < -128 || offset > 127)
                link_error(link.diag,
                           format_text(MSG_PCR_RANGE, obj().name.c_str(), area_name(part).c_str(),
                                       static_cast<unsigned>(where), offset,
                                       target_text(entry, target).c_str()));
        }
        // Compares the high byte of the address with the page in effect: with page 0x1200, 0x1234
        // passes and 0x1334 is an error. The reader refuses page and PC-relative together, so
        // `value` is still the target here.
        if (known && (entry.mode & RELOC_PAGE) && (value & 0xFF00) != page)
            link_error(link.diag,
                       format_text(MSG_DIRECT_PAGE, obj().name.c_str(), area_name(part).c_str(),
                                   static_cast<unsigned>(where), static_cast<unsigned>(value),
                                   static_cast<unsigned>(page)));
        // Comes after the range checks, which need the plain address; the map may move its bits or
        // mix in bits of the field.
        value = apply_gmode(obj().gmodes[entry.gmode], value, field);
        if (select) {
            // The size bits are 0 or 1 here: of 0x1234, 0 picks 0x34 and 1 picks 0x12.
            out.push_back(static_cast<std::uint8_t>(value >> (8 * (entry.mode & RELOC_SIZE))));
        } else {
            if (kept == 2)
                out.push_back(static_cast<std::uint8_t>(value >> 8));
            out.push_back(static_cast<std::uint8_t>(value));
        }
    }

    // Where a byte meets one loaded before: overlaid parts (and a part that loads an address
    // twice) leave the later byte, with a warning when it differs; anything else is a clash.
    void meet(ImagePage &page_store, std::size_t slot, int part, std::uint8_t byte,
              std::uint32_t address) {
        // Owners are stored as the part number plus one, with 0 for an address not yet loaded.
        // load() calls this only for an owner other than 0.
        const int earlier = page_store.owner[slot] - 1;
        const AreaPart &now = link.parts[static_cast<std::size_t>(part)];
        const AreaPart &then = link.parts[static_cast<std::size_t>(earlier)];
        const LinkArea &area = link.areas[static_cast<std::size_t>(now.area)];
        const bool overlay =
            earlier == part || (now.area == then.area && (area.overlaid || area.absolute));
        // Equal bytes in an overlay pass silently and do not use up the pair's one report, so a
        // later difference is still named.
        if (overlay && page_store.bytes[slot] == byte)
            return;
        // The pair is kept in the order of loading. Only the message is held back for a known
        // pair; load() stores the later byte in each case.
        if (!reported.insert({earlier, part}).second)
            return;
        const std::string &bank = link.banks[static_cast<std::size_t>(area.bank)].name;
        const std::string &module_then = link.modules[static_cast<std::size_t>(then.module)].name;
        if (overlay)
            link_warning(link.diag, format_text(MSG_OVERLAY_DIFFERS, bank.c_str(),
                                                static_cast<unsigned>(address), obj().name.c_str(),
                                                module_then.c_str(), area.name.c_str()));
        else
            link_error(link.diag,
                       format_text(MSG_OVERLAP, bank.c_str(), static_cast<unsigned>(address),
                                   link.areas[static_cast<std::size_t>(then.area)].name.c_str(),
                                   module_then.c_str(), area.name.c_str(), obj().name.c_str()));
    }

    void load(int part, std::uint32_t address) {
        const AreaPart &p = link.parts[static_cast<std::size_t>(part)];
        LinkArea &area = link.areas[static_cast<std::size_t>(p.area)];
        BankImage &image = link.images[static_cast<std::size_t>(area.bank)];
        for (std::size_t k = 0; k < out.size(); ++k) {
            const std::uint32_t at = address + static_cast<std::uint32_t>(k);
            // The address is not wrapped: three bytes from 0xFFFE load two, and the third, at
            // 0x10000, is reported and ends the record.
            if (at > 0xFFFF) {
                if (reported_past_end.insert(part).second)
                    link_error(link.diag,
                               format_text(MSG_LOAD_PAST_END, obj().name.c_str(), area.name.c_str(),
                                           static_cast<unsigned>(at)));
                return;
            }
            ImagePage &page_store = page_for(image, at);
            const std::size_t slot = at & 0xFF;
            // The old owner must be examined before the two lines below overwrite it.
            if (page_store.owner[slot] != 0)
                meet(page_store, slot, part, out[k], at);
            page_store.bytes[slot] = out[k];
            page_store.owner[slot] = part + 1;
            mark_loaded(image, at);
            // The first byte sets both ends of the range, so that the min and max below start from
            // a real address.
            if (!area.loaded) {
                area.loaded = true;
                area.lowest_loaded = area.highest_loaded = at;
            }
            area.lowest_loaded = std::min(area.lowest_loaded, at);
            area.highest_loaded = std::max(area.highest_loaded, at);
        }
    }

    // T location, data bytes; R: the relocations, in position order.
    void text_record(const ObjRecord &record) {
        const std::uint8_t *text = obj().text_bytes.data() + record.text_at;
        const int part_index = links().part[record.area];
        const AreaPart &part = link.parts[static_cast<std::size_t>(part_index)];
        const std::uint32_t location = static_cast<std::uint32_t>(text[0] << 8 | text[1]);
        // Left unmasked, so that load() can see an address beyond 0xFFFF.
        const std::uint32_t address = part.start + location;
        out.clear();
        // `i` is the next T byte to copy, beginning after the two location bytes.
        std::uint32_t i = 2;
        for (std::uint32_t e = 0; e < record.entry_count; ++e) {
            const RelocEntry &entry = obj().entries[record.entry_at + e];
            while (i < entry.position)
                out.push_back(text[i++]);
            // The address comes from the bytes put out so far, not from the position in the T
            // line, because a one-byte field shortens the output. After one such field at position
            // 2, the byte at position 4 loads at address + 1.
            relocate_entry(entry, text, part, address + static_cast<std::uint32_t>(out.size()));
            // Steps over both bytes of the field, whatever number was kept.
            i = entry.position + 2u;
        }
        while (i < record.text_count)
            out.push_back(text[i++]);
        load(part_index, address);
    }

    // T location, page area, page value; the page value relocated by the P line's entry.
    void page_record(const ObjRecord &record) {
        const std::uint8_t *text = obj().text_bytes.data() + record.text_at;
        std::uint32_t value = static_cast<std::uint32_t>(text[4] << 8 | text[5]);
        if (record.entry_count == 1)
            value = (value + target_base(obj().entries[record.entry_at]).first) & 0xFFFF;
        // A direct page must begin at a multiple of 256: 0x1200 passes, 0x1280 is an error.
        if (value & 0xFF) {
            const AreaPart &part = part_of(record.area);
            const std::uint32_t location = static_cast<std::uint32_t>(text[0] << 8 | text[1]);
            link_error(link.diag,
                       format_text(MSG_PAGE_BOUNDARY, obj().name.c_str(), area_name(part).c_str(),
                                   static_cast<unsigned>((part.start + location) & 0xFFFF),
                                   static_cast<unsigned>(value)));
        }
        // Stays in effect until the next P record or the end of the module. After an error the low
        // byte is dropped, so later checks compare with a whole page.
        page = value & 0xFF00;
    }
};

} // namespace

// Moves each bit of the value whose entry has the top bit set to the destination in its low four
// bits, and fills the places no entry reaches from the field. If only map[0] is in use, as 0x81,
// then value 1 and field 0x00F0 give 0x00F2.
std::uint32_t apply_gmode(const GMode &map, std::uint32_t value, std::uint32_t field) {
    std::uint32_t result = 0;
    std::uint32_t reached = 0;
    for (unsigned bit = 0; bit < 16; ++bit) {
        const std::uint8_t entry = map[bit];
        if (!(entry & 0x80))
            continue;
        const unsigned destination = entry & 0x0F;
        // Marked even when the value's bit is 0, so that this 0 replaces the field's bit instead
        // of letting it through.
        reached |= 1u << destination;
        if (value & (1u << bit))
            result |= 1u << destination;
    }
    return (result | (field & ~reached)) & 0xFFFF;
}

void load_modules(LinkState &link) {
    // One loader serves all modules, so a clash between two parts is reported once for the whole
    // link.
    Loader loader(link);
    for (std::size_t m = 0; m < link.modules.size(); ++m) {
        loader.module = m;
        loader.page = 0; // every module starts with page 0
        for (const ObjRecord &record : link.modules[m].records) {
            if (record.kind == 'P')
                loader.page_record(record);
            else
                loader.text_record(record);
        }
    }
}
