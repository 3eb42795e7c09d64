// Hand-written formatting of output lines, straight into the buffer of the output file: one
// formatted stdio call per field, then one stdio call per line, were most of the assembler's
// time. Every function gives exactly what the printf conversion named beside it gives.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "output/output_file.h"
#include "text_format.h"

// One line of output, built in place at the end of an output file's buffer (start_line) and
// kept there by finish_line; nothing else may be written to that file in between. Appends
// beyond the capacity are dropped: no line of the formats comes near it (the longest holds a
// 255-character source text), but no input can overrun it.
struct TextLine {
    static constexpr std::size_t CAPACITY = 1024;
    static constexpr std::string_view BLANKS = "                                ";

    char *chars;
    std::size_t length = 0;

    void put(char c) {
        if (length < CAPACITY)
            chars[length++] = c;
    }
    void put(const char *text, std::size_t count) {
        const std::size_t room = CAPACITY - length;
        if (count > room)
            count = room;
        std::memcpy(chars + length, text, count);
        length += count;
    }
    // "%s": the text up to its NUL.
    void put(const char *text) { put(text, std::strlen(text)); }
    // Room for `count` more characters, which the caller writes there and then counts in
    // `length`; nullptr when the line has no room for all of them.
    char *room(std::size_t count) { return CAPACITY - length >= count ? chars + length : nullptr; }
    void put_blanks(int count) {
        if (count <= 0)
            return;
        std::size_t n = static_cast<std::size_t>(count);
        // The padding of a listing column is short: a fixed run of blanks is stored past the
        // end, where what follows overwrites it, instead of a call to memset.
        if (n <= BLANKS.size() && CAPACITY - length >= BLANKS.size()) {
            std::memcpy(chars + length, BLANKS.data(), BLANKS.size());
            length += n;
            return;
        }
        if (n > CAPACITY - length)
            n = CAPACITY - length;
        std::memset(chars + length, ' ', n);
        length += n;
    }
};

// The output file must be open.
inline TextLine start_line(OutputFile &out) {
    return TextLine{output_room(out, TextLine::CAPACITY)};
}
inline void finish_line(OutputFile &out, const TextLine &line) { out.used += line.length; }

