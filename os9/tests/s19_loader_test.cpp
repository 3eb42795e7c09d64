/*
 * Checks the path from S-record text to a finished module in memory. Lines go into a ModuleImage
 * either singly through load_lines() or as a temporary file through load_text(); the image gathers
 * the bytes, the size reached, the end of the last record and the line count. finish_module() then
 * works on the same image, so it has to follow a successful load. The output-name rule is tested
 * on its own.
 */
#include "file_handle.h"
#include "os9_module.h"
#include "output_name.h"
#include "s19_loader.h"
#include "srec_builder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace os9_test;

namespace {

// Feeds each string as one line read; returns the first error (or "") and the line it came on.
std::string load_lines(const std::vector<std::string> &lines, ModuleImage &image) {
    for (const std::string &line : lines) {
        std::string error = load_s19_line(line, image);
        if (!error.empty())
            return error;
    }
    return {};
}

// Loads `text` as the contents of an S-record file.
std::string load_text(const std::string &text, ModuleImage &image) {
    FileHandle f(std::tmpfile());
    if (!f)
        return "<no temporary file>";
    std::fwrite(text.data(), 1, text.size(), f.get());
    // Writing left the position at the end of the text. A stream open for both directions also
    // needs a repositioning before it may turn from writing to reading.
    std::rewind(f.get());
    return load_s19(f.get(), image);
}

} // namespace

TEST(S19Loader, FieldErrorsNameTheFieldAndTheLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Fields are read from left to right and the first bad one is named. S10600001 has count 6, so
    // three data bytes should follow address 0000, but a single digit is left. In S1040000AA50 the
    // sum 04 + 00 + 00 + AA is AE, whose complement is 51, not 50.
    const Case cases[] = {
        {"S1", "Unexpected End-Of-Line in line 2 ((reclen).\r\n"},
        {"S10", "Unexpected End-Of-Line in line 2 ((reclen).\r\n"},
        {"S1G4", "Non Hex Character in line 2 (reclen).\r\n"},
        {"S1 4", "Non Hex Character in line 2 (reclen).\r\n"},
        {"S1040", "Unexpected End-Of-Line in line 2 (addr).\r\n"},
        {"S10400", "Unexpected End-Of-Line in line 2 (addr).\r\n"},
        {"S1040Z00", "Non Hex Character in line 2 (addr).\r\n"},
        {"S10600001", "Unexpected End-Of-Line in line 2 {data).\r\n"},
        {"S1060000AAx", "Non Hex Character in line 2 (data).\r\n"},
        {"S1040000", "Unexpected End-Of-Line in line 2 {data).\r\n"},
        {"S1030000", "Unexpected End-Of-Line in line 2 (chksum).\r\n"},
        {"S1040000AA", "Unexpected End-Of-Line in line 2 (chksum).\r\n"},
        {"S1040000AA\r\n", "Unexpected End-Of-Line in line 2 (chksum).\r\n"},
        {"S1040000AAF", "Unexpected End-Of-Line in line 2 (chksum).\r\n"},
        {"S1040000AA-1", "Non Hex Character in line 2 (chsum).\r\n"},
        {"S1040000AA50", "CheckSum Error in line 2.\r\n"},
        // A NUL ends the line as far as the fields are concerned.
        {std::string("S104") + '\0' + "0000AA51", "Unexpected End-Of-Line in line 2 (addr).\r\n"},
        // Trailing blanks go before the fields are read.
        {"S1040000AA \t", "Unexpected End-Of-Line in line 2 (chksum).\r\n"},
    };
    for (const Case &c : cases) {
        // The line number, size and last address carry over from one load to the next, so a case
        // needs an image of its own.
        auto image = std::make_unique<ModuleImage>();
        EXPECT_EQ(load_lines({"S00600004844521B\n", c.line}, *image), c.message) << c.line;
    }
}

