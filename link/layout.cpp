/*
 * Merges the banks and areas of the modules into link-wide tables, matching names without regard
 * to case, then gives the areas and their parts addresses. merge_banks_and_areas comes first, as
 * it builds the maps from module numbering to link numbering and leaves each area with a bank.
 * place_areas then sizes the areas, applies the requested placements and chains the rest.
 * check_area_bounds belongs after loading, since absolute areas are judged by the bytes they
 * loaded. The first module to give an attribute settles it; a later one that differs is reported
 * and the work goes on.
 */
#include "layout.h"

#include "diagnostics.h"
#include "messages.h"
#include "names.h"
#include "text_format.h"

#include <algorithm>

namespace {

constexpr const char *MAIN_BANK = "_CSEG";

// The index is keyed by folded names, so the lookup has to fold too. Returns -1 when the name is
// unknown.
int find_by_name(const std::unordered_map<std::string, int> &index, std::string_view name) {
    const auto found = index.find(folded_name(name));
    return found == index.end() ? -1 : found->second;
}

std::string hex16(std::uint32_t v) { return format_text("0x%04X", static_cast<unsigned>(v)); }

// --- banks ------------------------------------------------------------------------------------

struct BankAttribute {
    unsigned bit;
    const char *name;
};
// A row's position is also its index in LinkBank::given_by, so the two must keep the same order
// and length.
constexpr BankAttribute BANK_ATTRIBUTES[] = {
    {BANK_BASE, "BASE"}, {BANK_SIZE, "SIZE"}, {BANK_FSFX, "FSFX"}, {BANK_MAP, "MAP"}};

// Takes the values one by one because it serves both LinkBank and ObjBank. Like the two functions
// below, it treats a bit without its own case as the suffix, so a new attribute needs a case in
// all three.
std::string bank_attribute_text(unsigned bit, std::uint32_t base, std::uint32_t size,
                                std::uint32_t map, const std::string &suffix) {
    switch (bit) {
    case BANK_BASE: return hex16(base);
    case BANK_SIZE: return hex16(size);
    case BANK_MAP: return hex16(map);
    default: return suffix.empty() ? "(none)" : suffix;
    }
}

bool bank_attribute_equal(unsigned bit, const LinkBank &have, const ObjBank &given) {
    switch (bit) {
    case BANK_BASE: return have.base == given.base;
    case BANK_SIZE: return have.size == given.size;
    case BANK_MAP: return have.map == given.map;
    default: return same_name_any_case(have.suffix, given.suffix);
    }
}

void take_bank_attribute(unsigned bit, LinkBank &bank, const ObjBank &given) {
    switch (bit) {
    case BANK_BASE: bank.base = given.base; break;
    case BANK_SIZE: bank.size = given.size; break;
    case BANK_MAP: bank.map = given.map; break;
    default: bank.suffix = given.suffix; break;
    }
}

int merge_bank(LinkState &link, int module, const ObjBank &given) {
    const int index = bank_named(link, given.name);
    // Taken after bank_named, which may grow link.banks and move its elements.
    LinkBank &bank = link.banks[static_cast<std::size_t>(index)];
    for (std::size_t k = 0; k < std::size(BANK_ATTRIBUTES); ++k) {
        const unsigned bit = BANK_ATTRIBUTES[k].bit;
        // A module that leaves an attribute out makes no claim about it, so its default value is
        // no disagreement.
        if (!(given.given & bit))
            continue;
        if (!(bank.given & bit)) {
            take_bank_attribute(bit, bank, given);
            bank.given |= bit;
            bank.given_by[k] = module;
        } else if (!bank_attribute_equal(bit, bank, given)) {
            // The earlier value stays. If module a gives BASE=0x8000 and b gives BASE=0xC000, the
            // bank remains at 0x8000 and the error names both; if b gives just a SIZE the bank
            // lacks, it is added.
            const int first = bank.given_by[k];
            link_error(
                link.diag,
                format_text(
                    MSG_BANK_DISAGREES, bank.name.c_str(), BANK_ATTRIBUTES[k].name,
                    bank_attribute_text(bit, bank.base, bank.size, bank.map, bank.suffix).c_str(),
                    link.modules[static_cast<std::size_t>(first)].name.c_str(),
                    bank_attribute_text(bit, given.base, given.size, given.map, given.suffix)
                        .c_str(),
                    link.modules[static_cast<std::size_t>(module)].name.c_str()));
        }
    }
    return index;
}

// --- areas ------------------------------------------------------------------------------------

// One attribute pair of an area: given when its mark is set or its value bit is (a set value
// bit can only have been chosen).
struct AreaAttribute {
    unsigned mark;
    unsigned value;
    // Pointers to members let one loop handle the three attributes, each with its own record of
    // who gave it.
    bool LinkArea::*field;
    int LinkArea::*given_by;
    const char *set_name;
    const char *clear_name;
};
constexpr AreaAttribute AREA_ATTRIBUTES[] = {
    {AREA_GIVEN_REL_ABS, AREA_ABS, &LinkArea::absolute, &LinkArea::abs_given_by, "ABS", "REL"},
    {AREA_GIVEN_CON_OVR, AREA_OVR, &LinkArea::overlaid, &LinkArea::ovr_given_by, "OVR", "CON"},
    {AREA_GIVEN_PAG, AREA_PAG, &LinkArea::paged, &LinkArea::pag_given_by, "PAG", "NOPAG"},
};

void merge_area_attributes(LinkState &link, int module, const ObjArea &given, LinkArea &area) {
    for (const AreaAttribute &attribute : AREA_ATTRIBUTES) {
        if (!(given.flags & (attribute.mark | attribute.value)))
            continue;
        const bool value = (given.flags & attribute.value) != 0;
        // The giver shows whether the attribute is settled; the field cannot, because false may be
        // a choice. After an explicit REL the field is false, and a later ABS is still a conflict.
        if (area.*attribute.given_by < 0) {
            area.*attribute.field = value;
            area.*attribute.given_by = module;
        } else if (area.*attribute.field != value) {
            const int first = area.*attribute.given_by;
            link_error(
                link.diag,
                format_text(MSG_AREA_DISAGREES, area.name.c_str(),
                            area.*attribute.field ? attribute.set_name : attribute.clear_name,
                            link.modules[static_cast<std::size_t>(first)].name.c_str(),
                            value ? attribute.set_name : attribute.clear_name,
                            link.modules[static_cast<std::size_t>(module)].name.c_str()));
        }
    }
    // One module is enough to set this mark; it is neither compared nor cleared.
    if (given.flags & AREA_DSEG)
        area.data_segment = true;
}

void merge_area_bank(LinkState &link, int module, const ObjArea &given, LinkArea &area) {
    // A module that names no bank for the area accepts the bank others give it.
    if (given.bank < 0)
        return;
    // given.bank counts within its own module, so it is translated first: a module's bank 0 may be
    // bank 3 of the link. The module's banks must already have been merged.
    const int bank =
        link.links[static_cast<std::size_t>(module)].bank[static_cast<std::size_t>(given.bank)];
    if (area.bank_given_by < 0) {
        area.bank = bank;
        area.bank_given_by = module;
    } else if (area.bank != bank) {
        link_error(
            link.diag,
            format_text(MSG_AREA_BANKS_DISAGREE, area.name.c_str(),
                        link.banks[static_cast<std::size_t>(area.bank)].name.c_str(),
                        link.modules[static_cast<std::size_t>(area.bank_given_by)].name.c_str(),
                        link.banks[static_cast<std::size_t>(bank)].name.c_str(),
                        link.modules[static_cast<std::size_t>(module)].name.c_str()));
    }
}

int merge_area(LinkState &link, int module, const ObjArea &given) {
    // The number stored for a new name is the current length of link.areas, which is right only
    // because the push_back below follows at once.
    auto [entry, is_new] =
        link.area_index.try_emplace(folded_name(given.name), static_cast<int>(link.areas.size()));
    const int index = entry->second;
    if (is_new) {
        link.areas.push_back(LinkArea{});
        link.areas.back().name = given.name;
    }
    LinkArea &area = link.areas[static_cast<std::size_t>(index)];
    merge_area_attributes(link, module, given, area);
    merge_area_bank(link, module, given, area);
    const int part = static_cast<int>(link.parts.size());
    // Each mention of an area makes a new part, whose start stays 0 until place_parts. The
    // returned part number goes into the module's own map.
    link.parts.push_back(AreaPart{module, index, 0, given.size});
    area.parts.push_back(part);
    return part;
}

// --- placement --------------------------------------------------------------------------------

void size_area(LinkState &link, LinkArea &area) {
    area.size = 0;
    for (int p : area.parts) {
        const std::uint32_t part_size = link.parts[static_cast<std::size_t>(p)].size;
        // Parts that share a start need the room of the largest, others the sum: sizes 0x10 and
        // 0x30 give 0x30 when overlaid and 0x40 when concatenated.
        area.size =
            area.absolute || area.overlaid ? std::max(area.size, part_size) : area.size + part_size;
    }
}

void apply_placements(LinkState &link, const std::vector<AreaPlacement> &placements) {
    for (const AreaPlacement &placement : placements) {
        const int index = find_by_name(link.area_index, placement.area);
        // An unknown area is a mere warning and leaves the link valid.
        if (index < 0) {
            link_warning(link.diag, format_text(MSG_PLACE_UNUSED, placement.area.c_str()));
            continue;
        }
        LinkArea &area = link.areas[static_cast<std::size_t>(index)];
        if (area.absolute) {
            link_error(link.diag,
                       format_text(MSG_PLACE_ABSOLUTE, placement.area.c_str(), area.name.c_str()));
            continue;
        }
        area.start = placement.address;
        // place_areas needs this mark to keep the address, since a start of 0 could be either a
        // request or the default.
        area.placed_by_option = true;
    }
}

// Needs the final area.start. Concatenated parts follow in the order they were merged: with start
// 0x8000, sizes 0x10 and 0x30 land at 0x8000 and 0x8010.
void place_parts(LinkState &link, LinkArea &area) {
    std::uint32_t next = area.start;
    for (int p : area.parts) {
        AreaPart &part = link.parts[static_cast<std::size_t>(p)];
        if (area.absolute || area.overlaid) {
            part.start = area.start;
        } else {
            part.start = next;
            next += part.size;
        }
    }
}

// Both limits are inclusive, and the area must have a valid bank.
void report_area_range(LinkState &link, const LinkArea &area, std::uint32_t lowest,
                       std::uint32_t highest) {
    const LinkBank &bank = link.banks[static_cast<std::size_t>(area.bank)];
    if (bank.size != 0) {
        const std::uint32_t top = bank.base + bank.size - 1;
        // Counts the bytes below and above the bank. For a bank 0x8000 to 0xBFFF and an area
        // 0x7FF0 to 0xC00F each side adds 16, so 32 are reported. The min and max keep the count
        // right for an area wholly on one side: 0x4000 to 0x40FF counts 256.
        std::uint32_t outside = 0;
        if (lowest < bank.base)
            outside += std::min(highest + 1, bank.base) - lowest;
        if (highest > top)
            outside += highest - std::max(lowest, top + 1) + 1;
        if (outside > 0)
            link_error(link.diag,
                       format_text(MSG_BANK_OVERFLOW, area.name.c_str(), bank.name.c_str(),
                                   static_cast<unsigned>(bank.base), static_cast<unsigned>(top),
                                   static_cast<unsigned>(outside)));
    }
    // A paged area must stay within one 256-byte page: 0x20F0 to 0x2110 touches pages 0x20 and
    // 0x21 and is an error.
    if (area.paged && (lowest >> 8) != (highest >> 8))
        link_error(link.diag,
                   format_text(MSG_PAGE_OVERFLOW, area.name.c_str(), static_cast<unsigned>(lowest),
                               static_cast<unsigned>(highest)));
}

} // namespace

