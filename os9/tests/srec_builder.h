// Builds S-record text and OS-9 modules for the tests, independently of the program's code.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace os9_test {

using Bytes = std::vector<std::uint8_t>;

inline std::string hex_byte(unsigned value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// One S1 record with a correct checksum, ending in a line feed.
inline std::string s1_record(unsigned address, const Bytes &data, bool lower_case = false) {
    const unsigned count = static_cast<unsigned>(data.size()) + 3;
    unsigned sum = count + (address >> 8) + (address & 0xFF);
    std::string line = "S1" + hex_byte(count) + hex_byte(address >> 8) + hex_byte(address);
    for (std::uint8_t b : data) {
        line += hex_byte(b);
        sum += b;
    }
    line += hex_byte(~sum);
    if (lower_case)
        for (std::size_t i = 2; i < line.size(); ++i)
            line[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
    return line + "\n";
}

// Records of up to `per_record` bytes covering `bytes` from `address` on, in ascending order.
inline std::string s1_records(unsigned address, const Bytes &bytes, std::size_t per_record = 16) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += per_record) {
        const std::size_t end = std::min(bytes.size(), i + per_record);
        text += s1_record(address + static_cast<unsigned>(i),
                          Bytes(bytes.begin() + i, bytes.begin() + end));
    }
    return text;
}

// A module of `size` bytes as a linker would leave it: sync bytes, size, a parity placeholder
// 0xFF at offset 8, a body pattern and the CRC placeholder 80 0F E3 at the end.
inline Bytes module_with_placeholders(std::size_t size) {
    Bytes m(size);
    for (std::size_t i = 0; i < size; ++i)
        m[i] = static_cast<std::uint8_t>(i * 7 + 3);
    m[0] = 0x87;
    m[1] = 0xCD;
    m[2] = static_cast<std::uint8_t>(size >> 8);
    m[3] = static_cast<std::uint8_t>(size);
    m[8] = 0xFF;
    m[size - 3] = 0x80;
    m[size - 2] = 0x0F;
    m[size - 1] = 0xE3;
    return m;
}

// The CRC by its definition: bit by bit, generator 0x800063, preset 0xFFFFFF, MSB first.
inline std::uint32_t reference_crc(const std::uint8_t *data, std::size_t length,
                                   std::uint32_t crc = 0xFFFFFF) {
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= std::uint32_t{data[i]} << 16;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x800000) ? ((crc << 1) ^ 0x800063) & 0xFFFFFF : (crc << 1) & 0xFFFFFF;
    }
    return crc;
}

// What a finished module must hold: the parity over bytes 0-7 at offset 8 and the complemented
// CRC of the first `crc_over` bytes at `crc_at`.
inline Bytes finished_module(Bytes m, std::size_t crc_at, std::size_t crc_over) {
    std::uint8_t x = 0;
    for (int i = 0; i < 8; ++i)
        x ^= m[i];
    m[8] = static_cast<std::uint8_t>(~x);
    const std::uint32_t crc = ~reference_crc(m.data(), crc_over) & 0xFFFFFF;
    m[crc_at] = static_cast<std::uint8_t>(crc >> 16);
    m[crc_at + 1] = static_cast<std::uint8_t>(crc >> 8);
    m[crc_at + 2] = static_cast<std::uint8_t>(crc);
    return m;
}

inline Bytes finished_module(const Bytes &m) {
    return finished_module(m, m.size() - 3, m.size() - 3);
}

inline std::string as_string(const Bytes &b) { return std::string(b.begin(), b.end()); }

} // namespace os9_test
