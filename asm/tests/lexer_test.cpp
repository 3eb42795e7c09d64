#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lexer.h"
#include "m6809/operand_syntax.h"
#include "unit_setup.h"

namespace {

TEST(Lexer, GetCharStopsAtTheEndAndClearsBitSeven) {
    init_once();
    load_line("\xC1z");
    EXPECT_EQ(get_char(), 'A');
    EXPECT_EQ(get_char(), 'z');
    EXPECT_EQ(get_char(), 0);
    EXPECT_EQ(get_char(), 0);
    unget_char(0); // the end of the line is never stepped back over
    EXPECT_EQ(get_char(), 0);

    // A line that fills the buffer: its 255 characters, then the end, however often it is read.
    load_line(std::string(300, 'a'));
    std::size_t count = 0;
    while (get_char() == 'a')
        ++count;
    EXPECT_EQ(count, LINE_BUFFER_SIZE - 1);
    EXPECT_EQ(get_char(), 0);
    EXPECT_EQ(as.line_pos, LINE_BUFFER_SIZE - 1);
}

TEST(Lexer, ItemsAndOperands) {
    init_once();
    load_line("  \t ; rest");
    EXPECT_FALSE(more_operands());
    EXPECT_EQ(next_item(), 0);
    load_line("   x");
    EXPECT_TRUE(more_operands());
    EXPECT_EQ(skip_blanks(), 'x');
}

TEST(Lexer, NamesKeepSeventyNineCharacters) {
    init_once();
    std::string long_name(100, 'n');
    load_line(long_name + "+1");
    std::string name;
    read_name(name);
    EXPECT_EQ(name, std::string(79, 'n'));
    EXPECT_EQ(get_char(), '+');

    load_line("a.b$c_d9+");
    read_name(name);
    EXPECT_EQ(name, "a.b$c_d9");

    load_line("\fname"); // a form feed is neither blank nor letter
    EXPECT_THROW(read_name(name), StatementAbandoned);
    EXPECT_EQ(line_letters(), "q");

    load_line("my-mod+x y");
    read_word(name);
    EXPECT_EQ(name, "my-mod+x");

    // Bit 7 is dropped from every character; a 0x80 byte ends a name and is stepped over; a
    // name ends with the line however near the buffer's end it is.
    struct NameCase {
        std::string text;
        std::string name;
        std::size_t end;
    };
    const std::string tail(LINE_BUFFER_SIZE - 4, ' ');
    const NameCase cases[] = {
        {std::string("l\xE4") + "bel2\xB0 ", "ldbel20", 7},
        {std::string("a\x80") + "b", "a", 2},
        {"abcdefghijklmnop+", "abcdefghijklmnop", 16},
        {"abcdefghijklmnopq+", "abcdefghijklmnopq", 17},
        {tail + "abc", "abc", LINE_BUFFER_SIZE - 1},
        {tail + "abcdef", "abc", LINE_BUFFER_SIZE - 1},
    };
    for (const NameCase &c : cases) {
        load_line(c.text);
        read_name(name);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(as.line_pos, c.end) << c.text;
    }
}

struct RegisterCase {
    const char *text;
    const RegisterName *table;
    int code;        // 0: none matches
    std::size_t end; // the read position after it (unchanged when none matches)
};

// A register is a whole name of its table, in any case, after blanks, ended by the line's end,
// a blank, ',', ']' or ';'; the first entry that matches wins.
TEST(Lexer, RegisterNames) {
    init_once();
    const RegisterCase cases[] = {
        {"x", index_registers, 0x100, 1},
        {"Y,", index_registers, 0x120, 1},
        {" \tu]", index_registers, 0x140, 3},
        {"s;x", index_registers, 0x160, 1},
        {"\xF8 ", index_registers, 0x100, 1}, // bit 7 is not part of a character
        {"xy", index_registers, 0, 0},
        {"x\x80", index_registers, 0, 0}, // a 0x80 byte does not end a name
        {"x+", index_registers, 0, 0},
        {"", index_registers, 0, 0},
        {"  ", index_registers, 0, 0},
        {"x++", auto_step2_registers, 0x101, 3},
        {"--S", auto_step2_registers, 0x163, 3},
        {"x+", auto_step2_registers, 0, 0},
        {"x+,", auto_step1_registers, 0x100, 2},
        {"-u", auto_step1_registers, 0x142, 2},
        {"pcr", pc_registers, 0, 0},
        {"pcr", pcr_registers, 0x0C, 3},
        {"PC", pc_registers, 0x0C, 2},
        {"pc", pcr_registers, 0, 0},
        {"dp,a", transfer_registers, 0x10B, 2}, // d is passed over: p follows it
        {"d,a", transfer_registers, 0x100, 1},
        {"cc", u_stack_registers, 0x01, 2},
        {"c", u_stack_registers, 0, 0},
        {"b,x", acc_offset_registers, 0x05, 1},
        {"bx", acc_offset_registers, 0, 0},
        // Names that start like a register, and names as long as the longest one or longer.
        {"xx,y", index_registers, 0, 0},
        {"a1,x", acc_offset_registers, 0, 0},
        {"\xE1\t,x", acc_offset_registers, 0x06, 1},
        {"pcrel", pcr_registers, 0, 0},
        {"pcrel", pc_registers, 0, 0},
        {"x++", auto_step1_registers, 0, 0},
        {"x+++", auto_step2_registers, 0, 0},
        {"\t--y\t", auto_step2_registers, 0x123, 4},
        {"dpa", transfer_registers, 0, 0},
    };
    for (const RegisterCase &c : cases) {
        load_line(c.text);
        as.index_postbyte = 0;
        EXPECT_EQ(match_register(c.table), c.code) << c.text;
        EXPECT_EQ(as.line_pos, c.end) << c.text;
        EXPECT_EQ(as.index_postbyte, c.code == 0 ? 0 : (c.code | POSTBYTE_INDEXED)) << c.text;
    }

    // At the end of a full line buffer: the line ends the name, whatever the buffer holds after.
    load_line(std::string(LINE_BUFFER_SIZE - 4, ' ') + "pcr");
    EXPECT_EQ(match_register(pcr_registers), 0x0C);
    EXPECT_EQ(as.line_pos, LINE_BUFFER_SIZE - 1);
    load_line(std::string(LINE_BUFFER_SIZE - 3, ' ') + "pcr"); // cut to "pc"
    EXPECT_EQ(match_register(pcr_registers), 0);
    EXPECT_EQ(as.line_pos, 0u);
    EXPECT_EQ(match_register(pc_registers), 0x0C);
    EXPECT_EQ(as.line_pos, LINE_BUFFER_SIZE - 1);
}

struct QuotedCase {
    const char *text;
    std::vector<int> chars; // until -1 at the delimiter
};

TEST(Lexer, QuotedCharactersAndEscapes) {
    init_once();
    const QuotedCase cases[] = {
        {"ab/", {'a', 'b', -1}},      {"\\101/", {'A', -1}},
        {"\\q/", {'\\', 'q', -1}},    {"\\777/", {511, -1}},
        {"\\1234/", {0123, '4', -1}}, {"\\b\\f\\n\\r\\t/", {8, 12, 10, 13, 9, -1}},
        {"\\N/", {'\\', 'N', -1}}, // escapes are lower case only
        {"\\/", {'\\', -1}},       // the delimiter cannot be escaped
    };
    for (const QuotedCase &c : cases) {
        load_line(c.text);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.chars.size(); ++i)
            got.push_back(read_quoted_char('/'));
        EXPECT_EQ(got, c.chars) << c.text;
    }
    load_line("ab");
    read_quoted_char('/');
    read_quoted_char('/');
    EXPECT_THROW(read_quoted_char('/'), StatementAbandoned);
}

} // namespace
