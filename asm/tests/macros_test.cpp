// Macros and the .rept, .irp and .irpc blocks, run through kavasm as a user runs it.
#include <gtest/gtest.h>

#include "assemble_helper.h"

namespace {

// A program as prog.asm, with an include file part.inc beside it.
Assembled assemble_with_part(const std::string &source, std::vector<std::string> options) {
    options.push_back("prog");
    kav_test::KavasmRun r =
        kav_test::run_kavasm({{"prog.asm", source}, {"part.inc", "\t.byte\t2\n"}}, options);
    Assembled a;
    a.status = r.run.status;
    a.err = r.run.err;
    a.rel = r.rel;
    a.lines = split_lines(a.rel);
    return a;
}

struct ByHand {
    const char *what;
    std::string with_macros;
    std::string by_hand;
};

class ExpandedByHand : public ::testing::TestWithParam<ByHand> {};

// The object file of a program with macros is the object file of the same program with every
// expansion written out.
TEST_P(ExpandedByHand, SameObjectFile) {
    const ByHand &c = GetParam();
    Assembled macros = assemble_with_part(c.with_macros, {"-o"});
    Assembled hand = assemble_with_part(c.by_hand, {"-o"});
    EXPECT_EQ(macros.status, 0) << c.what << "\n" << macros.err;
    EXPECT_EQ(hand.status, 0) << c.what << "\n" << hand.err;
    EXPECT_FALSE(record_lines(hand).empty()) << c.what;
    EXPECT_EQ(macros.rel, hand.rel) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExpandedByHand,
    ::testing::Values(
        ByHand{"parameters in operands, a label on the call",
               "\t.macro\tsave\tregs\n\tpshs\tregs\n\t.endm\n"
               "\t.macro\trestore\tregs\n\tpuls\tregs\n\t.endm\n"
               "start:\tsave\t^/a,b,x/\n\trestore\t^/a,b,x/\n\tbra\tstart\n",
               "start:\tpshs\ta,b,x\n\tpuls\ta,b,x\n\tbra\tstart\n"},
        ByHand{"a 16-bit compare and branch",
               "\t.macro\tbeqx\tvalue, target\n\tcmpx\t#value\n\tlbeq\ttarget\n\t.endm\n"
               "loop:\tbeqx\t0x1234, loop\n\tbeqx\t10, done\ndone:\trts\n",
               "loop:\tcmpx\t#0x1234\n\tlbeq\tloop\n\tcmpx\t#10\n\tlbeq\tdone\ndone:\trts\n"},
        ByHand{"global and relocatable operands",
               "\t.globl\tputs\n\t.macro\tprint\ttext\n\tldx\t#text\n\tjsr\tputs\n\t.endm\n"
               "\tprint\tmsg\n\trts\nmsg:\t.asciz\t/hi/\n",
               "\t.globl\tputs\n\tldx\t#msg\n\tjsr\tputs\n\trts\nmsg:\t.asciz\t/hi/\n"},
        ByHand{"a table built with .irp", "table:\t.irp\tv, 1, 2, 4, 8\n\t.word\tv*10\n\t.endm\n",
               "table:\t.word\t1*10\n\t.word\t2*10\n\t.word\t4*10\n\t.word\t8*10\n"},
        ByHand{".irpc, the character in a constant and in a string",
               "\t.irpc\tc, AbZ\n\t.byte\t'c\n\t.ascii\t/<c>/\n\t.endm\n",
               "\t.byte\t'A\n\t.ascii\t/<A>/\n\t.byte\t'b\n\t.ascii\t/<b>/\n"
               "\t.byte\t'Z\n\t.ascii\t/<Z>/\n"},
        ByHand{".rept with a counter", "n = 1\n\t.rept\t3\n\t.byte\tn\nn = n * 2\n\t.endm\n",
               "n = 1\n\t.byte\tn\nn = n * 2\n\t.byte\tn\nn = n * 2\n\t.byte\tn\nn = n * 2\n"},
        ByHand{"nested macros and a block inside a body",
               "\t.macro\tfill\tcount, value\n\t.rept\tcount\n\t.byte\tvalue\n\t.endm\n\t.endm\n"
               "\t.macro\ttwice\tv\n\tfill\t2, v\n\tfill\t1, v+1\n\t.endm\n"
               "\ttwice\t7\n",
               "\t.byte\t7\n\t.byte\t7\n\t.byte\t7+1\n"},
        ByHand{"recursion ended by a conditional",
               "\t.macro\tdown\tn\n\t.byte\tn\n\t.if\tn\n\tdown\tn-1\n\t.endif\n\t.endm\n"
               "\tdown\t3\n",
               "\t.byte\t3\n\t.byte\t2\n\t.byte\t1\n\t.byte\t0\n"},
        ByHand{".narg counts empty arguments; .nchr counts characters",
               "\t.macro\tm\ta, b, c\n\t.narg\tn\n\t.byte\tn\n\t.nchr\tk, a\n\t.byte\tk\n\t.endm\n"
               "\tm\n\tm\tabc\n\tm\t,\n\tm\tx,,\n\t.nchr\tk, ^/ a;b /\n\t.byte\tk\n",
               "\t.byte\t0, 0\n\t.byte\t1, 3\n\t.byte\t2, 0\n\t.byte\t3, 1\n\t.byte\t5\n"},
        ByHand{".mexit ends a macro and all repetitions of a block",
               "\t.macro\tm\tx\n\t.byte\t1\n\t.ifeq\tx\n\t.mexit\n\t.endif\n\t.byte\t2\n\t.endm\n"
               "\tm\t0\n\tm\t1\n"
               "n = 0\n\t.rept\t10\nn = n + 1\n\t.ifeq\tn - 3\n\t.mexit\n\t.endif\n\t.byte\tn\n"
               "\t.endm\n\t.byte\t0xFF\n",
               "\t.byte\t1\n\t.byte\t1\n\t.byte\t2\n\t.byte\t1\n\t.byte\t2\n\t.byte\t0xFF\n"},
        ByHand{"each expansion has its own conditionals; the caller's stay",
               "\t.macro\tpick\tx\n\t.if\tx\n\t.byte\t1\n\t.else\n\t.byte\t2\n\t.endif\n\t.endm\n"
               "\t.if\t1\n\tpick\t0\n\tpick\t1\n\t.else\n\t.byte\t9\n\t.endif\n",
               "\t.byte\t2\n\t.byte\t1\n"},
        ByHand{".define inside a body, for each expansion",
               "\t.macro\tm\tv\n\t.define\tVAL\t/v+1/\n\t.byte\tVAL\n\t.undefine\tVAL\n\t.endm\n"
               "\tm\t1\n\tm\t5\n",
               "\t.byte\t1+1\n\t.byte\t5+1\n"},
        ByHand{"not in a comment; whole names only",
               "\t.macro\tm\tx\n\t.byte\tx, xx, x1 ; x\n\t.endm\nxx = 3\nx1 = 4\n\tm\t7\n",
               "xx = 3\nx1 = 4\n\t.byte\t7, xx, x1\n"},
        ByHand{"temporary labels in two expansions and a block",
               "\t.macro\twait\n1$:\tdec\t,x\n\tbne\t1$\n\t.endm\n"
               "start:\twait\n\twait\n\t.rept\t2\n2$:\tbra\t2$\n\t.endm\n1$:\tbra\t1$\n",
               "start:\n11$:\tdec\t,x\n\tbne\t11$\n12$:\tdec\t,x\n\tbne\t12$\n"
               "13$:\tbra\t13$\n14$:\tbra\t14$\n1$:\tbra\t1$\n"},
        ByHand{"the caller's temporary labels after a body that defined a label",
               "\t.macro\tm\ninner:\tnop\n\t.endm\nouter:\n1$:\tnop\n\tm\n\tbra\t1$\n",
               "outer:\n1$:\tnop\ninner:\tnop\n\tbra\touter\n"},
        ByHand{"arguments and text longer than a piece, around and between parameters",
               "\t.macro\tm\tx, y\n\t.byte\t1,2,3,4,5,6,7,8,9,x,10,11,12,13,14,15,16,y\n"
               "\t.word\tx*3, y-x, 0x1234, 0x5678, 0x9ABC, 0xDEF0\n\t.endm\n"
               "\tm\t0, 7\n\tm\t1+2+3+4+5+6+7+8+9+10, 100-50-25-12-6-3\n",
               "\t.byte\t1,2,3,4,5,6,7,8,9,0,10,11,12,13,14,15,16,7\n"
               "\t.word\t0*3, 7-0, 0x1234, 0x5678, 0x9ABC, 0xDEF0\n"
               "\t.byte\t1,2,3,4,5,6,7,8,9,1+2+3+4+5+6+7+8+9+10,10,11,12,13,14,15,16,"
               "100-50-25-12-6-3\n"
               "\t.word\t1+2+3+4+5+6+7+8+9+10*3, 100-50-25-12-6-3-1+2+3+4+5+6+7+8+9+10, 0x1234, "
               "0x5678, 0x9ABC, 0xDEF0\n"},
        ByHand{"calls by names differing in case, of macros whose names begin alike",
               "\t.macro\tab\n\t.byte\t1\n\t.endm\n\t.macro\tabc\n\t.byte\t2\n\t.endm\n"
               "\tab\n\tabc\n\tAB\n\tAbc\n\tabc\n\tab\n",
               "\t.byte\t1\n\t.byte\t2\n\t.byte\t1\n\t.byte\t2\n\t.byte\t2\n\t.byte\t1\n"},
        ByHand{"an empty macro, called alone and as the last line of a body",
               "\t.macro\te\n\t.endm\n\t.macro\tlast\n\t.byte\t1\n\te\n\t.endm\n"
               "\te\n\tlast\n\tlast\n\t.byte\t2\n",
               "\t.byte\t1\n\t.byte\t1\n\t.byte\t2\n"},
        ByHand{"a body line's leading mnemonic: a .define may change it, ':' or '=' after it "
               "makes it a name",
               "\t.macro\tm\tv\n\tnop\n\tNOP\t; c\n\tldb\t#v\n\tswi = v\n\tclra\t=\t5\n"
               "\t.byte\tswi, clra\n\t.endm\n\t.macro\tl\n\trts:\t.word\trts\n\t.endm\n"
               "\tm\t1\n\t.define\tnop\t/.byte 9/\n\tm\t2\n\t.undefine\tnop\n\tm\t3\n\tl\n",
               "\tnop\n\tNOP\t; c\n\tldb\t#1\n\tswi = 1\n\tclra\t=\t5\n\t.byte\tswi, clra\n"
               "\t.byte 9\n\tNOP\t; c\n\tldb\t#2\n\tswi = 2\n\tclra\t=\t5\n\t.byte\tswi, clra\n"
               "\tnop\n\tNOP\t; c\n\tldb\t#3\n\tswi = 3\n\tclra\t=\t5\n\t.byte\tswi, clra\n"
               "\trts:\t.word\trts\n"},
        ByHand{"an include file read from a body",
               "\t.macro\tm\n\t.byte\t1\n\t.include\t\"part.inc\"\n\t.byte\t3\n\t.endm\n\tm\n\tm\n",
               "\t.byte\t1\n\t.byte\t2\n\t.byte\t3\n\t.byte\t1\n\t.byte\t2\n\t.byte\t3\n"}));

// The bytes of an .ascii text shown as text, the others as numbers: "3 [a][b][c]".
std::string shown(const Assembled &a) {
    std::string out;
    std::string bytes = data_bytes(a);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 3) {
        const int value = std::stoi(bytes.substr(at, 2), nullptr, 16);
        if (out.empty())
            out = std::to_string(value) + " ";
        else
            out.push_back(static_cast<char>(value));
    }
    return out;
}