TEST(S19Loader, GoodRecordsLoadAndOtherLinesAreIgnored) {
    struct Case {
        std::string line;
        std::uint16_t size;
        std::uint16_t load_address;
    };
    // load_address ends up behind the last record's data, not at its start, so one byte at 0 gives
    // size 1 and address 1. Three bytes at 0xBFFE fill 0xBFFE and 0xBFFF, and both values stop at
    // 0xC000. Above the image the address is kept without adding the data: two bytes at 0xC005
    // leave both at 0xC005.
    const Case cases[] = {
        {"S1040000AA51\n", 1, 1},
        {"s1040000aa51", 0, 0},       // lower-case s: not an S1 record
        {"S1040010aa41", 0x11, 0x11}, // lower-case digits
        {"S9030000FC", 0, 0},
        {"S5030001FB", 0, 0},
        {"", 0, 0},
        {"garbage", 0, 0},
        {"S1030200FA", 0, 0x200},                      // count 3: no data, the address still counts
        {"S1020200FB", 0, 0x200},                      // count below 3: no data either
        {"S1040000AA51 trailing", 1, 1},               // after the checksum nothing is read
        {s1_record(0xBFFF, {1}), 0xC000, 0xC000},      // last byte of the image
        {s1_record(0xC000, {1}), 0xC000, 0xC000},      // at 0xC000: dropped, size 0xC000
        {s1_record(0xC005, {1, 2}), 0xC005, 0xC005},   // above: dropped, size from the address
        {s1_record(0xBFFE, {1, 2, 3}), 0xC000, 0xC000} // runs off the image: the rest is dropped
    };
    for (const Case &c : cases) {
        auto image = std::make_unique<ModuleImage>();
        EXPECT_EQ(load_lines({c.line}, *image), "") << c.line;
        EXPECT_EQ(image->module_size, c.size) << c.line;
        EXPECT_EQ(image->load_address, c.load_address) << c.line;
        EXPECT_EQ(image->line_number, 1) << c.line;
    }
}

TEST(S19Loader, StoresBytesAtTheirAddresses) {
    auto image = std::make_unique<ModuleImage>();
    // Of the last record, the 9 is stored at 0xBFFF and the 8 and 7 are dropped, so size and end
    // address stay at 0xC000.
    ASSERT_EQ(
        load_lines({s1_record(0x20, {1, 2}), s1_record(0x10, {3}), s1_record(0xBFFF, {9, 8, 7})},
                   *image),
        "");
    EXPECT_EQ(image->module_image[0x20], 1);
    EXPECT_EQ(image->module_image[0x21], 2);
    EXPECT_EQ(image->module_image[0x10], 3);
    EXPECT_EQ(image->module_image[0xBFFF], 9);
    EXPECT_EQ(image->module_image[0x00], 0);
    EXPECT_EQ(image->module_size, 0xC000);
    EXPECT_EQ(image->load_address, 0xC000);
}

TEST(S19Loader, APhysicalLineIsOneRecordHoweverLong) {
    struct Case {
        const char *what;
        std::string text;
        std::string message;
        std::uint16_t module_size;
    };
    const std::string long_line = std::string(200, 'x') + "\n";
    const std::string exact = std::string(127, 'x') + "\n";
    const std::string bad = "S1040000AA50\n";
    // The longest record there is: 252 data bytes, 514 characters.
    Bytes longest_data(252);
    for (std::size_t i = 0; i < longest_data.size(); ++i)
        longest_data[i] = static_cast<std::uint8_t>(i + 1);
    const std::string longest = s1_record(0x100, longest_data);
    std::string longest_blank_check = longest;
    longest_blank_check[512] = ' '; // a blank in the checksum, with text after it
    longest_blank_check.insert(longest_blank_check.size() - 1, "  zz");
    // The first three texts end in the same bad record, so the line number in its error shows how
    // many lines were counted before it. A size of 0 means that the size is not checked. The last
    // case fails in the checksum yet expects the full size, because data are stored before the
    // checksum is read.
    const Case cases[] = {
        {"a long line counts once", long_line + bad, "CheckSum Error in line 2.\r\n", 0},
        {"127 characters count once", exact + bad, "CheckSum Error in line 2.\r\n", 0},
        {"empty lines count", "\n\n\r\n" + bad, "CheckSum Error in line 4.\r\n", 0},
        {"70 data bytes", s1_record(0, Bytes(70, 0x11)), "", 70},
        {"252 data bytes", longest, "", 0x100 + 252},
        {"text after the checksum is ignored",
         longest.substr(0, longest.size() - 1) + std::string(600, 'z') + "\n", "", 0x100 + 252},
        {"a blank in the checksum is no line end", longest_blank_check,
         "Non Hex Character in line 1 (chsum).\r\n", 0x100 + 252},
    };
    for (const Case &c : cases) {
        auto image = std::make_unique<ModuleImage>();
        EXPECT_EQ(load_text(c.text, *image), c.message) << c.what;
        if (c.module_size != 0) {
            EXPECT_EQ(image->module_size, c.module_size) << c.what;
        }
    }
    auto image = std::make_unique<ModuleImage>();
    ASSERT_EQ(load_text(longest, *image), "");
    EXPECT_EQ(image->module_image[0x100], 1);
    EXPECT_EQ(image->module_image[0x100 + 251], 252);
}

