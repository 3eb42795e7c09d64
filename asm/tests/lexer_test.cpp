#include <gtest/gtest.h>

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

TEST(Tables, MnemonicsIgnoreCaseSymbolsDoNot) {
    init_once();
    ASSERT_NE(find_mnemonic(".AREA"), nullptr);
    EXPECT_EQ(find_mnemonic(".AREA"), find_mnemonic(".area"));
    EXPECT_EQ(find_mnemonic("Con")->value, 0x0400u);
    EXPECT_EQ(find_mnemonic(".blkw")->kind, 19);
    EXPECT_EQ(find_mnemonic("frob"), nullptr);
    EXPECT_NE(lookup_or_create("Loop"), lookup_or_create("LOOP"));
    EXPECT_EQ(find_area("_code"), as.code_area);
    EXPECT_NE(find_bank("_dseg"), nullptr);
}

TEST(Tables, BuiltInSymbolsAreasAndBanks) {
    init_once();
    Symbol *abs = find_symbol(".__.ABS.");
    ASSERT_NE(abs, nullptr);
    EXPECT_EQ(abs->flags, SYM_GLOBAL | SYM_ASSIGNED);
    Symbol *cpu = find_symbol(".__.CPU.");
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(cpu->flags, 0x25);
    EXPECT_EQ(find_symbol(".__.END."), nullptr);
    Area *data = find_area("_DATA");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->number, 1);
    EXPECT_EQ(data->flags, 0xC0C0);
    EXPECT_EQ(as.code_area->flags & 0xFEFF, 0xC080);
    EXPECT_STREQ(data->bank->name, "_DSEG");
    EXPECT_STREQ(data->bank->suffix, "_DS");
}

TEST(Tables, StringPoolKeepsEveryString) {
    init_once();
    std::vector<const char *> kept;
    for (int i = 0; i < 200; ++i)
        kept.push_back(store_string("name" + std::to_string(i)));
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(std::string(kept[static_cast<std::size_t>(i)]), "name" + std::to_string(i));
    std::string big(3000, 'b');
    EXPECT_EQ(std::string(store_string(big)), big);
}

} // namespace
