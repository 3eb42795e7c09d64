// Builds listing lines the way the assembler writes them (its printf formats for each radix and
// value width), so the column readers can be checked against every layout.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace listing_lines {

// The printf formats of one layout. They follow the two error columns and agree on where the line
// number starts: in hex at width 2 the address ends at column 7, six slots of three and one blank
// reach column 26, and the number takes 27 to 31.
struct Formats {
    const char *value;
    const char *address;
    const char *address_rest;
    int bytes_per_line;
    const char *byte;
    // As wide as a marker and the digits of one byte, so unused slots keep the later columns in
    // place.
    const char *empty_slot;
    // Blanks up to the end of the address, which puts continuation bytes right under those of the
    // first line.
    const char *continuation;
    const char *source;
};

// The width must be 2, 3 or 4, as width - 2 indexes the tables unchecked. A radix other than 16 or
// 8 gets the decimal formats.
inline Formats formats(int radix, int width) {
    const int w = width - 2;
    if (radix == 16) {
        static const Formats f[] = {
            {"%19s%04lX", " %04lX", "%19s%5u %s", 6, "%02X", "   ", "       ", "%24s%5u %s"},
            {"%25s%06lX", "    %06lX", "%22s%5u %s", 7, "%02X", "   ", "            ",
             "%32s%5u %s"},
            {"%23s%08lX", "  %08lX", "%22s%5u %s", 7, "%02X", "   ", "            ", "%32s%5u %s"},
        };
        return f[w];
    }
    if (radix == 8) {
        static const Formats f[] = {
            {"%17s%06lo", " %06lo", "%17s%5u %s", 4, "%03o", "    ", "         ", "%24s%5u %s"},
            {"%23s%08lo", "   %08lo", "%21s%5u %s", 5, "%03o", "    ", "             ",
             "%32s%5u %s"},
            {"%20s%011lo", "%011lo", "%21s%5u %s", 5, "%03o", "    ", "             ",
             "%32s%5u %s"},
        };
        return f[w];
    }
    static const Formats f[] = {
        {"%18s%05lu", "  %05lu", "%17s%5u %s", 4, "%03u", "    ", "         ", "%24s%5u %s"},
        {"%23s%08lu", "   %08lu", "%21s%5u %s", 5, "%03u", "    ", "             ", "%32s%5u %s"},
        {"%21s%010lu", " %010lu", "%21s%5u %s", 5, "%03u", "    ", "             ", "%32s%5u %s"},
    };
    return f[w];
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
// The formats come from a table, so the compiler can't match them to the arguments: callers must
// pass unsigned long for the %l conversions and unsigned for bytes and line numbers. Results are
// cut at 511 characters.
template <typename... Args> std::string format(const char *fmt, Args... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}
#pragma GCC diagnostic pop

// Padding before cutting gives exactly two columns for any length: "" becomes two blanks, "A"
// becomes "A " and "ABC" becomes "AB".
inline std::string errors_field(const std::string &letters) {
    return (letters + "  ").substr(0, 2);
}

struct Byte {
    char marker; // ' ' for a plain byte, '`' or a letter for a relocated one
    // Values up to 0xFF fit the digits of a slot; 0x100 would print three hex digits and shift the
    // rest of the line.
    unsigned value;
};

// A LIST_CODE line and its continuation lines. cycles < 0: no cycle count shown.
inline std::vector<std::string> code_lines(int radix, int width, unsigned long address,
                                           const std::vector<Byte> &bytes, int cycles,
                                           unsigned line_number, const std::string &text,
                                           const std::string &errors = "") {
    const Formats f = formats(radix, width);
    std::vector<std::string> lines;
    std::string line = errors_field(errors) + format(f.address, address);
    // A cycle count costs the first line one slot; the byte that no longer fits goes to a
    // continuation line.
    const std::size_t first = static_cast<std::size_t>(f.bytes_per_line - (cycles >= 0 ? 1 : 0));
    std::size_t i = 0;
    for (; i < first; ++i)
        line += i < bytes.size() ? bytes[i].marker + format(f.byte, bytes[i].value) : f.empty_slot;
    // The count fills the lost slot and the separating blank: "[ 7]" is 3 + 1 columns in hex, " [
    // 7]" is 4 + 1 otherwise. A count above 99 would push the line number right.
    if (cycles >= 0)
        line += format("%s%c%2d%c", radix == 16 ? "" : " ", '[', cycles, ']');
    else
        line += " ";
    line += format("%5u %s", line_number, text.c_str());
    lines.push_back(line);
    // i carries on from the first line. Continuation lines use the full number of slots even with
    // a cycle count, and carry no line number or text.
    while (i < bytes.size()) {
        line = f.continuation;
        for (int k = 0; k < f.bytes_per_line && i < bytes.size(); ++k, ++i)
            line += bytes[i].marker + format(f.byte, bytes[i].value);
        lines.push_back(line);
    }
    return lines;
}

// The radix isn't needed, because the line number starts at column 27 for width 2 and at column 35
// for widths 3 and 4 in the three radixes.
inline std::string source_line(int width, unsigned line_number, const std::string &text,
                               const std::string &errors = "") {
    return errors_field(errors) +
           format(width == 2 ? "%24s%5u %s" : "%32s%5u %s", "", line_number, text.c_str());
}

// The value stands right-aligned against the line number with one blank between them, ending at
// column 25 for width 2 and column 33 for the wider ones.
inline std::string value_line(int radix, int width, unsigned long value, unsigned line_number,
                              const std::string &text) {
    const Formats f = formats(radix, width);
    return "  " + format(f.value, "", value) + format(" %5u %s", line_number, text.c_str());
}

inline std::string address_line(int radix, int width, unsigned long address, unsigned line_number,
                                const std::string &text) {
    const Formats f = formats(radix, width);
    return "  " + format(f.address, address) +
           format(f.address_rest, "", line_number, text.c_str());
}

// A line of a macro or block expansion: the + after the line number.
inline std::string expanded(std::string line, int width) {
    // Index 31 is column 32, the blank between the number in columns 27 to 31 and the text; wider
    // layouts have it eight columns later. A line too short to reach it is returned unchanged.
    const std::size_t mark = width == 2 ? 31 : 39;
    if (line.size() > mark)
        line[mark] = '+';
    return line;
}

// The byte columns as the converter copies them: marker and digits of each byte.
inline std::string byte_columns(int radix, const std::vector<Byte> &bytes) {
    // Nothing is put between bytes, since the marker already separates them: 0xCE marked s and
    // 0x7F marked r give "s316r177" in octal. The leading marker stays, even when it is a blank.
    std::string s;
    for (const Byte &b : bytes)
        s += b.marker + format(radix == 16 ? "%02X" : (radix == 8 ? "%03o" : "%03u"), b.value);
    return s;
}

} // namespace listing_lines
