#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "lexer.h"
#include "unit_setup.h"

namespace {

TEST(Lexer, GetCharStopsAtTheEndAndClearsBitSeven) {
    init_once();
    load_line("\xC1z");
    EXPECT_EQ(get_char(), 'A');
    EXPECT_EQ(get_char(), 'z');
    EXPECT_EQ(get_char(), 0);
    EXPECT_EQ(get_char(), 0);
    unget_char(0);  // the end of the line is never stepped back over
    EXPECT_EQ(get_char(), 0);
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

    load_line("\fname");  // a form feed is neither blank nor letter
    EXPECT_THROW(read_name(name), StatementAbandoned);
    EXPECT_EQ(line_letters(), "q");

    load_line("my-mod+x y");
    read_word(name);
    EXPECT_EQ(name, "my-mod+x");
}

struct QuotedCase {
    const char *text;
    std::vector<int> chars;  // until -1 at the delimiter
};

TEST(Lexer, QuotedCharactersAndEscapes) {
    init_once();
    const QuotedCase cases[] = {
        {"ab/", {'a', 'b', -1}},
        {"\\101/", {'A', -1}},
        {"\\q/", {'\\', 'q', -1}},
        {"\\777/", {511, -1}},
        {"\\1234/", {0123, '4', -1}},
        {"\\b\\f\\n\\r\\t/", {8, 12, 10, 13, 9, -1}},
        {"\\N/", {'\\', 'N', -1}},    // escapes are lower case only
        {"\\/", {'\\', -1}},          // the delimiter cannot be escaped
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
