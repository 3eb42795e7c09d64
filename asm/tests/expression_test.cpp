/*
 * Gives expression texts to the assembler's evaluator and checks the value, the error letters and,
 * where symbols are involved, how the result relocates. evaluate() loads a text as the current
 * line and runs eval_expr on it; line_letters() then tells which errors that line met, so it is
 * read after the evaluation. Constant expressions are in a table, while the other tests first set
 * symbols, the location counter or the radix by hand. These live in state shared between tests, so
 * the tests that change the counter or the radix set them back.
 */
#include <gtest/gtest.h>

#include "lexer.h"
#include "unit_setup.h"

namespace {

struct ExprCase {
    const char *text;
    // Wider than 16 bits because not every result is normalised: 0x7FFF+1 wraps to -32768, but
    // -0x8000 stays 32768.
    std::int32_t value;
    const char *letters;
};

// Evaluates a whole expression; errors are collected, q ends the evaluation.
std::int32_t evaluate(const std::string &text, Expr &e) {
    load_line(text);
    // Callers use one Expr for several texts, so the area, symbol and flags of the previous result
    // have to go first.
    clear_expr(e);
    try {
        eval_expr(e, 0);
    } catch (const StatementAbandoned &) {
    }
    // Reached after an abandoned statement too, with the value found so far: "(1+2" gives 3 along
    // with the letter q.
    return e.value;
}

class Expressions : public ::testing::TestWithParam<ExprCase> {};

TEST_P(Expressions, ValueAndErrors) {
    init_once();
    const ExprCase &c = GetParam();
    Expr e;
    EXPECT_EQ(evaluate(c.text, e), c.value) << c.text;
    EXPECT_EQ(line_letters(), c.letters) << c.text;
}

// Some values worked out: 6&3^1 is 6&2, as ^ binds tighter. 70000 less 65536 is 4464. -6/2 divides
// 65530 and gives 32765. In "1\xB2$" the byte without bit 7 is the digit 2, so the text is the
// undefined temporary label 12$.
INSTANTIATE_TEST_SUITE_P(
    Table, Expressions,
    ::testing::Values(
        // priorities: & is looser than ^ and the shifts
        ExprCase{"2+3*4", 14, ""}, ExprCase{"1+2<<3", 24, ""}, ExprCase{"6&3^1", 2, ""},
        ExprCase{"8|1&3", 9, ""}, ExprCase{"10-4-3", 3, ""}, ExprCase{"100/7%3", 2, ""},
        ExprCase{"(2+3)*4", 20, ""}, ExprCase{"1 + 2 * 3", 7, ""},
        // normalisation to 16 bits, sign-extended
        ExprCase{"0x7FFF+1", -32768, ""}, ExprCase{"0xFFFF", -1, ""}, ExprCase{"65536", 0, ""},
        ExprCase{"70000", 4464, ""}, ExprCase{"99999999999999", 16383, ""},
        // unary minus acts on 32 bits without normalising
        ExprCase{"-0x8000", 32768, ""}, ExprCase{"-(-32768)", -32768, ""}, ExprCase{"~0", -1, ""},
        ExprCase{"--5", 5, ""},
        // radix forms
        ExprCase{"$$FF", 255, ""}, ExprCase{"0xff", 255, ""}, ExprCase{"0HFF", 255, ""},
        ExprCase{"$%101", 5, ""}, ExprCase{"$&17", 15, ""}, ExprCase{"$#12", 12, ""},
        ExprCase{"012", 12, ""}, ExprCase{"0b101", 5, ""}, ExprCase{"0o17", 15, ""},
        ExprCase{"0q17", 15, ""}, ExprCase{"0d19", 19, ""}, ExprCase{"0x", 0, ""},
        ExprCase{"0b12", 1, ""},
        // a digit's bit 7 is dropped; a 0x80 byte ends a number and is stepped over
        ExprCase{"0x1\xB2", 0x12, ""}, ExprCase{"12\x80+3", 15, ""}, ExprCase{"1\xB2$", 0, "u"},
        // character constants and escapes
        ExprCase{"'A", 65, ""}, ExprCase{"\"AB", 0x4142, ""}, ExprCase{"'\\n", 10, ""},
        ExprCase{"'\\101", 65, ""}, ExprCase{"'\\777", 0xFF, ""}, ExprCase{"\"\\t\\b", 0x0908, ""},
        ExprCase{"'\\q", 92, ""},
        // byte selectors
        ExprCase{">0x1234", 0x12, ""}, ExprCase{"<0x1234", 0x34, ""}, ExprCase{">-1", 0xFF, ""},
        // unsigned division, remainder and shifts on 0..65535
        ExprCase{"-6/2", 32765, ""}, ExprCase{"-1>>8", 0xFF, ""}, ExprCase{"1<<15", -32768, ""},
        ExprCase{"1<<40", 0, ""},
        // prefixes that are skipped
        ExprCase{"#5", 5, ""}, ExprCase{"+5", 5, ""}, ExprCase{"# + 5", 5, ""},
        // errors
        ExprCase{"5/0", 0, "z"}, ExprCase{"5%0", 0, "z"}, ExprCase{"$FF", 0, "u"},
        ExprCase{"nosuch+1", 1, "u"}, ExprCase{"(1+2", 3, "q"}, ExprCase{"1<2", 1, "q"},
        ExprCase{"", 0, "q"}, ExprCase{")", 0, "q"}, ExprCase{"'", 0, "q"},
        ExprCase{"1$", 0, "u"}));

TEST(Expressions, RelocationRulesOfLabelsInOneArea) {
    init_once();
    Symbol *a = lookup_or_create("ra");
    Symbol *b = lookup_or_create("rb");
    a->type = b->type = SYM_DEFINED;
    // Both labels must share an area: only then does their difference, 0x10 - 0x04, no longer
    // depend on where the area is placed.
    a->area = b->area = as.code_area;
    a->value = 0x10;
    b->value = 0x04;
    Expr e;
    EXPECT_EQ(evaluate("ra-rb", e), 0x0C);
    EXPECT_TRUE(is_absolute(e));
    EXPECT_EQ(line_letters(), "");

    EXPECT_EQ(evaluate("ra+2", e), 0x12);
    EXPECT_EQ(e.area, as.code_area);
    EXPECT_EQ(line_letters(), "");

    evaluate("ra+rb", e);
    EXPECT_EQ(line_letters(), "r");
    evaluate("ra*2", e);
    EXPECT_EQ(line_letters(), "r");
    // After the error the result counts as absolute and no longer refers to the area.
    EXPECT_TRUE(is_absolute(e));
    evaluate("-ra", e);
    EXPECT_EQ(line_letters(), "r");

    // the high-byte selector of a relocatable value only marks it
    EXPECT_EQ(evaluate(">ra", e), 0x10);
    EXPECT_EQ(e.reloc_flags, 0x0C);
    EXPECT_EQ(e.area, as.code_area);
    evaluate("<ra", e);
    EXPECT_EQ(e.reloc_flags, 0);
}

TEST(Expressions, UndefinedGlobalIsAnExternalValue) {
    init_once();
    Symbol *x = lookup_or_create("extsym");
    // The symbol stays undefined but is global. Without this flag it would give the letter u, as
    // nosuch does in the table.
    x->flags |= SYM_GLOBAL;
    Expr e;
    // The value is only the offset 3; the symbol itself is kept in the result.
    EXPECT_EQ(evaluate("extsym+3", e), 3);
    EXPECT_EQ(e.mode, 1);
    EXPECT_EQ(e.external, 1);
    EXPECT_EQ(e.symbol, x);
    EXPECT_EQ(line_letters(), "");
    evaluate("extsym+extsym", e);
    EXPECT_EQ(line_letters(), "r");
    evaluate("3-extsym", e);
    EXPECT_EQ(line_letters(), "r");
}

TEST(Expressions, LocationCounterAndStopCharacter) {
    init_once();
    location() = 0x1234;
    Expr e;
    EXPECT_EQ(evaluate(". + 2 ,x", e), 0x1236);
    EXPECT_EQ(e.area, as.code_area);
    EXPECT_EQ(as.line_buffer[as.line_pos], ','); // the end of the expression stays unread
    location() = 0;
}

TEST(Expressions, DefaultRadixAndRadixPrefixes) {
    init_once();
    Expr e;
    as.default_radix = 16;
    EXPECT_EQ(evaluate("10", e), 16);
    // In radix 16 the B could be a digit, making this 0xB1, or 177.
    EXPECT_EQ(evaluate("0B1", e), 1); // a radix prefix wins in every radix
    as.default_radix = 8;
    EXPECT_EQ(evaluate("19", e), 1); // the 9 is left unread
    EXPECT_EQ(as.line_buffer[as.line_pos], '9');
    as.default_radix = 10;
}

TEST(Expressions, DeepNestingDoesNotCrash) {
    init_once();
    Expr e;
    std::string deep(127, '(');
    evaluate(deep, e);
    EXPECT_EQ(line_letters(), "q");
    // 241 characters with 120 levels, which must still give a value and no error.
    std::string balanced = std::string(120, '(') + "7" + std::string(120, ')');
    EXPECT_EQ(evaluate(balanced, e), 7);
    EXPECT_EQ(line_letters(), "");
}

TEST(Expressions, DigitValue) {
    EXPECT_EQ(digit_value('f', 16), 15);
    EXPECT_EQ(digit_value('F', 16), 15);
    EXPECT_EQ(digit_value('9', 8), -1);
    EXPECT_EQ(digit_value('7', 8), 7);
    EXPECT_EQ(digit_value('2', 2), -1);
    EXPECT_EQ(digit_value('a', 10), -1);
    // The digit 1 would fit radix 7, but that radix is not accepted, so the answer is -1 as well.
    EXPECT_EQ(digit_value('1', 7), -1);
}

} // namespace
