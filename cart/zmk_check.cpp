/*
 * Checks a cartridge image held in memory and reports on it line by line, decoding its banks along
 * the way. Faults in the header end the check at once, because the bank table cannot be relied on
 * then. Otherwise the banks are walked in file order, each judged on its own, and their decoded
 * bytes are joined into one ROM. Bytes left over and a summary with the fault count come last.
 */
#include "zmk_check.h"

#include "crc32.h"
#include "dzip_decode.h"
#include "zmk_image.h"
#include "text_format.h"

#include <cstdio>

namespace {

constexpr const char *MSG_SHORT_HEADER = "// ERROR: truncated header, %zu of %zu bytes\n";
constexpr const char *MSG_BAD_MAGIC = "// ERROR: bad magic, not a cartridge image\n";
constexpr const char *MSG_TOO_MANY_BANKS = "// ERROR: %u banks, at most 8\n";
// A bank line is put together from this, the decoded part if the bank got that far, and one of the
// two endings below, which supply the newline.
constexpr const char *MSG_BANK = "// bank 0x%x, crc 0x%x, size %u";
constexpr const char *MSG_BANK_DECODED = ", %s %zu bytes";
constexpr const char *MSG_OK = ": ok\n";
constexpr const char *MSG_FAULT = ": ERROR: %s\n";
constexpr const char *MSG_TRAILING = "// ERROR: %s%zu bytes after the last bank\n";
constexpr const char *MSG_SUMMARY = "// romsize: %zu, banks %u, zmk-size %s%zu: %s\n";

// Reads without a bounds check, so callers must first make sure that at + count lies within the
// bytes. More than four bytes would push the first ones out of the value. Example: 0x01 0x82 gives
// 1 * 256 + 130 = 386.
std::uint32_t get_be(const std::vector<std::uint8_t> &bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[at + std::size_t(i)];
    return value;
}

// What one bank holds and what is wrong with it; `fault` is empty for a good bank.
struct BankCheck {
    std::string detail;
    std::string fault;
    std::vector<std::uint8_t> rom;
};

// Keeps the first fault found. An empty, oversized or truncated bank returns early, with no detail
// and no ROM bytes.
BankCheck check_bank(const std::vector<std::uint8_t> &bytes, std::size_t offset,
                     std::uint32_t stored_size, std::uint32_t crc, bool last) {
    BankCheck bank;
    if (stored_size == 0) {
        bank.fault = "empty bank";
        return bank;
    }
    if (stored_size > ZMK_RAW_SIZE) {
        bank.fault = format_text("stored size above %u", unsigned(ZMK_RAW_SIZE));
        return bank;
    }
    // An earlier bank's size may have moved the offset past the end, where a plain subtraction
    // would wrap around to a huge number.
    std::size_t present = offset < bytes.size() ? bytes.size() - offset : 0;
    if (present < stored_size) {
        bank.fault =
            format_text("truncated, %zu of %u bytes present", present, unsigned(stored_size));
        return bank;
    }
    const std::uint8_t *stored = bytes.data() + offset;
    std::uint32_t actual_crc = mycrc32(ZMK_MAGIC, stored, stored_size);
    // No return here: a bank with a wrong CRC is still decoded, so its line shows the decoded size
    // and its bytes reach the ROM.
    if (actual_crc != crc)
        bank.fault = format_text("crc mismatch, the bytes give 0x%x", unsigned(actual_crc));

    if (stored_size == ZMK_RAW_SIZE) {
        bank.rom.assign(stored, stored + stored_size);
        bank.detail = format_text(MSG_BANK_DECODED, "raw", bank.rom.size());
    } else {
        DzipDecodeResult decoded = dzip_decode(stored, stored_size, ZMK_BANK_SIZE, bank.rom);
        bank.detail = format_text(MSG_BANK_DECODED, "dzip", bank.rom.size());
        if (decoded.status != DzipDecodeStatus::ok && bank.fault.empty())
            bank.fault = format_text("%s at stream byte %zu", dzip_decode_message(decoded.status),
                                     decoded.stream_offset);
    }
    // Only the last bank may be short, since a gap earlier would shift the banks that follow it.
    if (bank.fault.empty() && !last && bank.rom.size() != ZMK_BANK_SIZE)
        bank.fault = format_text("short bank (%zu of %zu bytes) before the last", bank.rom.size(),
                                 ZMK_BANK_SIZE);
    return bank;
}

} // namespace

ZmkCheck check_zmk(const std::vector<std::uint8_t> &bytes, bool file_longer) {
    ZmkCheck check;
    // Returns a copy of the result with the one fault in it, so a header fault can be reported and
    // returned in one statement. Such a report has no summary line.
    auto header_fault = [&](std::string line) {
        check.lines.push_back(std::move(line));
        ++check.faults;
        return check;
    };
    if (bytes.size() < ZMK_FIXED_HEADER)
        return header_fault(format_text(MSG_SHORT_HEADER, bytes.size(), ZMK_FIXED_HEADER));
    if (get_be(bytes, 0, 4) != ZMK_MAGIC)
        return header_fault(MSG_BAD_MAGIC);
    const unsigned bank_count = get_be(bytes, 6, 2);
    // Comes before the length check, so a count of 9 is reported as such and not as a truncated
    // header.
    if (bank_count > ZMK_MAX_BANKS)
        return header_fault(format_text(MSG_TOO_MANY_BANKS, bank_count));
    const std::size_t header_size = ZMK_FIXED_HEADER + ZMK_BANK_ENTRY * bank_count;
    if (bytes.size() < header_size)
        return header_fault(format_text(MSG_SHORT_HEADER, bytes.size(), header_size));

    // The stored sizes lay the banks out back to back, whatever faults a bank has.
    std::size_t offset = header_size;
    for (unsigned k = 0; k < bank_count; ++k) {
        const std::size_t entry = ZMK_FIXED_HEADER + ZMK_BANK_ENTRY * k;
        const std::uint32_t crc = get_be(bytes, entry, 4);
        const std::uint32_t stored_size = get_be(bytes, entry + 4, 2);
        BankCheck bank = check_bank(bytes, offset, stored_size, crc, k + 1 == bank_count);
        std::string line =
            format_text(MSG_BANK, k + 1, unsigned(crc), unsigned(stored_size)) + bank.detail;
        if (bank.fault.empty()) {
            line += MSG_OK;
        } else {
            line += format_text(MSG_FAULT, bank.fault.c_str());
            ++check.faults;
        }
        check.lines.push_back(std::move(line));
        // Bytes from a faulty bank are added too, so with faults the ROM may be incomplete or
        // shifted.
        check.rom.insert(check.rom.end(), bank.rom.begin(), bank.rom.end());
        offset += stored_size;
    }
    // After a truncated bank the offset lies beyond the end, and no trailing bytes are reported
    // unless file_longer is set. That flag says the file goes on past these bytes, so the counts
    // are printed as "more than".
    if (bytes.size() > offset || file_longer) {
        check.lines.push_back(format_text(MSG_TRAILING, file_longer ? "more than " : "",
                                          bytes.size() > offset ? bytes.size() - offset : 0));
        ++check.faults;
    }

    std::string verdict = check.faults == 0   ? "ok"
                          : check.faults == 1 ? "1 fault"
                                              : format_text("%u faults", check.faults);
    check.lines.push_back(format_text(MSG_SUMMARY, check.rom.size(), bank_count,
                                      file_longer ? "more than " : "", bytes.size(),
                                      verdict.c_str()));
    return check;
}
