// Link errors: every one is listed with the module, area, symbol and address concerned, the
// status is 2, no image is left (not even one an earlier link wrote) and the map is still
// written. Warnings leave the link's status at 0.
#include "link_run.h"

#include <gtest/gtest.h>

using namespace link_test;

namespace {

struct Source {
    std::string name; // NAME.asm is assembled; NAME.rel is written as it stands
    std::string text;
};

// The sources are linked in the order listed, which settles the module named first in a message.
// err is the whole of standard error, compared exactly, so a case also fails on an extra message
// or a changed order.
struct ErrorCase {
    const char *what;
    std::vector<Source> sources;
    std::vector<std::string> args; // besides -s -i -r -m and the object files
    std::string err;
    std::vector<std::string> more_stale{}; // images of bank file suffixes the case gives
};

// The lines a hand-written object starts with: one bank and the absolute symbol. A case appends
// its own A, T and R lines, which lets it state an area size that its bytes do not keep to.
const std::string OBJECT_HEAD = "XH2\nH 1 areas 1 global symbols 1 banks 1 modes\n"
                                "G 00 00 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F\n"
                                "B _CSEG base 0 size 0 map 0 flags 0\nS .__.ABS. Def0000\n";

// Links one case in a workspace of its own and checks the status, both output streams, the images
// and the map. The first source must be named a or a.rel, since the stale images and the map are
// looked for under the base name a.
void run_error_case(const ErrorCase &c) {
    SCOPED_TRACE(c.what);
    Workspace w;
    // All three image formats are asked for, so that each has a stale file to remove and a reason
    // to be written.
    std::vector<std::string> args{"-s", "-i", "-r", "-m"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    for (const Source &s : c.sources) {
        if (s.name.ends_with(".rel"))
            w.write(s.name, s.text);
        else
            w.assemble(s.name, s.text);
        // Assembled sources are passed without an extension, so the linker has to add .rel itself.
        args.push_back(s.name);
    }
    // Images an earlier link left: make must not take them for this link's output.
    std::vector<std::string> stale{"a.s19", "a.hex", "a.bin"};
    if (!c.sources.front().name.ends_with(".rel"))
        stale.push_back("a_DS.s19"); // kavasm always gives the bank _DSEG with the suffix _DS
    stale.insert(stale.end(), c.more_stale.begin(), c.more_stale.end());
    for (const std::string &name : stale)
        w.write(name, "stale");
    const auto r = w.link(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    // Empty only if the stale files are gone as well as no new ones written.
    EXPECT_EQ(w.images(), std::vector<std::string>{});
    EXPECT_NE(w.read("a.map").find("kavlink map of a\n"), std::string::npos);
}

} // namespace

// Area and bank names match without regard to case, and the messages use the first spelling met: x
// is reported as X. An attribute that a module leaves out is no disagreement: module third gives
// bank B no BASE, so only its SIZE is reported. The suffix _x comes from module b alone, yet it
// names the bank's files, hence the extra stale images.
TEST(LinkErrors, LayoutErrors) {
    // The numbers follow from the sizes. Area _CODE reserves 0x10 bytes at 0xFFF0, so the first
    // character of its text falls on 0x10000. X has 18 bytes from 0x8000, 2 more than its bank
    // holds; Y has 3 bytes from 0x7FFD, all below the bank. P runs from 0x80F0 to 0x80F0 + 18 - 1
    // = 0x8101. In the concatenated case module a declares size 1 but loads 3 bytes, so module b
    // is placed at 0x0001, on top of the second.
    const ErrorCase cases[] = {
        {"area attributes that disagree",
         {{"a", " .area X (REL,CON)\n nop\n"}, {"b", " .area x (REL,OVR)\n nop\n"}},
         {},
         "kavlink: error: area X is CON in module a but OVR in module b\n"},
        {"an area in two banks",
         {{"a", " .bank B1\n .area X (BANK=B1)\n nop\n"},
          {"b", " .bank B2\n .area X (BANK=B2)\n nop\n"}},
         {},
         "kavlink: error: area X is in bank B1 in module a but in bank B2 in module b\n"},
        {"bank attributes that disagree",
         {{"a", " .bank B (BASE=0x8000,SIZE=0x100)\n .area X (BANK=B)\n nop\n"},
          {"b", " .bank b (BASE=0x9000,SIZE=0x100,FSFX=_x)\n .area X (BANK=b)\n nop\n"},
          {"c", " .module third\n .bank B (SIZE=0x200)\n .area X (BANK=B)\n nop\n"}},
         {},
         "kavlink: error: bank B has BASE 0x8000 in module a but 0x9000 in module b\n"
         "kavlink: error: bank B has SIZE 0x0100 in module a but 0x0200 in module third\n",
         {"a_x.bin", "a_x.s19"}},
        {"-b naming an absolute area, and one naming no area",
         {{"a", " .area F (ABS)\n .org 0x100\n nop\n"}},
         {"-b", "f=0x200", "-b", "nosuch=1"},
         "kavlink: error: -b f: area F is absolute, its addresses are fixed by the source\n"
         "kavlink: warning: -b nosuch: no module has an area of that name\n"},
        {"an area past 0xFFFF",
         {{"a", " .blkb 0x10\n .ascii \"0123456789ABCDEF\"\n"}},
         {"-b", "_CODE=0xFFF0"},
         "kavlink: error: area _CODE (bank _CSEG) at 0xFFF0 with size 0x0020 runs past address 0xFFFF\n"
         "kavlink: error: module a, area _CODE: a byte would load at 0x10000, past address 0xFFFF\n"},
        {"areas outside their bank: a relocatable one above, an absolute one below",
         {{"a",
           " .bank B (BASE=0x8000,SIZE=0x10)\n .area X (BANK=B)\n .ascii \"0123456789ABCDEF!!\"\n"
           " .area Y (ABS,BANK=B)\n .org 0x7FFD\n .byte 1,2,3\n"}},
         {},
         "kavlink: error: area X overflows bank B (0x8000..0x800F) by 2 bytes\n"
         "kavlink: error: area Y overflows bank B (0x8000..0x800F) by 3 bytes\n"},
        {"a paged area across a page boundary",
         {{"a", " .area P (PAG)\n .ascii \"0123456789ABCDEF!!\"\n"}},
         {"-b", "P=0x80F0"},
         "kavlink: error: paged area P (0x80F0..0x8101) does not fit in one 256-byte page\n"},
        {"two areas load the same address",
         {{"a", " .area A1 (ABS)\n .org 0xC000\n .byte 1,2\n"}, {"b", " nop\n nop\n"}},
         {"-b", "_CODE=0xC001"},
         "kavlink: error: bank _CSEG, address 0xC001: area A1 of module a and area _CODE of module b both load it\n"},
        {"two parts of a concatenated area load the same address (a's part is longer than its A line)",
         {{"a.rel", OBJECT_HEAD + "A _CODE size 1 flags CC00\nT 00 00 01 02 03\nR 00 00 00 00\n"},
          {"b.rel", OBJECT_HEAD + "M b\nA _CODE size 1 flags CC00\nT 00 00 04\nR 00 00 00 00\n"}},
         {},
         "kavlink: error: bank _CSEG, address 0x0001: area _CODE of module a and area _CODE of module b both load it\n"},
        {"an absolute byte past 0xFFFF",
         {{"a", " .area F (ABS)\n .org 0xFFFF\n .word 0x1234\n"}},
         {},
         "kavlink: error: module a, area F: a byte would load at 0x10000, past address 0xFFFF\n"},
        {"one S-record file, two banks at the same address",
         {{"a",
           " .bank B1\n .area X (BANK=B1)\n .byte 1\n .bank B2\n .area Y (BANK=B2)\n .byte 2\n"}},
         {},
         "kavlink: error: a.s19 would hold banks B1 and B2, which both load address 0x0000: give one of "
         "them a file suffix (FSFX) or write a raw image (-r)\n"},
    };
    for (const ErrorCase &c : cases)
        run_error_case(c);
}

TEST(LinkErrors, SymbolErrors) {
    // x is referred to by both modules but gives one message listing both, and y follows because
    // it was met later. The start symbol is reported after these. For bar the module's definition
    // comes first and -g is the second.
    const ErrorCase cases[] = {
        {"names defined twice, undefined names, an undefined start symbol",
         {{"a", " .globl x\nfoo:: nop\nbar:: nop\n ldx #x\n"},
          {"b", " .globl x, y\nfoo:: nop\n ldx #x\n ldx #y\n"}},
         {"-g", "bar=5", "-e", "nostart"},
         "kavlink: error: symbol foo is defined by module a and by module b\n"
         "kavlink: error: symbol bar is defined by module a and by -g\n"
         "kavlink: error: undefined symbol x, referred to by module a, module b\n"
         "kavlink: error: undefined symbol y, referred to by module b\n"
         "kavlink: error: -e nostart: no module or -g defines this symbol\n"},
    };
    for (const ErrorCase &c : cases)
        run_error_case(c);
}

TEST(LinkErrors, RelocationErrors) {
    // Offsets count from the byte after the operand, while the address reported is the operand's
    // own. Module a is 3 bytes long, so far is at 3 + 200 = 0x00CB, and 0x00CB - 0x0002 = 201. The
    // bra operand is at 0x00CD, so near gives 0x0002 - 0x00CE = -204. In the wrapping case 0x1000
    // - 0xC002 is -45058, which modulo 65536 is 20478. The second lda *data draws no error,
    // because 0x020B lies in page 0x0200, which .setdp has put in effect by then.
    const ErrorCase cases[] = {
        {"a short branch out of reach, in either direction",
         {{"a", " .globl far\n bsr far\nnear:: nop\n"},
          {"b", " .globl near\n .blkb 200\nfar:: nop\n bra near\n"}},
         {},
         "kavlink: error: module a, area _CODE, address 0x0001: pc-relative offset 201 to far (0x00CB) is "
         "outside -128..127\n"
         "kavlink: error: module b, area _CODE, address 0x00CD: pc-relative offset -204 to near (0x0002) is "
         "outside -128..127\n"},
        {"a short branch to an absolute target out of reach (offsets wrap at 64 KB)",
         {{"a", " bra 0x1000\n"}},
         {"-b", "_CODE=0xC000"},
         "kavlink: error: module a, area _CODE, address 0xC001: pc-relative offset 20478 to 0x1000 is "
         "outside -128..127\n"},
        {"direct-page values outside the page in effect, and a page off a boundary",
         {{"a", " lda *data\n .setdp 0x200\n lda *data\n lda *0x100\n .setdp dp\n"
                " .area _DATA\n nop\ndp: .blkb 10\ndata: .blkb 1\n"}},
         {"-b", "_DATA=0x0200"},
         "kavlink: error: module a, area _CODE, address 0x0001: direct-page value 0x020B is not in page 0x0000\n"
         "kavlink: error: module a, area _CODE, address 0x0005: direct-page value 0x0300 is not in page 0x0200\n"
         "kavlink: error: module a, area _CODE, address 0x0006: page 0x0201 does not start on a 256-byte "
         "boundary\n"},
    };
    for (const ErrorCase &c : cases)
        run_error_case(c);
}

// Warnings name what happened and leave the link's status and outputs alone.
TEST(LinkErrors, WarningsDoNotStopTheLink) {
    // The three parts overlay each other from address 0. There each module loads the same 1, so no
    // warning is due. At address 1 the byte goes from 2 to 9 to 8, and each warning names the
    // module whose byte was there last, so c replaces b's and not a's. Address 2 is loaded by
    // module a alone and keeps its 3.
    Workspace w;
    w.assemble("a", " .area OV (REL,OVR)\n .byte 1,2,3\n");
    w.assemble("b", " .area ov (REL,OVR)\n .byte 1,9\n");
    w.assemble("c", " .area OV (REL,OVR)\n .byte 1,8\n");
    const auto r = w.link({"-r", "-b", "nosuch=0x100", "a", "b", "c"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.err,
        "kavlink: warning: -b nosuch: no module has an area of that name\n"
        "kavlink: warning: bank _CSEG, address 0x0001: module b replaces a different byte of module a in "
        "area OV\n"
        "kavlink: warning: bank _CSEG, address 0x0001: module c replaces a different byte of module b in "
        "area OV\n");
    EXPECT_EQ(hex_of(w.read("a.bin")), "01 08 03"); // the later module's byte stands
}
