// --diagnostics=gnu: one line per error in the form editors jump to, naming what the error is
// about; the listing and the exit status stay exactly as without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assemble_helper.h"

using namespace kav_test;

namespace {

// One row for the gnu form. Every source here contains at least one error, since the test expects
// status 2 for all of them.
struct GnuCase {
    // Used only to name the row when a check fails.
    const char *what;
    // Written to prog.asm, so the line numbers in err count the lines of this string. Addresses
    // follow from it too: the short branch at 0 takes two bytes, so after .blkb 200 the label far
    // is at 202, which is 0x00CA, and the distance from the next instruction is 200. Backwards,
    // beq at 128 ends at 130, and the target 1 is -129 away.
    std::string source;
    // Compared as a whole, so the order and number of lines count. An error line ends with its
    // letter in brackets. A note has no letter and directly follows the error it explains.
    std::string err; // standard error with --diagnostics=gnu
};

// One case or more per error letter. The letter d is in the table of letters but no statement
// raises it (the linker checks direct-page references).
const GnuCase GNU_CASES[] = {
    {"location counter set into another area", " . = 0x100\n",
     "prog.asm:1: error: location counter set to a value that is external or in another area "
     "(use . = . + offset) [.]\n"},
    {"branch out of reach", " bra far\n .blkb 200\nfar: nop\n",
     "prog.asm:1: error: branch target 'far' at 0x00CA is out of reach: distance 200, a short "
     "branch reaches -128 to 127 [a]\n"},
    {"branch back out of reach", "back: .blkb 128\n beq back + 1\n",
     "prog.asm:2: error: branch target 'back + 1' at 0x0001 is out of reach: distance -129, a "
     "short branch reaches -128 to 127 [a]\n"},
    {"bad register list", " pshs a,a\n",
     "prog.asm:1: error: bad addressing mode, register or operand [a]\n"},
    {"direct page off a page boundary", " .setdp 0x1234\n",
     "prog.asm:1: error: .setdp page 0x1234 is not on a 256-byte boundary [b]\n"},
    {"error directive", "\t.error\t1 ; stop here\n",
     "prog.asm:1: error: error raised by the source: .error 1 ; stop here [e]\n"},
    {"include file not opened", " .byte 1\n .include \"no such\"\n",
     "prog.asm:2: error: cannot open include file 'no such' [i]\n"},
    {"conditional left open", " .byte 1\nx: .if 1\n .ifdef x\n .endif\n",
     "prog.asm:2: error: conditional not closed by .endif at the end of the assembly [i]\n"},
    {"two conditionals left open", " .if 1\n .if 0\n",
     "prog.asm:1: error: conditional not closed by .endif at the end of the assembly [i]\n"
     "prog.asm:2: error: conditional not closed by .endif at the end of the assembly [i]\n"},
    {"endif without if", " .endif\n", "prog.asm:1: error: .endif without a matching .if [i]\n"},
    {"else without if", " .else\n",
     "prog.asm:1: error: misplaced .else: no .if open, or a second .else [i]\n"
     "prog.asm:1: error: .if/.endif mismatch at the end of the assembly [i]\n"},
    {"label defined twice", "start: nop\n nop\nstart: nop\n",
     "prog.asm:1: error: label 'start' defined more than once, first at prog.asm:1 [m]\n"
     "prog.asm:1: error: phase error: label 'start' changed its location between passes [p]\n"
     "prog.asm:3: error: label 'start' defined more than once, first at prog.asm:1 [m]\n"
     "prog.asm:3: error: phase error: label 'start' changed its location between passes [p]\n"},
    {"temporary label defined twice", "one: 1$: nop\n1$: nop\n",
     "prog.asm:1: error: temporary label 1$ defined more than once in its scope, first at "
     "prog.asm:1 [m]\n"
     "prog.asm:1: error: phase error: temporary label 1$ changed its location between passes "
     "[p]\n"
     "prog.asm:2: error: temporary label 1$ defined more than once in its scope, first at "
     "prog.asm:1 [m]\n"
     "prog.asm:2: error: phase error: temporary label 1$ changed its location between passes "
     "[p]\n"},
    {"area restated", " .area D (ABS)\n .area D (REL)\n",
     "prog.asm:2: error: area 'D' restated with other attributes [m]\n"},
    {"unknown mnemonic", " frob zap\n",
     "prog.asm:1: error: unknown mnemonic or directive 'frob' [o]\n"},
    {"org in a relocatable area", " .org 0x100\n",
     "prog.asm:1: error: .org in a relocatable area [o]\n"
     // the operand, left unread, is taken for a temporary label: the x is what is wrong
     "prog.asm:1: error: missing or improper operator, terminator or delimiter near 'x100' "
     "[q]\n"},
    {"label moving between passes", " .blkb n\nl:\nn = l + 1\n",
     "prog.asm:2: error: phase error: label 'l' changed its location between passes [p]\n"},
    {"syntax error", " .byte 1 , )2\n",
     "prog.asm:1: error: missing or improper operator, terminator or delimiter near ')2' [q]\n"},
    {"unclosed text", " .ascii /AB\n",
     "prog.asm:1: error: missing or improper operator, terminator or delimiter at the end of "
     "the line [q]\n"},
    {"missing name", "x:: .globl\n",
     "prog.asm:1: error: missing or improper operator, terminator or delimiter at the end of "
     "the line [q]\n"},
    {"relocation", " .globl ext\nx = ext+1\n",
     "prog.asm:2: error: relocation error: the expression cannot be relocated [r]\n"},
    {"substitution without end", " .define x /x/\n .byte x\n",
     "prog.asm:2: error: .define substitution makes the line longer than 255 characters or "
     "repeats without end [s]\n"
     // the line is assembled as far as it was substituted
     "prog.asm:2: error: undefined symbol 'x' [u]\n"},
    {"undefined symbols, each once", " .word alpha, beta, alpha\n",
     "prog.asm:1: error: undefined symbol 'alpha' [u]\n"
     "prog.asm:1: error: undefined symbol 'beta' [u]\n"},
    {"undefined temporary label", " .word 7$\n",
     "prog.asm:1: error: undefined temporary label 7$ [u]\n"},
    {"unknown bank", " .area X (BANK=nosuch)\n", "prog.asm:1: error: unknown bank 'nosuch' [u]\n"},
    {"division by zero", " .byte 1/0\n .byte 1%0\n",
     "prog.asm:1: error: division by zero [z]\n"
     "prog.asm:2: error: remainder of a division by zero [z]\n"},
    // Macros: a line of an expansion is reported at the call, then a note names the body line.
    {"error in an expansion", " .macro ld v\n lda #v\n ldb gone\n .endm\n ld 1\n",
     "prog.asm:5: error: undefined symbol 'gone' [u]\n"
     "prog.asm:3: note: expanded from macro 'ld'\n"},
    // (a block is expanded at its .endm)
    {"error in a block", " .irp r, a, b\n push r\n .endm\n",
     "prog.asm:3: error: unknown mnemonic or directive 'push' [o]\n"
     "prog.asm:2: note: expanded from .irp\n"
     "prog.asm:3: error: unknown mnemonic or directive 'push' [o]\n"
     "prog.asm:2: note: expanded from .irp\n"},
    {"macro named like a mnemonic", " .macro lda\n .endm\n",
     "prog.asm:1: error: 'lda' is already a mnemonic, a directive or a macro: definition "
     "ignored [m]\n"},
    {"parameter named twice", " .macro m a, a\n .endm\n",
     "prog.asm:1: error: parameter 'a' named twice [m]\n"},
    {"too many arguments", " .macro one a\n .byte a\n .endm\n one 1, 2\n",
     "prog.asm:4: error: macro 'one' has 1 parameters: the arguments after them are not used "
     "[q]\n"},
    {"endm without opening", " .endm\n",
     "prog.asm:1: error: .endm without an open .macro, .rept, .irp or .irpc [q]\n"},
    {"definition running into the end of the file", " nop\n .macro m\n nop\n",
     "prog.asm:2: error: no .endm before the end of the file: the definition or block ends "
     "there [q]\n"},
    {"conditional left open in an expansion", " .macro m\n .if 1\n .endm\n m\n",
     "prog.asm:4: error: conditional not closed by .endif at the end of the expansion [i]\n"
     "prog.asm:2: note: expanded from macro 'm'\n"},
    {"recursion without end", " .macro r\n r\n .endm\n r\n",
     "prog.asm:4: error: expansions nested more than 64 deep [q]\n"
     "prog.asm:2: note: expanded from macro 'r'\n"},
};

} // namespace