// Creates the bank on first use, keeping the spelling first seen. This may move the elements of
// link.banks, so references to them must not be held across a call.
int bank_named(LinkState &link, std::string_view name) {
    auto [entry, is_new] =
        link.bank_index.try_emplace(folded_name(name), static_cast<int>(link.banks.size()));
    if (is_new) {
        link.banks.push_back(LinkBank{});
        link.banks.back().name = std::string(name);
    }
    return entry->second;
}

int main_bank(LinkState &link) { return bank_named(link, MAIN_BANK); }

void merge_banks_and_areas(LinkState &link) {
    // Sized before the loop so that the reference to a module's links stays valid while they are
    // filled.
    link.links.resize(link.modules.size());
    for (std::size_t m = 0; m < link.modules.size(); ++m) {
        const ObjModule &module = link.modules[m];
        ModuleLinks &links = link.links[m];
        // Banks go before areas because merge_area_bank reads this map. Pushing in module order
        // makes position i stand for the module's bank i.
        for (const ObjBank &bank : module.banks)
            links.bank.push_back(merge_bank(link, static_cast<int>(m), bank));
        for (const ObjArea &area : module.areas)
            links.part.push_back(merge_area(link, static_cast<int>(m), area));
    }
    // Waits until the modules are all merged, since a later one may still name the bank.
    for (LinkArea &area : link.areas)
        if (area.bank < 0)
            area.bank = main_bank(link);
    // Comes last because main_bank may just have added a bank, which needs an image too.
    link.images.resize(link.banks.size());
}

