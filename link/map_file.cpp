/*
 * Turns a finished link into the text of the map, without changing the link or touching the disk.
 * map_text measures one name width over the whole link and hands it to each section, so that the
 * name columns line up throughout. The sections append their lines to one string in the order they
 * are to appear, each row put together from padded cells. link.images is read in step with
 * link.banks, so both must be filled before.
 */
#include "map_file.h"

#include "messages.h"
#include "text_format.h"

#include <algorithm>

namespace {

// Keeps the low 16 bits: 0x12345 would show as 0x2345.
std::string hex16(std::uint32_t v) {
    return format_text("0x%04X", static_cast<unsigned>(v & 0xFFFF));
}

// A column of `width` characters (at least one blank after the text).
std::string column(const std::string &text, std::size_t width) {
    std::string cell = text;
    // A text that fills its column still gets one blank: with width 8, 0x8000 is padded to 8
    // characters, while a name of 8 makes a cell of 9 and shifts the rest of its row.
    cell.resize(std::max(width, text.size() + 1), ' ');
    return cell;
}

// Strips the blanks in the caller's own line, so callers pass a row they no longer need.
void end_line(std::string &line, std::string &text) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    text += line;
    text += '\n';
}

// One more than the longest name, at least 8: a longest name of 11 gives 12. Output file names are
// not measured; the File column gets 8 more instead.
std::size_t name_width(const LinkState &link) {
    std::size_t width = 8;
    for (const ObjModule &m : link.modules)
        width = std::max(width, m.name.size() + 1);
    for (const LinkBank &b : link.banks)
        width = std::max(width, b.name.size() + 1);
    for (const LinkArea &a : link.areas)
        width = std::max(width, a.name.size() + 1);
    for (const GlobalSymbol &s : link.globals)
        width = std::max(width, s.name.size() + 1);
    return width;
}

std::string area_attributes(const LinkArea &area) {
    std::string text = area.absolute ? "ABS" : "REL";
    // An absolute area shows OVR whatever its overlaid flag holds.
    text += area.overlaid || area.absolute ? " OVR" : " CON";
    if (area.paged)
        text += " PAG";
    if (area.data_segment)
        text += " DSEG";
    return text;
}

// Start, end and size of a stretch; an empty one shows no end.
std::string extent(std::uint32_t start, std::uint32_t size) {
    // The end is inclusive: start 0x8000 with size 0x100 ends at 0x80FF. With size 0 the
    // subtraction would name the address before the start, so a dash is shown.
    return column(hex16(start), 8) + column(size ? hex16(start + size - 1) : "-", 8) +
           column(hex16(size), 8);
}

void modules_section(const LinkState &link, std::size_t width, std::string &text) {
    text += MAP_MODULES;
    for (const ObjModule &m : link.modules) {
        std::string line = "  " + column(m.name, width) + m.file;
        end_line(line, text);
    }
}

void banks_section(const LinkState &link, const std::string &output_base, std::size_t width,
                   std::string &text) {
    text += MAP_BANKS;
    std::string head = "  " + column("Name", width) + column("Base", 8) + column("Size", 8) +
                       column("Map", 8) + column("File", width + 8) + "Loaded";
    end_line(head, text);
    for (std::size_t b = 0; b < link.banks.size(); ++b) {
        const LinkBank &bank = link.banks[b];
        const BankImage &image = link.images[b];
        // A size of 0 prints as a dash, as does the loaded range of a bank that received no byte.
        std::string line = "  " + column(bank.name, width) + column(hex16(bank.base), 8) +
                           column(bank.size ? hex16(bank.size) : "-", 8) +
                           column(hex16(bank.map), 8) +
                           column(output_base + bank.suffix, width + 8) +
                           (image.loaded ? hex16(image.lowest) + ".." + hex16(image.highest) : "-");
        end_line(line, text);
    }
}

void areas_section(const LinkState &link, std::size_t width, std::string &text) {
    text += MAP_AREAS;
    std::string head = "  " + column("Name", width) + column("Bank", width) + column("Start", 8) +
                       column("End", 8) + column("Size", 8) + "Attributes";
    end_line(head, text);
    for (const LinkArea &area : link.areas) {
        // area.bank is used unchecked as an index: every area must have a bank by now, the main
        // one when no module named any.
        std::string line = "  " + column(area.name, width) +
                           column(link.banks[static_cast<std::size_t>(area.bank)].name, width) +
                           extent(area.start, area.size) + area_attributes(area);
        end_line(line, text);
        for (int p : area.parts) {
            const AreaPart &part = link.parts[static_cast<std::size_t>(p)];
            // Two more blanks of indent and two fewer of name width keep the part's numbers under
            // the area's; the empty cell stands in the Bank column.
            std::string part_line =
                "    " +
                column(link.modules[static_cast<std::size_t>(part.module)].name, width - 2) +
                column("", width) + extent(part.start, part.size);
            end_line(part_line, text);
        }
    }
}

void symbol_lines(const LinkState &link, std::vector<const GlobalSymbol *> symbols,
                  std::size_t width, std::string &text) {
    std::string head =
        "  " + column("Name", width) + column("Value", 8) + column("Area", width) + "Module";
    end_line(head, text);
    for (const GlobalSymbol *s : symbols) {
        const std::string area =
            s->area < 0 ? "-" : link.areas[static_cast<std::size_t>(s->area)].name;
        const std::string module = s->module < 0
                                       ? MSG_BY_COMMAND_LINE
                                       : link.modules[static_cast<std::size_t>(s->module)].name;
        std::string line = "  " + column(s->name, width) + column(hex16(s->value), 8) +
                           column(area, width) + module;
        end_line(line, text);
    }
}

void symbols_sections(const LinkState &link, std::size_t width, std::string &text) {
    std::vector<const GlobalSymbol *> symbols;
    for (const GlobalSymbol &s : link.globals)
        symbols.push_back(&s);
    std::sort(symbols.begin(), symbols.end(),
              [](const GlobalSymbol *a, const GlobalSymbol *b) { return a->name < b->name; });
    text += MAP_SYMBOLS_BY_NAME;
    symbol_lines(link, symbols, width, text);
    // Areas of different banks may share addresses: the bank order comes first.
    auto bank_of = [&](const GlobalSymbol *s) {
        return s->area < 0 ? -1 : link.areas[static_cast<std::size_t>(s->area)].bank;
    };
    // Absolute symbols count as bank -1 and come first; then bank 0 with 0x9000 stands before bank
    // 1 with 0x8000. The stable sort leaves symbols of equal bank and value in name order.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [&](const GlobalSymbol *a, const GlobalSymbol *b) {
                         return std::pair(bank_of(a), a->value) < std::pair(bank_of(b), b->value);
                     });
    text += MAP_SYMBOLS_BY_ADDRESS;
    symbol_lines(link, symbols, width, text);
}

} // namespace

std::string map_text(const LinkState &link, const std::string &output_base) {
    const std::size_t width = name_width(link);
    std::string text = format_text(MAP_TITLE, output_base.c_str());
    modules_section(link, width, text);
    banks_section(link, output_base, width, text);
    areas_section(link, width, text);
    symbols_sections(link, width, text);
    return text;
}
