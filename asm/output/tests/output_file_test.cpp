// The buffered output files: what the writers put in reaches the file whole and in order,
// across buffer boundaries, a run that ends on a fatal error still leaves everything it wrote
// before it, and a file that does not take what is written makes the run fatal.
#include "harness/kavasm_run.h"
#include "output/output_file.h"
#include "output/text_out.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace kav_test;

namespace {

constexpr std::size_t BLOCK = OutputFile::BUFFER_SIZE;

// A text of `count` characters that shows where each one came from.
std::string pattern(std::size_t count, char first) {
    std::string text(count, ' ');
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char>(first + i % 23);
    return text;
}

// A source of `lines` lines whose listing is many buffers long.
std::string long_program(int lines) {
    std::string source = " .area CODE\n";
    for (int i = 0; i < lines; ++i)
        source += "l" + std::to_string(i) + ": .byte " + std::to_string(i % 256) +
                  ", 1, 2, 3, 4, 5, 6, 7, 8, 9 ; bytes on a continuation line\n";
    return source;
}

} // namespace

TEST(OutputFile, WritesReachTheFileWholeAndInOrder) {
    // Pieces around the buffer's size, written one after the other and as lines built in place.
    const std::size_t sizes[] = {0, 1, BLOCK - 1, 1, BLOCK, BLOCK + 1, 3 * BLOCK + 5, 7};
    TempDir dir;
    const auto path = dir / "out.txt";
    OutputFile out;
    open_output(out, FileHandle(std::fopen(path.c_str(), "wb")));
    ASSERT_TRUE(out);
    std::string expected;
    char first = 'A';
    for (std::size_t size : sizes) {
        const std::string piece = pattern(size, first++);
        write_output(out, piece.data(), piece.size());
        expected += piece;
        TextLine line = start_line(out);
        line.put("line ");
        text_out::put_unsigned(line, size, 16, 6);
        line.put('\n');
        finish_line(out, line);
        expected += "line " + [&] {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%06zX\n", size);
            return std::string(digits);
        }();
    }
    close_output(out);
    EXPECT_FALSE(out);
    EXPECT_EQ(read_file(path), expected);
}

TEST(OutputFile, ABadDepfileStillLeavesTheCompleteOutputs) {
    // The make rule cannot be written: fatal, at the very end. Listing, object and symbol file
    // (several buffers long) are what a run without the rule writes.
    const std::string source = long_program(1500);
    const KavasmRun normal = run_kavasm({{"prog.asm", source}}, {"-los", "prog"});
    const KavasmRun fatal =
        run_kavasm({{"prog.asm", source}}, {"-los", "--depfile=nodir/prog.d", "prog"});
    ASSERT_EQ(normal.run.status, 0);
    EXPECT_EQ(fatal.run.status, 3);
    EXPECT_GT(normal.lst.size(), 3 * BLOCK);
    // Each file to its last line.
    const auto ends_with = [](const std::string &text, const std::string &end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(ends_with(normal.lst, "1501 l1499: .byte 219, 1, 2, 3, 4, 5, 6, 7, 8, 9 ; bytes "
                                      "on a continuation line\n        06 07 08 09\n"));
    EXPECT_TRUE(ends_with(normal.sym, "\n   1 _DATA            size    0   flags C0C0\n"));
    EXPECT_TRUE(
        ends_with(normal.rel, "\nT 3A 8D 09 DB 01 02 03 04 05 06 07 08 09\nR 00 00 00 02\n"));
    EXPECT_EQ(fatal.lst, normal.lst);
    EXPECT_EQ(fatal.rel, normal.rel);
    EXPECT_EQ(fatal.sym, normal.sym);
}

TEST(OutputFile, AFatalErrorInTheSecondPassKeepsWhatTheObjectFileHolds) {
    // ";!" lines go to the object file in the second pass; the include, taken only from then on
    // (the label is defined further down), has a name too long: fatal there.
    const std::string too_long(80, 'a');
    const std::string source = ";!first\n;!second\n .ifdef later\n .include \"" + too_long +
                               ".inc\"\n .endif\nlater: .byte 1\n";
    const KavasmRun r = run_kavasm({{"prog.asm", source}}, {"-los", "prog"});
    EXPECT_EQ(r.run.status, 3);
    EXPECT_EQ(r.rel, ";!first\n;!second\n");
    EXPECT_EQ(r.lst, "");
}

TEST(OutputFile, AnOutputTheDiskDoesNotTakeIsNamedAndTheRunIsFatal) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    // Each output in turn lands on a full device; the others are written in full.
    for (const char *extension : {"lst", "rel", "sym"}) {
        TempDir dir;
        write_file(dir / "prog.asm", long_program(50));
        std::filesystem::create_symlink("/dev/full", dir / (std::string("prog.") + extension));
        const RunResult r = run_kavasm_in(dir.path, {"-los", "prog"});
        EXPECT_EQ(r.status, 3) << extension;
        EXPECT_EQ(r.err, std::string("prog.") + extension + ": cannot write.\n") << extension;
        for (const char *other : {"lst", "rel", "sym"}) {
            if (std::string(other) != extension) {
                EXPECT_FALSE(read_file(dir / (std::string("prog.") + other)).empty()) << other;
            }
        }
    }
    // A run whose outputs all fit ends as before.
    TempDir dir;
    write_file(dir / "prog.asm", long_program(50));
    EXPECT_EQ(run_kavasm_in(dir.path, {"-los", "prog"}).status, 0);
}