// Size comes before sync bytes, then parity placeholder, then CRC placeholder. Four zero bytes
// have wrong sync bytes too, but the message names the size.
TEST(Os9Module, ChecksComeInOrderAndNameTheFirstFault) {
    struct Case {
        const char *what;
        std::string records;
        std::string message;
    };
    const Bytes good = module_with_placeholders(32);
    Bytes bad_sync = good;
    bad_sync[1] = 0xCC;
    Bytes bad_parity = good;
    bad_parity[8] = 0xFE;
    Bytes bad_crc = good;
    bad_crc[31] = 0xE2;
    Bytes small = module_with_placeholders(12);
    // The CRC placeholder is expected in the three bytes before the end of the last record, not of
    // the module. Rewriting byte 4 with its own value changes no data but moves that end to 5, so
    // the placeholder would have to be at 2-4. An empty record moves the end as well, to 0, 0x8000
    // or 0xF000.
    const Case cases[] = {
        {"nothing loaded", "", "OS9 Module Size Too Small.\r\n"},
        {"11 bytes", s1_records(0, Bytes(small.begin(), small.end() - 1)),
         "OS9 Module Size Too Small.\r\n"},
        {"byte above the image", s1_records(0, good) + s1_record(0xC001, {1}),
         "OS9 Module Size Too Large.\r\n"},
        {"sync", s1_records(0, bad_sync), "OS9 Module ID not correct.\r\n"},
        {"sync before size", s1_records(0, Bytes(4, 0)), "OS9 Module Size Too Small.\r\n"},
        {"parity placeholder", s1_records(0, bad_parity),
         "OS9 Initial Header Checksum not correct.\r\n"},
        {"crc placeholder", s1_records(0, bad_crc), "OS9 Initial Module CRC not correct.\r\n"},
        {"last record ends elsewhere", s1_records(0, good) + s1_record(4, {good[4]}),
         "OS9 Initial Module CRC not correct.\r\n"},
        {"last record ends below 3", s1_records(0, good) + s1_record(0, {0x87, 0xCD}),
         "OS9 Initial Module CRC not correct.\r\n"},
        {"last record at 0 without data", s1_records(0, good) + s1_record(0, {}),
         "OS9 Initial Module CRC not correct.\r\n"},
        {"last record past the image without data", s1_records(0, good) + s1_record(0xF000, {}),
         "OS9 Initial Module CRC not correct.\r\n"},
        {"last record beyond the size without data", s1_records(0, good) + s1_record(0x8000, {}),
         "OS9 Initial Module CRC not correct.\r\n"},
        {"good", s1_records(0, good), ""},
        {"12 bytes", s1_records(0, small), ""},
    };
    for (const Case &c : cases) {
        auto image = std::make_unique<ModuleImage>();
        ASSERT_EQ(load_text(c.records, *image), "") << c.what;
        EXPECT_EQ(finish_module(*image), c.message) << c.what;
    }
}

TEST(Os9Module, AModuleFillingTheWholeImageIsFinished) {
    // The last record writes the final byte at 0xBFFF and then one at 0xC000, which is dropped;
    // the CRC position is still 0xBFFD.
    Bytes m = module_with_placeholders(0xC000);
    auto image = std::make_unique<ModuleImage>();
    const std::string text =
        s1_records(0, Bytes(m.begin(), m.end() - 1)) + s1_record(0xBFFF, {m.back(), 0x55});
    ASSERT_EQ(load_text(text, *image), "");
    ASSERT_EQ(finish_module(*image), "");
    ASSERT_EQ(image->module_size, 0xC000);
    const Bytes expected = finished_module(m);
    // std::equal takes its length from expected, so the image must hold at least 0xC000 bytes.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image->module_image.begin()));
}

// What follows the last dot of the file name is replaced. The dot in dir.v2/prog belongs to a
// directory and the one in .hidden opens the name, so neither starts an extension. An input
// already ending in .os9 gets a second one, which keeps the output apart from the input.
TEST(OutputName, ReplacesTheExtensionOfTheFileName) {
    struct Case {
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"prog.s19", "prog.os9"},         {"prog", "prog.os9"},
        {"a.b.s19", "a.b.os9"},           {"dir.v2/prog", "dir.v2/prog.os9"},
        {"dir/prog.S19", "dir/prog.os9"}, {".hidden", ".hidden.os9"},
        {"prog.os9", "prog.os9.os9"},     {"../x/prog.s1", "../x/prog.os9"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(default_output_name(c.input), c.output) << c.input;
}
