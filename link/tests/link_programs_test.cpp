// Whole programs through kavasm and kavlink: the bytes a linked multi-module program loads are
// the bytes the same program gives assembled as one absolute program, in every object radix;
// the demo cartridge goes all the way to a checked CART.ZMK; kavos9 takes a linked module.
#include "link_run.h"
#include "os9_crc.h"

#include <gtest/gtest.h>

using namespace link_test;

namespace {

const std::string MODULE_A = R"(        .module a
        .globl  twice, tail, buffer
        .area   _CODE
start:: ldx     #table          ; own area
        lbsr    twice           ; long branch into b
        bsr     twice           ; short branch into b
        ldd     buffer          ; b's data
        lda     #>table
        ldb     #<tail
        lda     0x1000,pcr      ; absolute target
        jsr     [vector]
        bra     start
table:  .byte   1, 2, 3
vector: .word   twice           ; b's code, from a's data
)";

const std::string MODULE_B = R"(        .module b
        .globl  start
        .area   _CODE
twice:: aslb
        rts
tail::  lbsr    start           ; back into a
        .word   start, twice
        .area   _DATA
buffer:: .blkw  1
)";

// The same program as one absolute program at 0xC000, with buffer at 0x0200.
const std::string ABSOLUTE = R"(buffer  =       0x0200
        .area   prog (ABS)
        .org    0xC000
start:  ldx     #table
        lbsr    twice
        bsr     twice
        ldd     buffer
        lda     #>table
        ldb     #<tail
        lda     0x1000,pcr
        jsr     [vector]
        bra     start
table:  .byte   1, 2, 3
vector: .word   twice
twice:  aslb
        rts
tail:   lbsr    start
        .word   start, twice
)";

// What kavasm lists for ABSOLUTE, address 0xC000 on.
const std::string ABSOLUTE_BYTES =
    "8E C0 19  17 00 18  8D 16  FC 02 00  86 C0  C6 20  A6 8D 4F ED  AD 9F C0 1C  20 E7  "
    "01 02 03  C0 1E  58  39  17 FF DD  C0 00 C0 1E";

} // namespace