struct ArgumentCase {
    std::string args;
    std::string expected; // the number of arguments, then each of the three parameters' text
    std::string letters;
};

class Arguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(Arguments, SplitAndPassedAsWritten) {
    const ArgumentCase &c = GetParam();
    Assembled a = assemble("\t.macro\tshow\tp1, p2, p3\n\t.narg\tn\n\t.byte\tn\n"
                           "\t.ascii\t~[p1][p2][p3]~\n\t.endm\n"
                           "\tshow\t" +
                           c.args + "\n");
    EXPECT_EQ(shown(a), c.expected) << c.args << "\n" << a.err;
    EXPECT_EQ(first_error_letters(a.err), c.letters) << c.args;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    ::testing::Values(
        ArgumentCase{"", "0 [][][]", ""}, ArgumentCase{"a", "1 [a][][]", ""},
        ArgumentCase{"a,,c", "3 [a][][c]", ""}, ArgumentCase{"  a ,\tb  , c ", "3 [a][b][c]", ""},
        ArgumentCase{",", "2 [][][]", ""}, ArgumentCase{"a ; b, c", "1 [a][][]", ""},
        ArgumentCase{"^/a, b/, x", "2 [a, b][x][]", ""},
        ArgumentCase{"^| x;y |", "1 [ x;y ][][]", ""}, ArgumentCase{"^//, ^/^/", "2 [][^][]", ""},
        ArgumentCase{"(1,(2,3)), [4,5]x", "2 [(1,(2,3))][[4,5]x][]", ""},
        ArgumentCase{"(1,2", "1 [(1,2][][]", ""},
        ArgumentCase{"',, '\\054, \"a,b", "3 [',][',][\"a,b]", ""},
        ArgumentCase{"'  , x", "2 [' ][x][]", ""},
        ArgumentCase{"abcdefghijklmnopqrstuvwxyz, 0123456789abcdefghij",
                     "2 [abcdefghijklmnopqrstuvwxyz][0123456789abcdefghij][]", ""},
        // A byte with bit 7 set is read as its low seven bits; 0x80 ends the statement
        ArgumentCase{"a\xE1"
                     "b",
                     "1 [aab][][]", ""},
        ArgumentCase{"a\x80"
                     "b, c",
                     "1 [a][][]", ""},
        // More arguments than parameters: error q, expanded with the first ones
        ArgumentCase{"1,2,3,4", "4 [1][2][3]", "q"},
        // Text after a delimited argument, or an unclosed one: no expansion
        ArgumentCase{"^/a/b", "", "q"}, ArgumentCase{"^/a", "", "q"}, ArgumentCase{"'", "", "q"}));

