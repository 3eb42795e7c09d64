#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "source_reader.h"
#include "unit_setup.h"

namespace {

struct ReadLine {
    std::string text;
    unsigned number;
    bool operator==(const ReadLine &) const = default;
};

// Reads the first source file from its start, as every pass does.
std::vector<ReadLine> read_lines_of(SourceFile &src, std::size_t at_most = SIZE_MAX) {
    as.source_count = 1;
    start_reading();
    std::vector<ReadLine> lines;
    while (lines.size() < at_most && read_source_line())
        lines.push_back({as.line_buffer.data(), src.line_number});
    return lines;
}

// Every line the reader delivers from a file with `content`, read as passes do: the file is
// started again after a partial and after a full reading, and every reading must agree.
std::vector<ReadLine> read_all_lines(const std::string &content) {
    init_once();
    SourceFile &src = as.source_files[0];
    src = SourceFile{};
    src.file.reset(std::tmpfile());
    std::fwrite(content.data(), 1, content.size(), src.file.get());
    read_lines_of(src, 1);
    std::vector<ReadLine> first = read_lines_of(src);
    std::vector<ReadLine> again = read_lines_of(src);
    EXPECT_EQ(first, again);
    src = SourceFile{};
    as.source_count = 0;
    as.current_source = 0;
    return first;
}

// Comment lines of 100 bytes (the last one shorter) filling exactly `bytes` bytes.
std::string filler(std::size_t bytes, unsigned &lines) {
    std::string text;
    lines = 0;
    while (text.size() < bytes) {
        std::size_t n = std::min<std::size_t>(100, bytes - text.size());
        text += std::string(n - 1, ';') + "\n";
        ++lines;
    }
    return text;
}

struct BlockCase {
    const char *what;
    std::size_t start; // where the tail begins in the file
    std::string tail;
    std::vector<std::string> texts; // the lines the tail gives
};

TEST(Reader, APhysicalLineIsOneLineAcrossReadBlocks) {
    const std::size_t B = SOURCE_READ_BLOCK;
    const BlockCase cases[] = {
        {"200 characters over the boundary",
         B - 50,
         std::string(200, 'A') + "\n",
         {std::string(127, 'A')}},
        {"CR at the end of a block, LF in the next", B - 4, "abc\r\ndef\n", {"abc", "def"}},
        {"127 characters end with the block",
         B - 127,
         std::string(127, 'B') + "\nnext\n",
         {std::string(127, 'B'), "next"}},
        {"127 characters and CR LF",
         B - 10,
         std::string(127, 'B') + "\r\nnext\n",
         {std::string(127, 'B'), "next"}},
        {"last line without newline in the next block", B - 3, "xy\nz", {"xy", "z"}},
        {"a CR does not count towards the 127",
         B - 60,
         std::string(60, 'C') + "\r" + std::string(70, 'D') + "\n",
         {std::string(60, 'C') + std::string(67, 'D')}},
        {"a line over three blocks",
         B - 10,
         std::string(2 * B + 20, 'E') + "\nlast\n",
         {std::string(127, 'E'), "last"}},
        {"second boundary", 2 * B - 10, std::string(20, 'E') + "\n", {std::string(20, 'E')}},
        // Blocks are searched for CR one by one: a block without one next to a block with one.
        {"the first CR of the file in the next block", B - 2, "ab\r\nc\rd\n", {"ab", "cd"}},
        {"a CR only before the boundary", B - 6, "a\rb\ncdefgh\n", {"ab", "cdefgh"}},
    };
    for (const BlockCase &c : cases) {
        unsigned filler_lines = 0;
        std::string content = filler(c.start, filler_lines) + c.tail;
        std::vector<ReadLine> lines = read_all_lines(content);
        ASSERT_EQ(lines.size(), filler_lines + c.texts.size()) << c.what;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const ReadLine &got = lines[filler_lines + i];
            EXPECT_EQ(got.text, c.texts[i]) << c.what << ", line " << i;
            EXPECT_EQ(got.number, filler_lines + i + 1) << c.what << ", line " << i;
        }
    }
}

// Lines of every length up to a few words and around the 127 kept, next to each other in one
// block, with bytes that differ from a newline by one bit.
TEST(Reader, LinesOfEveryLengthInABlock) {
    const std::string pattern = "a\x8A\x0B\x0E\x09b\x1A" + std::string(200, 'x');
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 26; ++n)
        lengths.push_back(n);
    for (std::size_t n = 118; n <= 137; ++n)
        lengths.push_back(n);
    std::string content;
    for (std::size_t n : lengths)
        content += pattern.substr(0, n) + "\n";
    content += pattern.substr(0, 5); // a last line without its newline
    const std::vector<ReadLine> lines = read_all_lines(content);
    ASSERT_EQ(lines.size(), lengths.size() + 1);
    for (std::size_t i = 0; i < lengths.size(); ++i)
        EXPECT_EQ(lines[i], (ReadLine{pattern.substr(0, std::min<std::size_t>(lengths[i], 127)),
                                      static_cast<unsigned>(i + 1)}))
            << "a line of " << lengths[i];
    EXPECT_EQ(lines.back().text, pattern.substr(0, 5));
}

// What a line longer than 127 characters had past them, read the way the lexer reads.
TEST(Reader, WhatACutLineLeftOut) {
    const std::string code(127, 'a');
    struct Case {
        const char *what;
        std::string line;
        std::uint8_t rest;
    };
    const Case cases[] = {
        {"short", " .byte 1", LINE_REST_NONE},
        {"exactly 127", code, LINE_REST_NONE},
        {"blanks", code + " \t \r", LINE_REST_BLANKS},
        {"a comment after blanks", code + "   ; c", LINE_REST_COMMENT},
        {"a comment with bit 7", code + "\xBB c", LINE_REST_COMMENT},
        {"text", code + " x ; c", LINE_REST_TEXT},
        {"text after a NUL the lexer stops at", std::string("a\0", 2) + code + "x",
         LINE_REST_COMMENT},
    };
    for (const Case &c : cases) {
        read_all_lines(c.line + "\n");
        EXPECT_EQ(as.line_rest, c.rest) << c.what;
    }
}

TEST(Reader, ShortFilesAndRawLine) {
    EXPECT_TRUE(read_all_lines("").empty());
    EXPECT_EQ(read_all_lines("\n\r\n"), (std::vector<ReadLine>{{"", 1}, {"", 2}}));
    EXPECT_EQ(read_all_lines(" .byte 1\r"), (std::vector<ReadLine>{{" .byte 1", 1}}));
    // The line as read, up to its first NUL, is kept in raw_line for those that need it: the
    // listing (final pass), and the line memo while a .define may change the line.
    struct Case {
        const char *what;
        int pass;
        bool listing;
        int active_defines;
    };
    const Case cases[] = {{"the final pass with a listing", 2, true, 0},
                          {"a first pass with a .define active", 0, false, 1}};
    for (const Case &c : cases) {
        as.pass_index = c.pass;
        if (c.listing)
            as.listing_file.file.reset(std::tmpfile());
        as.active_defines = c.active_defines;
        as.raw_line[0] = '\0';
        read_all_lines(std::string("ab\0cd\n", 6));
        EXPECT_STREQ(as.raw_line.data(), "ab") << c.what;
        as.listing_file.file.reset();
        as.active_defines = 0;
        as.pass_index = 0;
    }
}

} // namespace