void place_areas(LinkState &link, const std::vector<AreaPlacement> &placements) {
    // Sizes must be known before the chaining below uses them.
    for (LinkArea &area : link.areas)
        size_area(link, area);
    apply_placements(link, placements);
    for (std::size_t b = 0; b < link.banks.size(); ++b) {
        std::uint32_t next = link.banks[b].base;
        for (LinkArea &area : link.areas) {
            // Absolute areas neither move nor push the following areas along.
            if (area.bank != static_cast<int>(b) || area.absolute)
                continue;
            // A placed area also moves those after it. With base 0x8000, A of 0x100 bytes starts
            // at 0x8000, B placed at 0x9000 takes 0x20, and C follows at 0x9020.
            if (!area.placed_by_option)
                area.start = next;
            next = area.start + area.size;
            // next is one past the area, so exactly 0x10000 is allowed: the last byte is then at
            // 0xFFFF.
            if (next > 0x10000)
                link_error(link.diag, format_text(MSG_AREA_PAST_END, area.name.c_str(),
                                                  link.banks[b].name.c_str(),
                                                  static_cast<unsigned>(area.start),
                                                  static_cast<unsigned>(area.size)));
        }
    }
    for (LinkArea &area : link.areas)
        place_parts(link, area);
}

// Empty areas are skipped, as they have no last byte: start + size - 1 would fall below the start,
// or wrap when the start is 0.
void check_area_bounds(LinkState &link) {
    for (const LinkArea &area : link.areas) {
        // A relocatable area takes its whole extent; an absolute one what it loads.
        if (!area.absolute && area.size > 0)
            report_area_range(link, area, area.start, area.start + area.size - 1);
        else if (area.absolute && area.loaded)
            report_area_range(link, area, area.lowest_loaded, area.highest_loaded);
    }
}