TEST(Macros, NestingStopsAtSixtyFourExpansions) {
    const std::string down = "\t.macro\tdown\tn\n\t.byte\tn\n\t.if\tn-1\n\tdown\tn-1\n\t.endif\n"
                             "\t.endm\n";
    // Sixty-four expansions open at once are allowed.
    Assembled deep = assemble(down + "\tdown\t64\n");
    EXPECT_EQ(deep.status, 0) << deep.err;
    const std::string all = data_bytes(deep);
    EXPECT_EQ(all.size(), 64u * 3 - 1);
    EXPECT_EQ(all.substr(0, 5), "40 3F");
    EXPECT_EQ(all.substr(all.size() - 5), "02 01");
    // The sixty-fifth is refused on its call line; the others end normally.
    Assembled deeper = assemble(down + "\tdown\t65\n\t.byte\t0xEE\n");
    EXPECT_EQ(deeper.status, 2);
    EXPECT_EQ(deeper.err, "?Kavrix-Error-<q> in line 7 of prog.asm\n"
                          "              <q> missing or improper operators, terminators, or "
                          "delimiters\n"
                          "              expanded from macro down at line 4 of prog.asm\n");
    const std::string bytes = data_bytes(deeper);
    EXPECT_EQ(bytes.substr(0, 5), "41 40");
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "02 EE"); // 65 down to 2, then the next line
}