namespace text_out {

// The two decimal digits of every number below 100.
struct DecimalPairs {
    char digits[100][2];
};
constexpr DecimalPairs make_decimal_pairs() {
    DecimalPairs pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs.digits[n][0] = static_cast<char>('0' + n / 10);
        pairs.digits[n][1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}
inline constexpr DecimalPairs DECIMAL_PAIRS = make_decimal_pairs();

// The two hexadecimal digits of every byte value, so that a byte costs one copy.
struct HexPairs {
    char digits[256][2];
};
constexpr HexPairs make_hex_pairs() {
    HexPairs pairs{};
    for (int b = 0; b < 256; ++b) {
        pairs.digits[b][0] = "0123456789ABCDEF"[b >> 4];
        pairs.digits[b][1] = "0123456789ABCDEF"[b & 15];
    }
    return pairs;
}
inline constexpr HexPairs HEX_PAIRS = make_hex_pairs();

// Digits of `value` in radix 16 (upper case), 8 or 10, at least `width` of them with `fill`
// in front: "%0*lX", "%0*lo", "%0*lu" with fill '0'; "%*lX" and the like with fill ' '.
// The radix is a template argument so that no digit costs a division by a variable.
template <unsigned RADIX>
inline void put_digits(TextLine &out, std::uint64_t value, int width, char fill) {
    // Most fields have a width their value fits in: they are written in place from the right,
    // in 32 bits, decimal digits two at a time (the line numbers are most of them).
    if (width > 0 && width <= 16 && value <= UINT32_MAX) {
        const std::size_t columns = static_cast<std::size_t>(width);
        if (char *at = out.room(columns)) {
            std::size_t i = columns;
            auto rest = static_cast<std::uint32_t>(value);
            if constexpr (RADIX == 10) {
                for (; rest >= 100 && i >= 3; rest /= 100) {
                    i -= 2;
                    std::memcpy(at + i, DECIMAL_PAIRS.digits[rest % 100], 2);
                }
            } else if constexpr (RADIX == 16) {
                // A 16-bit address or value zero-filled to four digits: two pairs.
                if (columns == 4 && rest <= 0xFFFF && fill == '0') {
                    std::memcpy(at, HEX_PAIRS.digits[rest >> 8], 2);
                    std::memcpy(at + 2, HEX_PAIRS.digits[rest & 0xFF], 2);
                    out.length += columns;
                    return;
                }
            }
            do {
                at[--i] = "0123456789ABCDEF"[rest % RADIX];
                rest /= RADIX;
            } while (rest != 0 && i != 0);
            if (rest == 0) {
                while (i != 0)
                    at[--i] = fill;
                out.length += columns;
                return;
            }
        }
    }
    // Built from the right in a small buffer, then appended in one piece.
    char digits[96];
    std::size_t first = sizeof digits;
    do {
        digits[--first] = "0123456789ABCDEF"[value % RADIX];
        value /= RADIX;
    } while (value != 0);
    std::size_t wanted = width < 0 ? 0 : static_cast<std::size_t>(width);
    if (wanted > sizeof digits)
        wanted = sizeof digits;
    while (sizeof digits - first < wanted)
        digits[--first] = fill;
    out.put(digits + first, sizeof digits - first);
}

inline void put_unsigned(TextLine &out, std::uint64_t value, unsigned radix, int width,
                         char fill = '0') {
    switch (radix) {
    case 16: put_digits<16>(out, value, width, fill); break;
    case 8: put_digits<8>(out, value, width, fill); break;
    default: put_digits<10>(out, value, width, fill); break;
    }
}

// "%*d": a signed decimal number right-aligned in `width` columns.
inline void put_signed(TextLine &out, std::int64_t value, int width) {
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[n++] = '-';
    for (int k = n; k < width; ++k)
        out.put(' ');
    while (n > 0)
        out.put(digits[--n]);
}

// The digits of one byte at `at`: "%02X", "%03o" or "%03u". Returns the end.
template <unsigned RADIX> inline char *put_byte_digits(char *at, std::uint8_t b) {
    if constexpr (RADIX == 16) {
        std::memcpy(at, HEX_PAIRS.digits[b], 2);
        return at + 2;
    } else if constexpr (RADIX == 8) {
        at[0] = static_cast<char>('0' + (b >> 6));
        at[1] = static_cast<char>('0' + ((b >> 3) & 7));
        at[2] = static_cast<char>('0' + (b & 7));
        return at + 3;
    } else {
        at[0] = static_cast<char>('0' + b / 100);
        at[1] = static_cast<char>('0' + b / 10 % 10);
        at[2] = static_cast<char>('0' + b % 10);
        return at + 3;
    }
}

// " XX" for every byte value, in four bytes: a byte after a blank costs one load and one store
// (the fourth byte is overwritten by the next, or lies past the line).
struct BlankHexTriples {
    char chars[256][4];
};
constexpr BlankHexTriples make_blank_hex_triples() {
    BlankHexTriples triples{};
    for (int b = 0; b < 256; ++b) {
        triples.chars[b][0] = ' ';
        triples.chars[b][1] = HEX_PAIRS.digits[b][0];
        triples.chars[b][2] = HEX_PAIRS.digits[b][1];
        triples.chars[b][3] = ' ';
    }
    return triples;
}
inline constexpr BlankHexTriples BLANK_HEX_TRIPLES = make_blank_hex_triples();

// `at` has room for one character more than the bytes take.
template <unsigned RADIX>
inline void put_bytes_in(char *at, const std::uint8_t *bytes, const char *leads, int count) {
    if (!leads) {
        if constexpr (RADIX == 16) {
            for (int i = 0; i < count; ++i, at += 3)
                std::memcpy(at, BLANK_HEX_TRIPLES.chars[bytes[i]], 4);
            return;
        }
        for (int i = 0; i < count; ++i) {
            *at++ = ' ';
            at = put_byte_digits<RADIX>(at, bytes[i]);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        *at++ = leads[i];
        at = put_byte_digits<RADIX>(at, bytes[i]);
    }
}

// Bytes of a record or a listing line, each after its lead character (a blank, or the
// listing's relocation marker when `leads` is given): "%c%02X", "%c%03o" or "%c%03u" per byte
// (radix 16, 8 or 10). Bytes are most of the listing and the object file: the radix is chosen
// once per run of bytes, and each byte goes in as a few stores, with no division by a variable.
inline void put_bytes(TextLine &out, const std::uint8_t *bytes, const char *leads, int count,
                      unsigned radix) {
    if (count <= 0)
        return;
    const std::size_t width = radix == 16 ? 3 : 4;
    char *at = out.room(width * static_cast<std::size_t>(count) + 1);
    if (!at)
        return;
    switch (radix) {
    case 16: put_bytes_in<16>(at, bytes, leads, count); break;
    case 8: put_bytes_in<8>(at, bytes, leads, count); break;
    default: put_bytes_in<10>(at, bytes, leads, count); break;
    }
    out.length += width * static_cast<std::size_t>(count);
}

// "%-W.Ws": exactly `width` columns, cut or filled with blanks.
inline void put_field(TextLine &out, const char *text, std::size_t width) {
    std::size_t n = strnlen(text, width);
    out.put(text, n);
    out.put_blanks(static_cast<int>(width - n));
}

} // namespace text_out

// A line of one of the fixed formats that are written once per file or page (headers): printf
// formatting, straight into the buffer; a text longer than the room it is given is formatted
// again at its full length.
template <typename... Args>
void write_formatted(OutputFile &out, const char *format, Args... args) {
    if (!out)
        return;
    constexpr std::size_t ROOM = 1024;
    char *at = output_room(out, ROOM);
    const int length = std::snprintf(at, ROOM, format, args...);
    if (length < 0)
        return;
    if (static_cast<std::size_t>(length) < ROOM) {
        out.used += static_cast<std::size_t>(length);
        return;
    }
    const std::string text = format_text(format, args...);
    write_output(out, text.data(), text.size());
}