TEST(OutputFile, AnExistingOutputEndsWhereTheNewContentsEnd) {
    // Outputs left by an earlier run, longer, shorter or empty, hold exactly what a run in an
    // empty directory writes; a fatal run leaves no old bytes behind what it wrote.
    const std::string source = long_program(200);
    const KavasmRun fresh = run_kavasm({{"prog.asm", source}}, {"-los", "prog"});
    ASSERT_EQ(fresh.run.status, 0);
    const std::string longer(fresh.lst.size() + 3 * BLOCK + 7, 'x');
    for (const std::string &before : {longer, std::string("short"), std::string()}) {
        TempDir dir;
        write_file(dir / "prog.asm", source);
        for (const char *extension : {"lst", "rel", "sym"})
            write_file(dir / (std::string("prog.") + extension), before);
        ASSERT_EQ(run_kavasm_in(dir.path, {"-los", "prog"}).status, 0);
        EXPECT_EQ(read_file(dir / "prog.lst"), fresh.lst) << before.size();
        EXPECT_EQ(read_file(dir / "prog.rel"), fresh.rel) << before.size();
        EXPECT_EQ(read_file(dir / "prog.sym"), fresh.sym) << before.size();

        // Fatal in the last pass, after the ";!" line went to the object file.
        write_file(dir / "prog.asm", ";!kept\n .ifdef later\n .include \"" + std::string(80, 'a') +
                                         ".inc\"\n .endif\nlater: .byte 1\n");
        ASSERT_EQ(run_kavasm_in(dir.path, {"-los", "prog"}).status, 3);
        EXPECT_EQ(read_file(dir / "prog.rel"), ";!kept\n") << before.size();
        EXPECT_EQ(read_file(dir / "prog.lst"), "") << before.size();
    }
}

TEST(OutputFile, AnOutputThatStaysEmptyIsStillWrittenAgain) {
    // make compares times: an empty listing (the tables go to the symbol file) from an earlier
    // run must look as new as the rest.
    TempDir dir;
    write_file(dir / "prog.asm", "");
    const auto listing = dir / "prog.lst";
    write_file(listing, "");
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(listing, old_time);
    ASSERT_EQ(run_kavasm_in(dir.path, {"-los", "prog"}).status, 0);
    EXPECT_EQ(read_file(listing), "");
    EXPECT_GT(std::filesystem::last_write_time(listing), old_time + std::chrono::minutes(30));
}

TEST(OutputFile, NumbersAsPrintfWritesThem) {
    // Values around the digit counts and the 32-bit limit, in widths they fit and do not fit.
    const std::uint64_t values[] = {0,      7,       9,          10,         99,
                                    100,    101,     999,        1000,       4095,
                                    9999,   65535,   99999,      100000,     123456789,
                                    999999, 1000000, 4294967295, 4294967296, 18446744073709551615u};
    const int widths[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 16, 17, 20, 24};
    const struct {
        unsigned radix;
        const char *zero_filled;
        const char *blank_filled;
    } radixes[] = {{16, "%0*llX", "%*llX"}, {8, "%0*llo", "%*llo"}, {10, "%0*llu", "%*llu"}};
    TempDir dir;
    OutputFile out;
    open_output(out, FileHandle(std::fopen((dir / "n.txt").c_str(), "wb")));
    ASSERT_TRUE(out);
    for (const auto &r : radixes)
        for (std::uint64_t v : values)
            for (int width : widths)
                for (char fill : {'0', ' '}) {
                    TextLine line = start_line(out);
                    text_out::put_unsigned(line, v, r.radix, width, fill);
                    char expected[64];
                    std::snprintf(expected, sizeof expected,
                                  fill == '0' ? r.zero_filled : r.blank_filled, width,
                                  static_cast<unsigned long long>(v));
                    EXPECT_EQ(std::string(line.chars, line.length), expected)
                        << "radix " << r.radix << ", width " << width << ", fill '" << fill << "'";
                }
    close_output(out);
}
