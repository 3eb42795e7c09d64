// The object file, line by line: a format line (XH2, QH2 or DH2) that sets the radix of every
// number, the H line with the counts, then M, G, B, S and A lines, then T lines each followed by
// its R or P line. Lines starting with ';' are comments (copied source lines, debug file names).
#include "object_reader.h"

#include "messages.h"
#include "file_handle.h"
#include "names.h"
#include "text_format.h"
#include "text_lines.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <unordered_set>

namespace {

// A token as it may appear in a message: cut short, and unprintable bytes shown as '?'.
std::string printable(std::string_view text) {
    // The limit counts bytes: a text of 40 is shown whole, one of 41 shows its first 40 and then
    // the dots.
    constexpr std::size_t MAX_SHOWN = 40;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < MAX_SHOWN; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (text.size() > MAX_SHOWN)
        shown += "...";
    return shown;
}

// Gives 99 for a character that is no digit. That is above all three radixes, so the single test
// against the radix in number() refuses both strange characters and digits too large for the file,
// such as 9 in an octal one.
int digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Cuts the text at runs of blanks, so no token is ever empty. The tokens are views into the text
// and own nothing: they hold only as long as the text does.
void split_tokens(std::string_view text, std::vector<std::string_view> &tokens) {
    tokens.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
}

// The file's name without directory and extension: the module name when there is no M line.
std::string base_name(const std::string &file) {
    const std::size_t slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    // Only the last extension goes: "out/a.b.rel" gives "a.b". A dot in first place is kept, since
    // cutting there would leave an empty name.
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// The state of reading one file. line() takes each line in turn and finish() must follow the last
// one. The first failure fills `error` and its false is passed straight up, so reading stops there
// and the module may be left partly filled. The file name and the module are held by reference and
// must outlive the reader.
struct Reader {
    Reader(const std::string &file_name, ObjModule &into) : file(file_name), module(into) {}

    const std::string &file;
    ObjModule &module;
    int radix = 0; // 0 until the format line
    int line_number = 0;
    std::string error;
    // Views into the line being read, replaced by the next record line. Whatever must last longer
    // is copied out, as the pending bytes and the names are.
    std::vector<std::string_view> tokens;
    std::unordered_set<std::string> bank_names, area_names; // folded, to refuse a name given twice

    bool have_header = false;
    bool have_module_line = false;
    bool header_finished = false; // counts checked; from now on only T, R and P lines
    unsigned count_areas = 0, count_symbols = 0, count_banks = 0, count_modes = 0;

    // The T line waiting for its R or P line.
    bool pending_text = false;
    // A fault in the pair may only show on a later line or at the end of the file, so the T line's
    // own number is kept for the message.
    int pending_line = 0;
    std::vector<std::uint8_t> pending_bytes;
    std::vector<std::uint8_t> reloc_bytes;

    // Returns false in every case, so that a check can end its method with `return fail(...)`. The
    // message carries the current line_number, which a caller may set back first.
    template <typename... Args> bool fail(const char *detail, Args... args) {
        std::string what = detail; // a detail without arguments is not a format
        if constexpr (sizeof...(Args) > 0)
            what = format_text(detail, args...);
        error = format_text(MSG_MALFORMED_AT, file.c_str(), line_number, what.c_str());
        return false;
    }

    // Reads digits in the file's radix, so format_line() must have set it. There is no sign or
    // prefix, and leading zeros do no harm. `out` is written only on success.
    bool number(std::string_view text, std::uint32_t &out) {
        if (text.empty())
            return fail(BAD_NUMBER, printable(text).c_str());
        // The sum is 64 bits wide and is tested after each digit, so it cannot wrap: "100000000"
        // in hexadecimal reaches 0x100000000 at its ninth digit and is refused there.
        std::uint64_t value = 0;
        for (char c : text) {
            const int d = digit_value(c);
            if (d >= radix)
                return fail(BAD_NUMBER, printable(text).c_str());
            value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
            if (value > 0xFFFFFFFFu)
                return fail(BAD_NUMBER, printable(text).c_str());
        }
        out = static_cast<std::uint32_t>(value);
        return true;
    }

    // Addresses, sizes and symbol values are 16-bit.
    bool value16(std::string_view text, std::uint32_t &out) {
        if (!number(text, out))
            return false;
        if (out > 0xFFFF)
            return fail(BAD_VALUE_RANGE, printable(text).c_str());
        return true;
    }

    // The limit is on the value, not on the number of digits, so the same test serves all three
    // radixes: FF, 377 and 255 are the largest bytes.
    bool byte(std::string_view text, std::uint8_t &out) {
        std::uint32_t value = 0;
        if (!number(text, value))
            return false;
        if (value > 0xFF)
            return fail(BAD_BYTE, printable(text).c_str());
        out = static_cast<std::uint8_t>(value);
        return true;
    }

    // Turns all tokens of the line into bytes. A line with no tokens succeeds and gives an empty
    // list, which relocation_line() must then judge.
    bool bytes(std::vector<std::uint8_t> &out) {
        out.clear();
        for (std::string_view t : tokens) {
            std::uint8_t b = 0;
            if (!byte(t, b))
                return false;
            out.push_back(b);
        }
        return true;
    }

    // The format line must be exactly three characters in capitals. A low-first byte order (L) and
    // another value size get messages of their own; anything else is just a bad format line.
    bool format_line(std::string_view line) {
        if (line.size() != 3 || (line[0] != 'X' && line[0] != 'Q' && line[0] != 'D'))
            return fail(BAD_NO_FORMAT);
        if (line[1] != 'H')
            return line[1] == 'L' ? fail(BAD_BYTE_ORDER, 'L')
                                  : fail(BAD_FORMAT_LINE, printable(line).c_str());
        if (line[2] != '2')
            return line[2] >= '0' && line[2] <= '9'
                       ? fail(BAD_VALUE_SIZE, line[2])
                       : fail(BAD_FORMAT_LINE, printable(line).c_str());
        // A radix other than 0 also tells line() that the format line has been seen, so the lines
        // after it are taken as records.
        radix = line[0] == 'X' ? 16 : line[0] == 'Q' ? 8 : 10;
        return true;
    }

    bool header_line() {
        if (have_header)
            return fail(BAD_SECOND, 'H');
        have_header = true;
        // The counts stand before their words, and "global symbols" is two tokens: "2 areas 5
        // global symbols 1 banks 1 modes" gives nine, with the numbers at 0, 2, 5 and 7. They are
        // only stored here; finish_header() compares them.
        if (tokens.size() != 9 || tokens[1] != "areas" || tokens[3] != "global" ||
            tokens[4] != "symbols" || tokens[6] != "banks" || tokens[8] != "modes")
            return fail(BAD_H_LINE);
        return number(tokens[0], count_areas) && number(tokens[2], count_symbols) &&
               number(tokens[5], count_banks) && number(tokens[7], count_modes);
    }

    // Works on the raw rest of the line instead of the tokens, so blanks inside a module name
    // survive. Trailing ones were already cut by line().
    bool module_line(std::string_view rest) {
        if (have_module_line)
            return fail(BAD_SECOND, 'M');
        have_module_line = true;
        while (!rest.empty() && is_blank(rest.front()))
            rest.remove_prefix(1);
        if (rest.empty())
            return fail(BAD_M_LINE);
        module.name = std::string(rest);
        return true;
    }

    bool mode_line() {
        // The mode number, an offset that must be 0, and one entry for each of the 16 bits of a
        // value.
        if (tokens.size() != 18)
            return fail(BAD_G_LINE);
        std::uint8_t mode = 0, offset = 0;
        if (!byte(tokens[0], mode) || !byte(tokens[1], offset))
            return false;
        if (mode > 15 || offset != 0)
            return fail(BAD_G_MODE, static_cast<unsigned>(mode));
        // One bit for each mode. The mode was held to 15 above, so the shift stays within the 16
        // bits of the set.
        if (module.gmodes_defined & (1u << mode))
            return fail(BAD_TWICE, "G mode", std::to_string(mode).c_str());
        GMode &map = module.gmodes[mode];
        for (int i = 0; i < 16; ++i) {
            if (!byte(tokens[static_cast<std::size_t>(i) + 2], map[static_cast<std::size_t>(i)]))
                return false;
            const std::uint8_t entry = map[static_cast<std::size_t>(i)];
            // With the top bit set, the low seven bits are the destination bit and must be 0 to
            // 15: 0x8F is accepted, 0x90 names bit 16 and is refused. Without the top bit,
            // apply_gmode() passes over the entry, so its other bits are not checked.
            if ((entry & 0x80) && (entry & 0x7F) > 15)
                return fail(BAD_G_ENTRY, static_cast<unsigned>(mode), i, entry & 0x7F);
        }
        // The mode counts as defined only once all 16 entries have passed. Relocation entries are
        // later checked against this set.
        module.gmodes_defined = static_cast<std::uint16_t>(module.gmodes_defined | (1u << mode));
        return true;
    }

    bool bank_line() {
        // Names and values alternate after the bank's name, and the "fsfx" pair is optional, hence
        // nine or eleven tokens.
        if ((tokens.size() != 9 && tokens.size() != 11) || tokens[1] != "base" ||
            tokens[3] != "size" || tokens[5] != "map" || tokens[7] != "flags" ||
            (tokens.size() == 11 && tokens[9] != "fsfx"))
            return fail(BAD_B_LINE);
        ObjBank bank;
        bank.name = std::string(tokens[0]);
        std::uint32_t flags = 0;
        if (!value16(tokens[2], bank.base) || !value16(tokens[4], bank.size) ||
            !value16(tokens[6], bank.map) || !number(tokens[8], flags))
            return false;
        // Keeps the four flags known here and drops other bits without a message.
        bank.given = flags & (BANK_BASE | BANK_SIZE | BANK_FSFX | BANK_MAP);
        if (tokens.size() == 11) {
            bank.suffix = std::string(tokens[10]);
            // The presence of a suffix sets its flag, even if the number after "flags" lacked it.
            bank.given |= BANK_FSFX;
        }
        // The set holds the folded name while the bank keeps its own spelling, so "Rom" after
        // "ROM" is refused but messages show what the file says.
        if (!bank_names.insert(folded_name(bank.name)).second)
            return fail(BAD_TWICE, "bank", printable(bank.name).c_str());
        module.banks.push_back(std::move(bank));
        return true;
    }

    bool area_line() {
        if ((tokens.size() != 5 && tokens.size() != 7) || tokens[1] != "size" ||
            tokens[3] != "flags" || (tokens.size() == 7 && tokens[5] != "bank"))
            return fail(BAD_A_LINE);
        // The area is appended last, after all its checks. Its place in the list is the number by
        // which relocations name it, so the order of the A lines must be kept.
        ObjArea area;
        area.name = std::string(tokens[0]);
        std::uint32_t bank = 0;
        if (!value16(tokens[2], area.size) || !value16(tokens[4], area.flags))
            return false;
        if (tokens.size() == 7) {
            if (!value16(tokens[6], bank))
                return false;
            // The number is not compared with the banks yet, because B lines may still follow.
            // finish_header() does that once the list is complete.
            area.bank = static_cast<int>(bank);
        }
        if (!area_names.insert(folded_name(area.name)).second)
            return fail(BAD_TWICE, "area", printable(area.name).c_str());
        module.areas.push_back(std::move(area));
        return true;
    }

    bool symbol_line() {
        // The second token is "Def" or "Ref" with the value joined on, as in "Def0100". Four
        // characters is the least that leaves one digit after the kind.
        if (tokens.size() != 2 || tokens[1].size() < 4)
            return fail(BAD_S_LINE);
        ObjSymbol symbol;
        symbol.name = std::string(tokens[0]);
        const std::string_view kind = tokens[1].substr(0, 3);
        if (kind != "Def" && kind != "Ref")
            return fail(BAD_S_LINE);
        symbol.defined = kind == "Def";
        if (!value16(tokens[1].substr(3), symbol.value))
            return false;
        // A definition belongs to the latest A line above it, so the order of A and S lines
        // carries meaning. One that comes before the first area keeps the default area of
        // ObjSymbol.
        if (symbol.defined && !module.areas.empty())
            symbol.area = static_cast<int>(module.areas.size()) - 1;
        module.symbols.push_back(std::move(symbol));
        return true;
    }

    // The H line's counts against the lines that came, once the first T line (or the end)
    // shows that no more of them follow.
    bool finish_header() {
        // Called by the first T line and again by finish(). The second call must pass at once; a
        // failed first one has already ended the reading.
        if (header_finished)
            return true;
        header_finished = true;
        struct Count {
            unsigned said;
            std::size_t found;
            const char *what;
        };
        // A mode cannot be defined twice, so the bits set in gmodes_defined are as many as the G
        // lines read.
        const Count counts[] = {
            {count_areas, module.areas.size(), "areas"},
            {count_symbols, module.symbols.size(), "global symbols"},
            {count_banks, module.banks.size(), "banks"},
            {count_modes, static_cast<std::size_t>(std::popcount(module.gmodes_defined)), "modes"},
        };
        for (const Count &c : counts)
            if (c.said != c.found)
                return fail(BAD_COUNT, c.said, c.what, static_cast<unsigned>(c.found));
        for (const ObjArea &a : module.areas)
            if (a.bank >= static_cast<int>(module.banks.size()))
                return fail(BAD_AREA_BANK, printable(a.name).c_str(), static_cast<unsigned>(a.bank),
                            static_cast<unsigned>(module.banks.size()));
        return true;
    }

    bool text_line() {
        // The header is closed first: from here the lists of areas, symbols and banks no longer
        // grow, and the index checks of the R and P lines can rely on their sizes.
        if (!finish_header())
            return false;
        // Only kept for now. The line becomes a record when its R or P line arrives and tells
        // which area it loads into.
        if (!bytes(pending_bytes))
            return false;
        pending_text = true;
        pending_line = line_number;
        return true;
    }

    // Accepts only the combinations relocate_entry() can carry out. The byte-select bits must be
    // all set or all clear, and a reference cannot be both direct-page and PC-relative. With
    // select set, the size bits give the number of the chosen byte; otherwise they give the bytes
    // kept, less one.
    bool mode_is_known(std::uint8_t mode) {
        const unsigned select = mode & RELOC_BYTE_SELECT;
        if ((mode & 0x10) || (select != 0 && select != RELOC_BYTE_SELECT))
            return false;
        if ((mode & RELOC_PAGE) && (mode & RELOC_PCR))
            return false;
        if (select == 0 && (mode & RELOC_PAGE))
            return (mode & RELOC_SIZE) == 0; // a direct-page reference keeps one byte
        return (mode & RELOC_SIZE) <= 1;     // two bytes kept, or byte 0 or 1 selected
    }

    // The symbol bit of the mode decides which list the index counts in. Later stages index these
    // lists without a test of their own.
    bool index_is_known(std::uint8_t mode, unsigned index) {
        if (mode & RELOC_SYMBOL) {
            if (index >= module.symbols.size())
                return fail(BAD_ENTRY_SYMBOL, index, static_cast<unsigned>(module.symbols.size()));
        } else if (index >= module.areas.size()) {
            return fail(BAD_ENTRY_AREA, index, static_cast<unsigned>(module.areas.size()));
        }
        return true;
    }

    // Reads four bytes for each entry: the mode, a byte with the G mode in its high half and the
    // position in its low half, and the index with its high byte first. Bytes 03 24 00 05 mean
    // mode 3, G mode 2, position 4, index 5.
    bool relocation_entries(ObjRecord &record) {
        const std::size_t text_count = pending_bytes.size();
        // Positions count from the start of the T line, whose first two bytes are the location, so
        // the first field can begin at 2.
        unsigned next_free = 2;
        for (std::size_t at = 4; at + 4 <= reloc_bytes.size(); at += 4) {
            RelocEntry entry;
            entry.mode = reloc_bytes[at];
            entry.position = reloc_bytes[at + 1] & 0x0F;
            entry.gmode = static_cast<std::uint8_t>(reloc_bytes[at + 1] >> 4);
            entry.index =
                static_cast<std::uint16_t>(reloc_bytes[at + 2] << 8 | reloc_bytes[at + 3]);
            if (!mode_is_known(entry.mode))
                return fail(BAD_ENTRY_MODE, static_cast<unsigned>(entry.mode));
            // A field takes two bytes of the T line even if one is kept. With six bytes on the
            // line, the positions 2 to 4 are accepted.
            if (entry.position < 2 || entry.position + 2u > text_count)
                return fail(BAD_ENTRY_POSITION, static_cast<unsigned>(entry.position),
                            static_cast<unsigned>(text_count < 4 ? 2 : text_count - 2));
            // Fields must rise and not overlap: after one at 2, the next may begin at 4.
            // text_record() copies the line in a single pass and depends on it.
            if (entry.position < next_free)
                return fail(BAD_ENTRY_ORDER, static_cast<unsigned>(entry.position));
            next_free = entry.position + 2u;
            if (!(module.gmodes_defined & (1u << entry.gmode)))
                return fail(BAD_ENTRY_GMODE, static_cast<unsigned>(entry.gmode));
            if (!index_is_known(entry.mode, entry.index))
                return false;
            // The entries of all records share one list; a record knows its own by entry_at and
            // entry_count.
            module.entries.push_back(entry);
            ++record.entry_count;
        }
        return true;
    }

    // T location, page area, page value; P 00 00, current area [, one entry at position 4].
    bool page_entry(ObjRecord &record) {
        if (pending_bytes.size() != 6 || (reloc_bytes.size() != 4 && reloc_bytes.size() != 8))
            return fail(BAD_P_RECORD);
        const unsigned page_area = static_cast<unsigned>(pending_bytes[2] << 8 | pending_bytes[3]);
        if (page_area >= module.areas.size())
            return fail(BAD_P_AREA, page_area, static_cast<unsigned>(module.areas.size()));
        if (reloc_bytes.size() == 8) {
            RelocEntry entry;
            entry.mode = reloc_bytes[4];
            entry.position = reloc_bytes[5];
            entry.index = static_cast<std::uint16_t>(reloc_bytes[6] << 8 | reloc_bytes[7]);
            // Only the top bit of the mode may be set. The whole second byte is the position here,
            // with no G mode in it, and 4 is where the page value lies in the T line.
            if ((entry.mode & 0x7F) != 0 || entry.position != 4)
                return fail(BAD_P_RECORD);
            if (!index_is_known(entry.mode, entry.index))
                return false;
            module.entries.push_back(entry);
            record.entry_count = 1;
        }
        return true;
    }

    bool relocation_line(char letter) {
        if (!pending_text)
            return fail(BAD_R_WITHOUT_T, letter);
        // The pair is closed before its contents are judged, so a second R line after the same T
        // line is refused.
        pending_text = false;
        if (!bytes(reloc_bytes))
            return false;
        // An address-only pair, written beside listed address lines: it loads nothing.
        if (pending_bytes.empty() && reloc_bytes.empty())
            return true;
        if (pending_bytes.size() < 2)
            return fail(BAD_T_LOCATION, static_cast<unsigned>(pending_bytes.size()));
        // Two zero bytes and the area's number come before the entries, so twelve bytes in all
        // leave eight, which is two entries.
        if (reloc_bytes.size() < 4 || reloc_bytes[0] != 0 || reloc_bytes[1] != 0)
            return fail(BAD_R_HEADER, letter);
        if ((reloc_bytes.size() - 4) % 4 != 0)
            return fail(BAD_R_ENTRIES, letter, static_cast<unsigned>(reloc_bytes.size() - 4));
        ObjRecord record;
        record.line = pending_line;
        record.kind = letter;
        record.area = static_cast<std::uint16_t>(reloc_bytes[2] << 8 | reloc_bytes[3]);
        if (record.area >= module.areas.size())
            return fail(BAD_R_AREA, static_cast<unsigned>(record.area),
                        static_cast<unsigned>(module.areas.size()));
        // Taken before the entries are appended, so that it points at the first of them.
        record.entry_at = static_cast<std::uint32_t>(module.entries.size());
        if (!(letter == 'P' ? page_entry(record) : relocation_entries(record)))
            return false;
        // The text bytes are appended and the record added only when the whole pair has been
        // accepted. Offsets are stored instead of pointers because the shared list may move as it
        // grows.
        record.text_at = static_cast<std::uint32_t>(module.text_bytes.size());
        record.text_count = static_cast<std::uint32_t>(pending_bytes.size());
        module.text_bytes.insert(module.text_bytes.end(), pending_bytes.begin(),
                                 pending_bytes.end());
        module.records.push_back(record);
        return true;
    }

    bool record_line(std::string_view line) {
        const char letter = line[0];
        // The letter must stand alone, so a word such as "Total" is an unknown line and not a T
        // line.
        if (line.size() > 1 && !is_blank(line[1]))
            return fail(BAD_UNKNOWN_LINE, printable(line).c_str());
        // Nothing but comments and blank lines, which line() drops earlier, may come between a T
        // line and its R or P line. The message names the T line.
        if (pending_text && letter != 'R' && letter != 'P') {
            line_number = pending_line;
            return fail(BAD_T_WITHOUT_R);
        }
        split_tokens(line.substr(1), tokens);
        if (letter == 'H')
            return header_line();
        if (std::string_view("MGBSATRP").find(letter) == std::string_view::npos)
            return fail(BAD_UNKNOWN_LINE, printable(line).c_str());
        // H was handled above, so each letter that reaches this point needs the counts to have
        // been given. An unknown letter is reported as such even before the header.
        if (!have_header)
            return fail(BAD_BEFORE_HEADER, letter);
        if (std::string_view("MGBSA").find(letter) != std::string_view::npos && header_finished)
            return fail(BAD_AFTER_TEXT, letter);
        switch (letter) {
        case 'M': return module_line(line.substr(1));
        case 'G': return mode_line();
        case 'B': return bank_line();
        case 'S': return symbol_line();
        case 'A': return area_line();
        case 'T': return text_line();
        default: return relocation_line(letter);
        }
    }

    bool line(std::string_view text) {
        // Also drops the carriage return of files with CRLF line ends, which would otherwise spoil
        // the last token.
        while (!text.empty() && (text.back() == '\r' || is_blank(text.back())))
            text.remove_suffix(1);
        if (text.empty() || text[0] == ';')
            return true;
        if (radix == 0)
            return format_line(text);
        return record_line(text);
    }

    // Checks what only the end of the file can show. A file without T lines has its counts
    // compared here for the first time.
    bool finish() {
        if (pending_text) {
            line_number = pending_line;
            return fail(BAD_T_WITHOUT_R);
        }
        if (radix == 0) {
            error = format_text(MSG_MALFORMED, file.c_str(), BAD_NO_FORMAT);
            return false;
        }
        if (!have_header) {
            error = format_text(MSG_MALFORMED, file.c_str(), BAD_NO_HEADER);
            return false;
        }
        return finish_header();
    }
};

} // namespace

std::string read_object_text(const std::string &file_name, std::string_view text,
                             ObjModule &module) {
    // Clears whatever the caller's module held, so one object can serve for several reads.
    module = ObjModule{};
    module.file = file_name;
    Reader reader(file_name, module);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // The last line may lack its newline. An empty text runs no turn of the loop and is
        // refused by finish() for want of a format line.
        if (end == std::string_view::npos)
            end = text.size();
        ++reader.line_number;
        if (!reader.line(text.substr(at, end - at)))
            return reader.error;
        at = end + 1;
    }
    if (!reader.finish())
        return reader.error;
    if (module.name.empty())
        module.name = base_name(file_name);
    return {};
}

std::string read_object_file(const std::string &file_name, ObjModule &module) {
    FileHandle file(std::fopen(file_name.c_str(), "rb"));
    if (!file)
        return format_text(MSG_CANNOT_OPEN, file_name.c_str(), std::strerror(errno));
    std::string text;
    // Read in one piece where the size is known (a regular file): no copies as the text grows.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0)
            text.reserve(static_cast<std::size_t>(size));
        std::rewind(file.get());
    }
    char buffer[65536];
    std::size_t got = 0;
    // fread gives 0 at the end of the file and on an error alike; ferror() below tells them apart,
    // so a file cut short by an error is not parsed.
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, got);
    if (std::ferror(file.get()))
        return format_text(MSG_CANNOT_READ, file_name.c_str(), std::strerror(errno));
    return read_object_text(file_name, text, module);
}