// Each source is assembled twice, with and without the option. The first run is compared with the
// expected text, and then the two runs with each other, which shows that the option changes
// standard error and nothing else that is checked here.
TEST(Diagnostics, GnuLinesNameWhatIsWrong) {
    // The checks in the loop are not fatal, so one wrong row does not keep the later rows from
    // being tried.
    for (const GnuCase &c : GNU_CASES) {
        // -l asks for a listing, which the comparison of the two runs further down needs.
        const KavasmRun gnu =
            run_kavasm({{"prog.asm", c.source}}, {"-l", "--diagnostics=gnu", "prog"});
        EXPECT_EQ(gnu.run.err, c.err) << c.what;
        // The same run without the option: same listing, same status, the letter report.
        const KavasmRun plain = run_kavasm({{"prog.asm", c.source}}, {"-l", "prog"});
        // The fixed 2 is needed beside the next check, which would also hold if both runs missed
        // the error and returned 0.
        EXPECT_EQ(gnu.run.status, 2) << c.what;
        EXPECT_EQ(gnu.run.status, plain.run.status) << c.what;
        // Covers the error letters in the listing: they must stay there even when standard error
        // uses the gnu form.
        EXPECT_EQ(gnu.lst, plain.lst) << c.what;
        EXPECT_EQ(gnu.run.out, plain.run.out) << c.what;
        // rfind with position 0 can match only at the very start of the text, so this asks whether
        // the plain report begins with the prefix. A gnu line in front of it would make the check
        // fail.
        EXPECT_NE(plain.run.err.rfind("?Kavrix-Error-", 0), std::string::npos) << c.what;
    }
}