TEST(Macros, ExpansionWithoutEndStopsWithAnError) {
    struct Case {
        const char *what;
        std::string source;
    };
    const Case cases[] = {
        {"a macro calling itself", "\t.macro\tforever\n\tnop\n\tforever\n\t.endm\n\tforever\n"},
        {"a macro calling itself twice, without end in width",
         "\t.macro\ttwice\tn\n\t.if\tn\n\ttwice\tn-1\n\ttwice\tn-1\n\t.endif\n\t.endm\n"
         "\ttwice\t60\n"},
        {"blocks repeating a million lines and more",
         "\t.rept\t32767\n\t.rept\t32767\n\tnop\n\t.endm\n\t.endm\n"},
    };
    for (const Case &c : cases) {
        Assembled a = assemble(c.source + "\t.byte\t0xEE\n");
        EXPECT_EQ(a.status, 2) << c.what;
        EXPECT_EQ(first_error_letters(a.err), "q") << c.what;
        // The line after the call is still assembled.
        const std::string bytes = data_bytes(a);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "EE") << c.what;
    }
}

TEST(Macros, ErrorsInExpansionsNameTheCallAndTheBodyLine) {
    const std::string defs = "\t.macro\tload\taddr\n"     // 1 (in defs.inc)
                             "\tlda\taddr\n"              // 2
                             "\t.endm\n"                  // 3
                             "\t.macro\ttwo\tx\n"         // 4
                             "\tnop\n"                    // 5
                             "\tload\tx\n"                // 6
                             "\t.endm\n";                 // 7
    const std::string prog = "\t.include\t\"defs.inc\"\n" // 1
                             "\tload\tnowhere\n"          // 2
                             "\ttwo\talso_nowhere\n"      // 3
                             "\t.rept\t1\n"               // 4
                             "\t.byte\tnot_here\n"        // 5
                             "\t.endm\n";                 // 6
    kav_test::KavasmRun r =
        kav_test::run_kavasm({{"prog.asm", prog}, {"defs.inc", defs}}, {"-o", "prog"});
    EXPECT_EQ(r.run.status, 2);
    const std::string u = "              <u> undefined symbol encountered during assembly\n";
    EXPECT_EQ(r.run.err, "?Kavrix-Error-<u> in line 2 of prog.asm\n" + u +
                             "              expanded from macro load at line 2 of defs.inc\n"
                             "?Kavrix-Error-<u> in line 3 of prog.asm\n" +
                             u +
                             "              expanded from macro load at line 2 of defs.inc\n"
                             "?Kavrix-Error-<u> in line 6 of prog.asm\n" +
                             u + "              expanded from .rept at line 5 of prog.asm\n");
}

