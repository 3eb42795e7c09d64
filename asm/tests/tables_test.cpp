#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "name_index.h"
#include "tables.h"
#include "unit_setup.h"

namespace {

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

TEST(Tables, MnemonicLookUpOfOddNames) {
    init_once();
    EXPECT_EQ(find_mnemonic("LdA"), find_mnemonic("lda"));
    ASSERT_NE(find_mnemonic("lbhis"), nullptr);
    EXPECT_EQ(find_mnemonic("ld"), nullptr); // a prefix of mnemonics
    EXPECT_EQ(find_mnemonic("ldaa_x"), nullptr);
    EXPECT_EQ(find_mnemonic(std::string(17, 'a')), nullptr); // longer than any mnemonic
    EXPECT_EQ(find_mnemonic(std::string("lda\0", 4)), nullptr);
    EXPECT_EQ(find_mnemonic(""), nullptr);
}

// The index grows many times over: every name keeps its record, names that differ only in case
// or length stay apart, and a cleared index holds nothing.
TEST(Tables, NameIndexThroughGrowth) {
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i)
        names.push_back("sym_" + std::to_string(i));
    std::vector<int> records(names.size());
    NameIndex<int> index;
    EXPECT_TRUE(index.empty());
    for (std::size_t i = 0; i < names.size(); ++i)
        index.insert(names[i], &records[i]);
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(index.find(names[i]), &records[i]) << names[i];
    EXPECT_EQ(index.find("SYM_1"), nullptr);
    EXPECT_EQ(index.find("sym_"), nullptr);
    EXPECT_EQ(index.find("sym_50000"), nullptr);
    EXPECT_EQ(index.find(""), nullptr);
    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.find("sym_1"), nullptr);
    int again = 0;
    index.insert(names[1], &again);
    EXPECT_EQ(index.find("sym_1"), &again);
}

// Names of every length up to past two words of eight, each a prefix of the next: each finds
// its own record, and a change of any one character (bit 7 included) or of the length finds
// nothing.
TEST(Tables, NameIndexEveryLength) {
    std::string letters;
    for (char c = 'a'; c <= 'z'; ++c)
        letters += c;
    letters += letters;
    std::vector<int> records(letters.size() + 1);
    std::vector<std::string> keys; // the index keeps views of its keys
    for (std::size_t n = 0; n <= letters.size(); ++n)
        keys.push_back(letters.substr(0, n));
    NameIndex<int> index;
    for (std::size_t n = 1; n <= letters.size(); ++n)
        index.insert(keys[n], &records[n]);
    for (std::size_t n = 1; n <= letters.size(); ++n) {
        const std::string name = letters.substr(0, n);
        EXPECT_EQ(index.find(name), &records[n]) << name;
        EXPECT_EQ(index.find(name + std::string(1, '\0')), nullptr) << name;
        for (std::size_t i = 0; i < n; ++i) {
            for (char changed : {'A', static_cast<char>(name[i] | 0x80)}) {
                std::string other = name;
                other[i] = changed;
                EXPECT_EQ(index.find(other), nullptr) << name << " at " << i;
            }
        }
    }
}

// Short names of every length the index holds, each a prefix of the next: a name is found in
// any case when folding, and a change of any one character, of its case without folding, to
// the byte with bit 7 set, to a neighbour of A or Z, or of the length, finds nothing.
TEST(Tables, ShortNameIndexEveryLength) {
    const std::string letters = "abcdefghijklmnop";
    std::vector<int> records(17);
    ShortNameIndex<int> index;
    for (std::size_t n = 1; n <= 16; ++n)
        index.insert(letters.substr(0, n), &records[n]);
    int brackets = 0;
    index.insert("`{", &brackets);
    for (std::size_t n = 1; n <= 16; ++n) {
        const std::string name = letters.substr(0, n);
        std::string upper = name;
        for (char &c : upper)
            c = static_cast<char>(c - 32);
        EXPECT_EQ(index.find(name), &records[n]) << name;
        EXPECT_EQ(index.find(upper, true), &records[n]) << upper;
        EXPECT_EQ(index.find(upper), nullptr) << upper;
        EXPECT_EQ(index.find(name + std::string(1, '\0'), true), nullptr) << name;
        for (std::size_t i = 0; i < n; ++i) {
            for (char changed : {'z', '\x7F', static_cast<char>(upper[i] | 0x80)}) {
                std::string other = name;
                other[i] = changed;
                EXPECT_EQ(index.find(other, true), nullptr) << name << " at " << i;
            }
        }
    }
    EXPECT_EQ(index.find("`{", true), &brackets);
    EXPECT_EQ(index.find("@[", true), nullptr);
    EXPECT_EQ(index.find("@{", true), nullptr);
    EXPECT_EQ(index.find("`[", true), nullptr);
}

} // namespace
