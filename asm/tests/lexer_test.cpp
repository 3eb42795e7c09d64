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

// ---- Reading source files ---------------------------------------------------------------------

struct ReadLine {
    std::string text;
    unsigned number;
    bool operator==(const ReadLine &) const = default;
};

std::vector<ReadLine> read_lines_of(SourceFile &src, std::size_t at_most = SIZE_MAX) {
    as.source_count = 1;
    as.current_source = 0;
    as.include_depth = -1;
    src.line_number = 0;
    rewind_source(src);
    std::vector<ReadLine> lines;
    while (lines.size() < at_most && next_line() != 0)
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
    std::size_t start;              // where the tail begins in the file
    std::string tail;
    std::vector<std::string> texts; // the lines the tail gives
};

TEST(Reader, LinesAcrossReadBlocksComeOutAsFromACharacterReader) {
    const std::size_t B = SOURCE_READ_BLOCK;
    const BlockCase cases[] = {
        {"200 characters over the boundary", B - 50, std::string(200, 'A') + "\n",
         {std::string(127, 'A'), std::string(73, 'A')}},
        {"CR at the end of a block, LF in the next", B - 4, "abc\r\ndef\n", {"abc", "def"}},
        {"127 characters end with the block", B - 127, std::string(127, 'B') + "\nnext\n",
         {std::string(127, 'B'), "", "next"}},
        {"last line without newline in the next block", B - 3, "xy\nz", {"xy", "z"}},
        {"a CR counts towards the 127", B - 60,
         std::string(60, 'C') + "\r" + std::string(70, 'D') + "\n",
         {std::string(60, 'C') + std::string(66, 'D'), std::string(4, 'D')}},
        {"a CR before the boundary counts towards the 127", B - 60,
         std::string(30, 'C') + "\r" + std::string(100, 'D') + "\n",
         {std::string(30, 'C') + std::string(96, 'D'), std::string(4, 'D')}},
        {"second boundary", 2 * B - 10, std::string(20, 'E') + "\n", {std::string(20, 'E')}},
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

TEST(Reader, ShortFilesAndRawLine) {
    EXPECT_TRUE(read_all_lines("").empty());
    EXPECT_EQ(read_all_lines("\n\r\n"), (std::vector<ReadLine>{{"", 1}, {"", 2}}));
    EXPECT_EQ(read_all_lines(" .byte 1\r"), (std::vector<ReadLine>{{" .byte 1", 1}}));
    // The listing shows the line as read: raw_line holds the text up to its first NUL.
    read_all_lines(std::string("ab\0cd\n", 6));
    EXPECT_STREQ(as.raw_line.data(), "ab");
}

TEST(Tables, MnemonicLookUpOfOddNames) {
    init_once();
    EXPECT_EQ(find_mnemonic("LdA"), find_mnemonic("lda"));
    ASSERT_NE(find_mnemonic("lbhis"), nullptr);
    EXPECT_EQ(find_mnemonic("ld"), nullptr);                 // a prefix of mnemonics
    EXPECT_EQ(find_mnemonic("ldaa_x"), nullptr);
    EXPECT_EQ(find_mnemonic(std::string(17, 'a')), nullptr); // longer than any mnemonic
    EXPECT_EQ(find_mnemonic(std::string("lda\0", 4)), nullptr);
    EXPECT_EQ(find_mnemonic(""), nullptr);
}

} // namespace
