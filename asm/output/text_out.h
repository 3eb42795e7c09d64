// Hand-written formatting of output lines. The listing and object writers build each line in a
// TextLine and hand it to stdio in one piece: one formatted stdio call per field was most of the
// assembler's time. Every function gives exactly what the printf conversion named beside it
// gives.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

// One line of output. Appends beyond the capacity are dropped: no line of the formats comes
// near it (the longest holds a 255-character source text), but no input can overrun it.
struct TextLine {
    std::array<char, 1024> chars;
    std::size_t length = 0;

    void clear() { length = 0; }
    void put(char c) {
        if (length < chars.size())
            chars[length++] = c;
    }
    void put(const char *text, std::size_t count) {
        std::size_t room = chars.size() - length;
        if (count > room)
            count = room;
        std::memcpy(chars.data() + length, text, count);
        length += count;
    }
    // "%s": the text up to its NUL.
    void put(const char *text) { put(text, std::strlen(text)); }
    void put_blanks(int count) {
        for (int i = 0; i < count; ++i)
            put(' ');
    }
    // The assembler writes from one thread: the stream lock is not needed where it exists.
    void write_to(std::FILE *f) const {
#if defined(__GLIBC__)
        fwrite_unlocked(chars.data(), 1, length, f);
#else
        std::fwrite(chars.data(), 1, length, f);
#endif
    }
};

namespace text_out {

// Digits of `value` in radix 16 (upper case), 8 or 10, at least `width` of them with `fill`
// in front: "%0*lX", "%0*lo", "%0*lu" with fill '0'; "%*lX" and the like with fill ' '.
// The radix is a template argument so that no digit costs a division by a variable.
template <unsigned RADIX>
inline void put_digits(TextLine &out, std::uint64_t value, int width, char fill) {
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
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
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

// A byte as "%02X", "%03o" or "%03u" (radix 16, 8 or 10), without division by a variable.
inline void put_byte(TextLine &out, std::uint8_t b, unsigned radix) {
    switch (radix) {
    case 8:
        out.put(static_cast<char>('0' + (b >> 6)));
        out.put(static_cast<char>('0' + ((b >> 3) & 7)));
        out.put(static_cast<char>('0' + (b & 7)));
        break;
    case 10:
        out.put(static_cast<char>('0' + b / 100));
        out.put(static_cast<char>('0' + b / 10 % 10));
        out.put(static_cast<char>('0' + b % 10));
        break;
    default:
        out.put("0123456789ABCDEF"[b >> 4]);
        out.put("0123456789ABCDEF"[b & 15]);
        break;
    }
}

// "%-W.Ws": exactly `width` columns, cut or filled with blanks.
inline void put_field(TextLine &out, const char *text, std::size_t width) {
    std::size_t n = strnlen(text, width);
    out.put(text, n);
    out.put_blanks(static_cast<int>(width - n));
}

} // namespace text_out
