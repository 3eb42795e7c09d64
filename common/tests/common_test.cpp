/*
 * Tests the character tables and the line reader against fixed expectations. The table tests look
 * single characters up through class_of and fold. The reader test writes each case's text to a
 * temporary file, collects what read_line returns until it reports false, and compares the whole
 * list, so a missing or extra line fails as well as a wrong one.
 */
#include "char_class.h"
#include "file_handle.h"
#include "text_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

TEST(CharClass, ClassBytesOfEachGroup) {
    struct Case {
        int c;
        std::uint8_t cls;
    };
    // 0xC1 masks to 0x41, which is 'A', so it shares that letter's class byte.
    const Case cases[] = {
        {'0', 0x7A},  {'1', 0x7A},  {'2', 0x72},  {'7', 0x72},  {'8', 0x62},
        {'9', 0x62},  {'A', 0x41},  {'f', 0x41},  {'G', 0x01},  {'z', 0x01},
        {'$', 0x01},  {'.', 0x01},  {'_', 0x01},  {'%', 0x04},  {'|', 0x04},
        {'^', 0x04},  {'\t', 0},    {'\f', 0},    {' ', 0},     {0x7F, 0},
        {'!', 0},     {'#', 0},     {'~', 0},     {0x00, 0x80}, {0x08, 0x80},
        {0x0A, 0x80}, {0x0B, 0x80}, {0x0D, 0x80}, {0x1F, 0x80}, {0xC1, 0x41}, // bit 7 is ignored
    };
    for (const Case &k : cases)
        EXPECT_EQ(class_of(k.c), k.cls) << "character " << k.c;
}

TEST(CharClass, FoldCaseOnlyChangesCapitals) {
    EXPECT_EQ(fold('A'), 'a');
    EXPECT_EQ(fold('Z'), 'z');
    // '@' and '[' stand just before 'A' and just after 'Z', so they catch a range that is one too
    // wide.
    EXPECT_EQ(fold('a'), 'a');
    EXPECT_EQ(fold('@'), '@');
    EXPECT_EQ(fold('['), '[');
}

struct ReadLineCase {
    const char *what;
    std::string text; // the file
    std::size_t keep_max;
    bool nul_ends_line;
    std::vector<std::string> lines;
};

std::vector<std::string> lines_read(const ReadLineCase &c) {
    FileHandle f(std::tmpfile());
    std::fwrite(c.text.data(), 1, c.text.size(), f.get());
    // A stream that was just written must be repositioned before it is read.
    std::rewind(f.get());
    std::vector<std::string> lines;
    for (std::string line; read_line(f.get(), line, c.keep_max, c.nul_ends_line);)
        lines.push_back(line);
    return lines;
}

TEST(TextLines, APhysicalLineIsOneLine) {
    const std::string x200(200, 'x');
    // With a limit of 4, "ab  cd" keeps its two blanks because the dropped 'c' follows them, while
    // "ef    " drops only blanks and is trimmed to "ef". Texts with a NUL give their length, since
    // construction from a plain literal would stop at the NUL.
    const ReadLineCase cases[] = {
        {"a long line is one line", x200 + "\r\nnext\n", 1000, false, {x200, "next"}},
        {"the text past the limit is dropped",
         x200 + "\nnext\n",
         127,
         false,
         {std::string(127, 'x'), "next"}},
        {"CR and LF wherever they stand, then trailing blanks",
         "ab \t\r\n\rc\rd\n",
         127,
         false,
         {"ab", "cd"}},
        {"blanks before dropped text are no trailing blanks",
         "ab  cd\nef    \n",
         4,
         false,
         {"ab  ", "ef"}},
        {"empty lines and a last line without newline", "\n\r\nend", 127, false, {"", "", "end"}},
        {"NUL bytes kept", std::string("a\0b \n", 5), 127, false, {std::string("a\0b", 3)}},
        {"a NUL ends the text", std::string("S1 \0 x y\nS9\n", 12), 127, true, {"S1", "S9"}},
        {"empty file", "", 127, false, {}},
    };
    for (const ReadLineCase &c : cases)
        EXPECT_EQ(lines_read(c), c.lines) << c.what;
}