// Errors in an include file name it and count its lines; the failing .include line itself
// belongs to the file that holds it.
TEST(Diagnostics, IncludeFilesNameThemselves) {
    // The included file lies in a subdirectory and is named without its extension, so the messages
    // show the name as it was completed, path included. It contains one error of its own and an
    // .include that fails.
    const KavasmRun r = run_kavasm({{"prog.asm", " .include \"sub/defs\"\n .byte gone\n"},
                                    {"sub/defs.asm", " nop\n .byte lost\n .include \"none\"\n"}},
                                   {"-o", "--diagnostics=gnu", "prog"});
    EXPECT_EQ(r.run.status, 2);
    EXPECT_EQ(r.run.err, "sub/defs.asm:2: error: undefined symbol 'lost' [u]\n"
                         "sub/defs.asm:3: error: cannot open include file 'none' [i]\n"
                         "prog.asm:2: error: undefined symbol 'gone' [u]\n");
}

// A source without errors writes nothing to standard error in either form.
TEST(Diagnostics, NothingForACleanSource) {
    // The option is given although there is nothing to report, to show that it adds no output by
    // itself.
    const KavasmRun r =
        run_kavasm({{"prog.asm", " .byte 1\n"}}, {"-o", "--diagnostics=gnu", "prog"});
    EXPECT_EQ(r.run.status, 0);
    // Compared with the empty string, so even a heading or a closing count of errors would fail
    // here.
    EXPECT_EQ(r.run.err, "");
}