TEST(LinkPrograms, TwoModulesLoadWhatTheAbsoluteProgramGives) {
    struct Case {
        const char *what;
        const char *radix_option;
    };
    const Case cases[] = {
        {"hexadecimal objects", "-o"}, {"octal objects", "-oq"}, {"decimal objects", "-od"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Workspace w;
        w.assemble("a", MODULE_A, c.radix_option);
        w.assemble("b", MODULE_B, c.radix_option);
        auto r = w.link(
            {"-r", "-s", "-b", "_CODE=0xC000", "-b", "_DATA=0x0200", "-e", "start", "a", "b"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(hex_of(w.read("a.bin")), hex_of(bytes_of(ABSOLUTE_BYTES)));
        const auto loaded = s19_bytes(w.read("a.s19"));
        std::string from_s19;
        unsigned expected_address = 0xC000;
        for (const auto &[address, byte] : loaded) {
            EXPECT_EQ(address, expected_address++);
            from_s19 += static_cast<char>(byte);
        }
        EXPECT_EQ(hex_of(from_s19), hex_of(bytes_of(ABSOLUTE_BYTES)));
        EXPECT_NE(w.read("a.s19").find("\nS903C0003C\n"), std::string::npos); // start address
        EXPECT_FALSE(w.exists("a_DS.s19"));                                   // _DATA holds no byte
    }
}

TEST(LinkPrograms, TheAbsoluteProgramLinksToItsOwnBytes) {
    Workspace w;
    w.assemble("prog", ABSOLUTE);
    auto r = w.link({"-r", "prog"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hex_of(w.read("prog.bin")), hex_of(bytes_of(ABSOLUTE_BYTES)));
}

// Modules in another order: each part follows the one before it, and every reference follows.
TEST(LinkPrograms, PartsFollowTheCommandLineOrder) {
    Workspace w;
    w.assemble("a", MODULE_A);
    w.assemble("b", MODULE_B);
    auto r = w.link({"-r", "-o", "ba", "-b", "_CODE=0xC000", "-b", "_DATA=0x0200", "b", "a"});
    ASSERT_EQ(r.status, 0) << r.err;
    // b at C000 (twice C000, tail C002), a at C009 (start C009, table C022, vector C025).
    EXPECT_EQ(
        hex_of(w.read("ba.bin")),
        "58 39 17 00 04 C0 09 C0 00 "
        "8E C0 22 17 FF F1 8D EF FC 02 00 86 C0 C6 02 A6 8D 4F E4 AD 9F C0 25 20 E7 01 02 03 C0 00");
}

// Direct-page operands keep their low byte once the linker has checked them against the page that
// .setdp gave: a page relocated by its area, or by a symbol of another module.
TEST(LinkPrograms, DirectPageReferences) {
    Workspace w;
    w.assemble("a", R"(        .globl  dpage, dvar
        .setdp  base            ; a relocatable page: the start of _DATA
        lda     *var
        lda     *0x10           ; absolute, relocated by _DATA's start like the rest
        .setdp  dpage           ; the page of b's data
        lda     *dvar
        .area   _DATA
base:   .blkb   5
var:    .blkb   1
        .blkb   0xFA            ; b's part starts on the next page
)");
    w.assemble("b", R"(        .area   _DATA
dpage:: .blkb   3
dvar::  .blkb   1
)");
    const auto r = w.link({"-r", "-b", "_DATA=0x0200", "-b", "_CODE=0xE000", "a", "b"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(hex_of(w.read("a.bin")), "96 05 96 10 96 03"); // dvar: 0x0300 + 3
}

// The bundled example, as the README's Quick start builds it.
TEST(LinkPrograms, TheDemoCartridgeGoesAllTheWay) {
    Workspace w;
    w.write("demo.asm", kav_test::read_file(kav_test::source_path("examples/demo.asm")));
    w.write("screen.asm", kav_test::read_file(kav_test::source_path("examples/screen.asm")));
    ASSERT_EQ(w.run(KAV_PROG_KAVASM, {"-los", "demo"}).status, 0);
    ASSERT_EQ(w.run(KAV_PROG_KAVASM, {"-los", "screen"}).status, 0);
    auto r = w.link({"-m", "-s", "-r", "-e", "start", "demo", "screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string rom = w.read("demo.bin");
    ASSERT_EQ(rom.size(), 0x8000u); // the cartridge bank's SIZE
    // lds #stack_top, ldu #user_top (in _DATA at 0), then lbsr clear_screen into screen.asm.
    EXPECT_EQ(hex_of(rom.substr(0, 7)), "10 CE 00 C3 CE 00 43");
    const std::string map = w.read("demo.map");
    const auto symbol_value = [&](const std::string &name) {
        const std::size_t at = map.find("\n  " + name + " ");
        return at == std::string::npos ? 0u
                                       : static_cast<unsigned>(std::stoul(
                                             map.substr(map.find("0x", at) + 2, 4), nullptr, 16));
    };
    const unsigned clear_screen = symbol_value("clear_screen");
    const unsigned show_odd = symbol_value("show_odd");
    ASSERT_GT(clear_screen, 0x8000u);
    EXPECT_EQ(static_cast<unsigned char>(rom[7]), 0x17);
    EXPECT_EQ((static_cast<unsigned char>(rom[8]) << 8 | static_cast<unsigned char>(rom[9])),
              clear_screen - 0x800A);
    // screen.asm starts with clear_screen's ldx #SCREEN; the handler table holds show_odd.
    EXPECT_EQ(hex_of(rom.substr(clear_screen - 0x8000, 3)), "8E 04 00");
    EXPECT_NE(
        rom.find(std::string{static_cast<char>(show_odd >> 8), static_cast<char>(show_odd & 0xFF)}),
        std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(rom.back()), 0xFF); // the gap fill

    r = w.run(KAV_PROG_CARTPACK, {"0", "demo.bin"});
    ASSERT_EQ(r.status, 0) << r.out;
    r = w.run(KAV_PROG_CARTCHECK, {"CART.ZMK", "back.bin"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(w.read("back.bin"), rom);
}

// An OS-9 module of two modules linked at 0: kavos9 reads the S-records, fills in the header
// parity and the CRC, and keeps every other byte.
TEST(LinkPrograms, Kavos9TakesALinkedModule) {
    Workspace w;
    w.assemble("head", R"(        .module head
        .globl  modend, helper
        .area   _CODE
mod:    .byte   0x87, 0xCD
        .word   modend          ; the module size: the end is in the other module
        .word   name-mod
        .byte   0x11, 0x81
        .byte   0xFF            ; header parity, filled in by kavos9
        .word   entry-mod
        .word   0x0100
name:   .byte   'H, 'I, 0x80+'!
entry:  lbsr    helper
        rts
)");
    w.assemble("tail", R"(        .module tail
        .area   _CODE
helper:: clra
        rts
        .byte   0x80, 0x0F, 0xE3 ; module CRC, filled in by kavos9
modend::
)");
    auto r = w.link({"-s", "-r", "-o", "mod", "head", "tail"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string image = w.read("mod.bin");
    EXPECT_EQ(hex_of(image),
              "87 CD 00 19 00 0D 11 81 FF 00 10 01 00 48 49 A1 17 00 01 39 4F 39 80 0F E3");

    r = w.run(KAV_PROG_KAVOS9, {"mod.s19", "-o", "mod.os9"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string module = w.read("mod.os9");
    ASSERT_EQ(module.size(), image.size());
    unsigned parity = 0;
    for (int i = 0; i < 8; ++i)
        parity ^= static_cast<unsigned char>(module[static_cast<std::size_t>(i)]);
    EXPECT_EQ(static_cast<unsigned char>(module[8]), (~parity) & 0xFF);
    EXPECT_EQ(
        os9_crc24(std::span(reinterpret_cast<const std::uint8_t *>(module.data()), module.size())),
        0x800FE3u);
    EXPECT_EQ(module.substr(0, 8), image.substr(0, 8));
    EXPECT_EQ(module.substr(9, module.size() - 12), image.substr(9, image.size() - 12));
}
