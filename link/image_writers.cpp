/*
 * Turns the linked bank images into the contents of output files, held in memory. Banks are first
 * grouped by file suffix. For S-records and Intel HEX, flatten_banks merges a group into one 64 KB
 * FlatImage, which both text writers walk through for_each_record. raw_image reads the banks
 * directly instead, so banks at the same addresses can follow one another in a file. Overlaps are
 * reported through the link's diagnostics while flattening.
 */
#include "image_writers.h"

#include "diagnostics.h"
#include "memory_image.h"
#include "messages.h"
#include "text_format.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::size_t RECORD_BYTES = 16; // data bytes per S1 or Intel HEX record
constexpr std::size_t HEADER_NAME_MAX = 64;
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

void put_hex_byte(std::string &line, unsigned byte) {
    line += HEX_DIGITS[(byte >> 4) & 15];
    line += HEX_DIGITS[byte & 15];
}

// One S-record: type, count, 16-bit address, data, ones' complement checksum.
void put_srecord(std::string &text, char type, std::uint32_t address, const std::uint8_t *data,
                 std::size_t count) {
    // The count also covers two address bytes and the checksum: 16 data bytes give 19, written 13
    // in hexadecimal. It must fit one byte, which the header name's limit of 64 respects.
    const unsigned length = static_cast<unsigned>(count) + 3;
    unsigned sum = length + (address >> 8 & 0xFF) + (address & 0xFF);
    text += 'S';
    text += type;
    put_hex_byte(text, length);
    put_hex_byte(text, address >> 8 & 0xFF);
    put_hex_byte(text, address & 0xFF);
    for (std::size_t i = 0; i < count; ++i) {
        put_hex_byte(text, data[i]);
        sum += data[i];
    }
    // An S9 record with start 0 sums to 3, whose complement is FC, giving S9030000FC.
    put_hex_byte(text, ~sum & 0xFF);
    text += '\n';
}

// One Intel HEX record: count, address, type, data, two's complement checksum.
void put_ihex_record(std::string &text, unsigned type, std::uint32_t address,
                     const std::uint8_t *data, std::size_t count) {
    unsigned sum = static_cast<unsigned>(count) + (address >> 8 & 0xFF) + (address & 0xFF) + type;
    text += ':';
    put_hex_byte(text, static_cast<unsigned>(count));
    put_hex_byte(text, address >> 8 & 0xFF);
    put_hex_byte(text, address & 0xFF);
    put_hex_byte(text, type);
    for (std::size_t i = 0; i < count; ++i) {
        put_hex_byte(text, data[i]);
        sum += data[i];
    }
    // The outer mask turns 0x100 into 0 when the sum is a multiple of 256. The end record with
    // start 0 sums to 1 and gets FF.
    put_hex_byte(text, (0x100 - (sum & 0xFF)) & 0xFF);
    text += '\n';
}

// Calls `record` for each run of loaded bytes, cut at gaps and at 16-byte boundaries so that the
// records line up with the addresses.
template <typename Record> void for_each_record(const FlatImage &image, Record record) {
    std::uint32_t address = 0;
    while (address < 0x10000) {
        if (!image.owner[address]) {
            ++address;
            continue;
        }
        std::uint32_t end = address + 1;
        // end begins one past address, so a run holds at least one byte even on a boundary. Bytes
        // loaded at 0x8005 to 0x8013 give a record of 11 bytes at 0x8005 and one of 4 at 0x8010.
        while (end < 0x10000 && image.owner[end] && end % RECORD_BYTES != 0)
            ++end;
        record(address, image.bytes.data() + address, static_cast<std::size_t>(end - address));
        address = end;
    }
}

// Room for the text of every record at once: two digits a byte, a line per 16 bytes.
std::size_t text_room(const FlatImage &image) {
    std::size_t loaded = 0;
    for (std::uint16_t owner : image.owner)
        loaded += owner != 0;
    // This is a reservation and not a limit: bytes scattered over many short records take more
    // room, and the string then grows.
    return loaded * 2 + (loaded / RECORD_BYTES + 8) * 16 + 2 * HEADER_NAME_MAX;
}

} // namespace

