// File names in the make rule of --depfile, escaped as compilers escape them for -MD.
#include <gtest/gtest.h>

#include <string>

#include "depfile.h"

TEST(Depfile, NamesAreEscapedForMake) {
    struct Case {
        std::string name;
        std::string escaped;
    };
    const Case cases[] = {
        {"prog.asm", "prog.asm"},
        {"my defs.asm", "my\\ defs.asm"},
        {"tab\there", "tab\\\there"},
        {"cost$1.asm", "cost$$1.asm"},
        {"no#1.asm", "no\\#1.asm"},
        {"dir\\ x", "dir\\\\\\ x"}, // a backslash before a blank is doubled
        {"dir\\x", "dir\\x"},       // elsewhere it stays
        {"", ""},
    };
    for (const Case &c : cases) {
        std::string escaped = "old";
        EXPECT_TRUE(escape_for_make(c.name, escaped)) << c.name;
        EXPECT_EQ(escaped, c.escaped) << c.name;
    }
    std::string escaped;
    EXPECT_FALSE(escape_for_make("two\nlines", escaped));
    EXPECT_FALSE(escape_for_make("cr\r", escaped));
}
