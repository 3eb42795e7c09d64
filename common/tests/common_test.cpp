#include "char_class.h"
#include "file_handle.h"
#include "text_lines.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(CharClass, ClassBytesOfEachGroup) {
    struct Case { int c; std::uint8_t cls; };
    const Case cases[] = {
        {'0', 0x7A}, {'1', 0x7A}, {'2', 0x72}, {'7', 0x72}, {'8', 0x62}, {'9', 0x62},
        {'A', 0x41}, {'f', 0x41}, {'G', 0x01}, {'z', 0x01}, {'$', 0x01}, {'.', 0x01},
        {'_', 0x01}, {'%', 0x04}, {'|', 0x04}, {'^', 0x04}, {'\t', 0}, {'\f', 0},
        {' ', 0}, {0x7F, 0}, {'!', 0}, {'#', 0}, {'~', 0}, {0x00, 0x80}, {0x08, 0x80},
        {0x0A, 0x80}, {0x0B, 0x80}, {0x0D, 0x80}, {0x1F, 0x80},
        {0xC1, 0x41}, // bit 7 is ignored
    };
    for (const Case &k : cases)
        EXPECT_EQ(class_of(k.c), k.cls) << "character " << k.c;
}

TEST(CharClass, FoldCaseOnlyChangesCapitals) {
    EXPECT_EQ(fold('A'), 'a');
    EXPECT_EQ(fold('Z'), 'z');
    EXPECT_EQ(fold('a'), 'a');
    EXPECT_EQ(fold('@'), '@');
    EXPECT_EQ(fold('['), '[');
}

TEST(TextLines, LongLinesComeInPiecesAndLinesAreCleaned) {
    FileHandle f(std::tmpfile());
    ASSERT_TRUE(f);
    std::string text = std::string(200, 'x') + "\r\nab \t\r\n\rc\rd\n";
    std::fwrite(text.data(), 1, text.size(), f.get());
    std::rewind(f.get());
    std::string piece;
    ASSERT_TRUE(read_line_piece(f.get(), 127, piece));
    EXPECT_EQ(piece.size(), 127u);
    ASSERT_TRUE(read_line_piece(f.get(), 127, piece));
    EXPECT_EQ(piece, std::string(73, 'x') + "\r\n");
    ASSERT_TRUE(read_line_piece(f.get(), 127, piece));
    clean_line(piece);
    EXPECT_EQ(piece, "ab");
    ASSERT_TRUE(read_line_piece(f.get(), 127, piece));
    clean_line(piece);
    EXPECT_EQ(piece, "cd");
    EXPECT_FALSE(read_line_piece(f.get(), 127, piece));
}