std::vector<FileBanks> group_banks_by_file(const LinkState &link) {
    std::vector<FileBanks> files;
    for (std::size_t b = 0; b < link.banks.size(); ++b) {
        const std::string &suffix = link.banks[b].suffix;
        FileBanks *file = nullptr;
        for (FileBanks &f : files)
            if (f.suffix == suffix)
                file = &f;
        if (!file) {
            files.push_back(FileBanks{suffix, {}});
            // The pointer is taken after the push_back, which may move the elements.
            file = &files.back();
        }
        file->banks.push_back(static_cast<int>(b));
    }
    return files;
}

FlatImage flatten_banks(LinkState &link, const FileBanks &file, const std::string &file_name) {
    FlatImage flat;
    // Bank pairs already reported, so that a long overlap gives one message, with the first
    // address where the two meet.
    std::set<std::pair<int, int>> reported;
    for (std::size_t place = 0; place < file.banks.size(); ++place) {
        const int bank = file.banks[place];
        const BankImage &image = link.images[static_cast<std::size_t>(bank)];
        // Without a loaded byte there is no lowest to highest range to walk.
        if (!image.loaded)
            continue;
        for (std::uint32_t address = image.lowest; address <= image.highest; ++address) {
            const int byte = loaded_byte(image, address);
            if (byte < 0)
                continue;
            // The first bank in the group keeps the address and the later byte is dropped. Marks
            // are place + 1 so that 0 can mean a free address, hence the subtraction below.
            if (flat.owner[address]) {
                const int other = file.banks[flat.owner[address] - 1u];
                if (reported.insert({other, bank}).second)
                    link_error(link.diag,
                               format_text(MSG_FILE_OVERLAP, file_name.c_str(),
                                           link.banks[static_cast<std::size_t>(other)].name.c_str(),
                                           link.banks[static_cast<std::size_t>(bank)].name.c_str(),
                                           static_cast<unsigned>(address)));
                continue;
            }
            flat.bytes[address] = static_cast<std::uint8_t>(byte);
            // Places beyond 65534 share the last mark: only "someone was here" matters then.
            flat.owner[address] =
                static_cast<std::uint16_t>(std::min<std::size_t>(place + 1, 0xFFFF));
            flat.loaded = true;
        }
    }
    return flat;
}

std::string srec_text(const FlatImage &image, const std::string &header_name, std::uint32_t start) {
    std::string text;
    text.reserve(text_room(image));
    // Keeps the S0 record's one-byte count in range.
    const std::string name = header_name.substr(0, HEADER_NAME_MAX);
    put_srecord(text, '0', 0, reinterpret_cast<const std::uint8_t *>(name.data()), name.size());
    for_each_record(image, [&](std::uint32_t address, const std::uint8_t *data, std::size_t count) {
        put_srecord(text, '1', address, data, count);
    });
    // An image with nothing loaded still gets its header and this end record.
    put_srecord(text, '9', start & 0xFFFF, nullptr, 0);
    return text;
}

std::string ihex_text(const FlatImage &image, std::uint32_t start) {
    std::string text;
    text.reserve(text_room(image));
    for_each_record(image, [&](std::uint32_t address, const std::uint8_t *data, std::size_t count) {
        put_ihex_record(text, 0x00, address, data, count);
    });
    // Type 01 ends the file; its address field carries the low 16 bits of the start address.
    put_ihex_record(text, 0x01, start & 0xFFFF, nullptr, 0);
    return text;
}

std::string raw_image(const LinkState &link, const FileBanks &file, std::uint8_t fill) {
    std::string bytes;
    for (int b : file.banks) {
        const LinkBank &bank = link.banks[static_cast<std::size_t>(b)];
        const BankImage &image = link.images[static_cast<std::size_t>(b)];
        std::uint32_t from = 0, to = 0; // the block, to excluded
        // A bank with a size fills its whole block even when nothing is loaded: BASE 0x8000 and
        // SIZE 0x4000 give 16384 bytes, and bytes loaded outside are left out. A bank with neither
        // size nor loaded bytes keeps from equal to to and adds nothing.
        if (bank.size != 0) {
            from = bank.base;
            to = bank.base + bank.size;
        } else if (image.loaded) {
            from = image.lowest;
            to = image.highest + 1;
        }
        for (std::uint32_t address = from; address < to; ++address) {
            const int byte = loaded_byte(image, address);
            bytes += static_cast<char>(byte < 0 ? fill : byte);
        }
    }
    return bytes;
}
