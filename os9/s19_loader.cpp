#include "s19_loader.h"

#include "char_class.h"
#include "messages.h"
#include "text_lines.h"

namespace {

struct FieldMessages {
    const char *line_ended;
    const char *not_hex;
};

constexpr FieldMessages COUNT_FIELD{MSG_EOL_COUNT, MSG_HEX_COUNT};
constexpr FieldMessages ADDRESS_FIELD{MSG_EOL_ADDRESS, MSG_HEX_ADDRESS};
constexpr FieldMessages DATA_FIELD{MSG_EOL_DATA, MSG_HEX_DATA};
constexpr FieldMessages CHECKSUM_FIELD{MSG_EOL_CHECKSUM, MSG_HEX_CHECKSUM};

// The shared character table decides what a hex digit is, by the low 7 bits of the byte, so the
// value is taken from the same 7 bits.
int hex_digit_value(char c) {
    const int low = static_cast<unsigned char>(c) & 0x7F;
    if (low <= '9')
        return low - '0';
    return (low | 0x20) - 'a' + 10;
}

// Reads the record's fields from `line`, one two-digit byte at a time.
struct RecordReader {
    const std::string &line;
    std::size_t pos;
    int line_number;
    std::string error;

    bool read_byte(const FieldMessages &field, std::uint8_t &value) {
        int byte = 0;
        for (int digit = 0; digit < 2; ++digit) {
            if (pos >= line.size()) {
                error = format_text(field.line_ended, line_number);
                return false;
            }
            const char c = line[pos];
            if (!(class_of(static_cast<unsigned char>(c)) & CC_HEX)) {
                error = format_text(field.not_hex, line_number);
                return false;
            }
            byte = byte * 16 + hex_digit_value(c);
            ++pos;
        }
        value = static_cast<std::uint8_t>(byte);
        return true;
    }
};

// A byte at or above the image is dropped and the address stays put, so the size still
// records how far beyond the image the record reached.
void store_data_byte(ModuleImage &image, std::uint8_t byte) {
    if (image.load_address < MODULE_IMAGE_SIZE) {
        image.module_image[image.load_address] = byte;
        ++image.load_address;
    }
    if (image.load_address > image.module_size)
        image.module_size = image.load_address;
}

std::string load_s1_record(const std::string &line, ModuleImage &image) {
    RecordReader reader{line, 2, image.line_number, {}};
    std::uint8_t count = 0, address_high = 0, address_low = 0, checksum = 0;
    if (!reader.read_byte(COUNT_FIELD, count) || !reader.read_byte(ADDRESS_FIELD, address_high) ||
        !reader.read_byte(ADDRESS_FIELD, address_low))
        return reader.error;
    unsigned sum = count + address_high + address_low;
    image.load_address = static_cast<std::uint16_t>((address_high << 8) | address_low);
    for (int i = 3; i < count; ++i) {
        std::uint8_t byte = 0;
        if (!reader.read_byte(DATA_FIELD, byte))
            return reader.error;
        store_data_byte(image, byte);
        sum += byte;
    }
    if (!reader.read_byte(CHECKSUM_FIELD, checksum))
        return reader.error;
    sum += checksum;
    if ((sum & 0xFF) != 0xFF)
        return format_text(MSG_CHECKSUM, reader.line_number);
    return {};
}

} // namespace

std::string load_s19_line(std::string line, ModuleImage &image) {
    ++image.line_number;
    // The line is handled as a C string: a NUL byte ends it.
    line.resize(line.find('\0') == std::string::npos ? line.size() : line.find('\0'));
    clean_line(line);
    if (line.size() < 2 || line[0] != 'S' || line[1] != '1')
        return {};
    return load_s1_record(line, image);
}

std::string load_s19(std::FILE *input, ModuleImage &image) {
    std::string line;
    while (read_line(input, line, S19_LINE_KEEP, true)) {
        std::string error = load_s19_line(line, image);
        if (!error.empty())
            return error;
    }
    return {};
}