struct ErrorCase {
    const char *what;
    std::string source;
    std::string bytes;
    std::string letters; // of the first report
    int line;            // of the first report
};

class DirectiveErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DirectiveErrors, LettersAndWhatStillHappens) {
    const ErrorCase &c = GetParam();
    Assembled a = assemble(c.source);
    EXPECT_EQ(a.status, c.letters.empty() ? 0 : 2) << c.what << "\n" << a.err;
    EXPECT_EQ(data_bytes(a), c.bytes) << c.what;
    EXPECT_EQ(first_error_letters(a.err), c.letters) << c.what << "\n" << a.err;
    if (!c.letters.empty()) {
        EXPECT_NE(a.err.find("> in line " + std::to_string(c.line) + " of"), std::string::npos)
            << c.what << "\n"
            << a.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectiveErrors,
    ::testing::Values(
        ErrorCase{"a macro named like a mnemonic keeps the mnemonic",
                  "\t.macro\tLDA\tx\n\tnop\n\t.endm\n\tlda\t#1\n", "86 01", "m", 1},
        ErrorCase{"a macro named like a directive", "\t.macro\t.byte\n\tnop\n\t.endm\n\t.byte\t1\n",
                  "01", "m", 1},
        ErrorCase{"a second definition: the first stays",
                  "\t.macro\tm\n\t.byte\t1\n\t.endm\n\t.macro\tM\n\t.byte\t2\n\t.endm\n\tm\n", "01",
                  "m", 4},
        ErrorCase{"a parameter named twice", "\t.macro\tm\ta, a\n\t.byte\ta\n\t.endm\n\tm\t3\n",
                  "03", "m", 1},
        ErrorCase{"a call above the definition is an unknown name in every pass",
                  "\tm\tx\n\t.macro\tm\tx\n\t.byte\tx\n\t.endm\n\tm\t2\n", "02", "o", 1},
        ErrorCase{".endm without a definition", "\t.endm\n\t.byte\t1\n", "01", "q", 1},
        ErrorCase{"text after the parameters", "\t.macro\tm\ta b\n\t.byte\ta\n\t.endm\n\tm\t4\n",
                  "04", "q", 1},
        ErrorCase{".macro without a name: the body is read and dropped",
                  "\t.macro\n\t.byte\t1\n\t.endm\n\t.byte\t2\n", "02", "q", 1},
        ErrorCase{".narg outside a macro", "\t.narg\tn\n\t.rept\t1\n\t.narg\tn\n\t.endm\n", "", "o",
                  1},
        ErrorCase{".mexit outside an expansion", "\t.mexit\n\t.byte\t1\n", "01", "o", 1},
        ErrorCase{".nchr without its text", "\t.nchr\tn\n", "", "q", 1},
        ErrorCase{"a conditional left open is closed at the end of the expansion",
                  "\t.macro\tm\n\t.if\t1\n\t.byte\t1\n\t.endm\n\tm\n\t.byte\t2\n", "01 02", "i", 5},
        ErrorCase{"a skipping branch left open is closed too",
                  "\t.macro\tm\n\t.if\t0\n\t.byte\t1\n\t.endm\n\tm\n\t.byte\t2\n", "02", "i", 5},
        ErrorCase{".mexit closes the conditionals of its expansion without an error",
                  "\t.macro\tm\n\t.if\t1\n\t.mexit\n\t.endif\n\t.endm\n\tm\n\t.byte\t2\n", "02", "",
                  0},
        ErrorCase{"the caller's conditional cannot be closed from a body",
                  "\t.macro\tm\n\t.endif\n\t.endm\n\t.if\t1\n\tm\n\t.byte\t1\n\t.endif\n", "01",
                  "i", 5},
        ErrorCase{".rept of 0 or less expands nothing",
                  "\t.rept\t0\n\t.byte\t1\n\t.endm\n\t.rept\t-1\n\t.byte\t2\n\t.endm\n", "", "", 0},
        ErrorCase{".irp without items expands nothing",
                  "\t.irp\tx\n\t.byte\tx\n\t.endm\n\t.irp\tx,\n\t.byte\tx\n\t.endm\n", "", "", 0},
        ErrorCase{"an expanded line past 255 characters is cut, and assembled as far as it goes",
                  "\t.macro\tm\tx\n\t.byte\tx+x+x+x\n\t.endm\n\tm\t" + std::string(70, '1') + "\n",
                  "1C", "s", 4},
        ErrorCase{"a body line cut inside text",
                  "\t.macro\tm\n\t.byte\t1," + std::string(130, '1') + "\n\t.endm\n", "", "q", 2}));

TEST(Macros, EndOfFileInsideADefinitionEndsIt) {
    // The definition ends with its file: error q on the .macro line, and the macro is defined
    // with the lines read up to there, for the next file.
    kav_test::KavasmRun r = kav_test::run_kavasm(
        {{"one.asm", "\t.byte\t1\n\t.macro\tm\n\t.byte\t2\n"}, {"two.asm", "\tm\n\t.byte\t3\n"}},
        {"-o", "one", "two"}, "one");
    EXPECT_EQ(r.run.status, 2);
    EXPECT_EQ(r.run.err, "?Kavrix-Error-<q> in line 2 of one.asm\n"
                         "              <q> missing or improper operators, terminators, or "
                         "delimiters\n");
    Assembled a;
    a.lines = split_lines(r.rel);
    EXPECT_EQ(data_bytes(a), "01 02 03");

    // In an include file: the lines after the .include are assembled again; a block cut short
    // is dropped.
    r = kav_test::run_kavasm({{"prog.asm", "\t.include\t\"open.inc\"\n\t.byte\t9\n"},
                              {"open.inc", "\t.rept\t2\n\t.byte\t1\n"}},
                             {"-o", "prog"});
    EXPECT_EQ(r.run.status, 2);
    EXPECT_EQ(first_error_letters(r.run.err), "q");
    EXPECT_NE(r.run.err.find("in line 1 of open.inc"), std::string::npos) << r.run.err;
    a.lines = split_lines(r.rel);
    EXPECT_EQ(data_bytes(a), "09");
}

// With -j the call line gets the line symbol, at its first instruction; expanded lines make no
// symbols of their own.
TEST(Macros, LineSymbolOfACall) {
    Assembled a = assemble("\t.macro\tm\n\t.byte\t0\n\tnop\n\tnop\n\t.endm\n\tnop\n\tm\n", {"-j"});
    EXPECT_EQ(a.status, 0) << a.err;
    std::vector<std::string> symbols;
    for (const std::string &line : header_lines(a))
        if (line.rfind("S prog.", 0) == 0)
            symbols.push_back(line);
    EXPECT_EQ(symbols, (std::vector<std::string>{"S prog.6 Def0000", "S prog.7 Def0002"}));
}

} // namespace
