// What kavlink writes: S-records, Intel HEX and raw images byte for byte, files of their own for
// banks with a suffix, banked raw images, the map, and the command line's texts and statuses.
#include "link_run.h"

#include <gtest/gtest.h>

using namespace link_test;

namespace {

// Bytes at C00E..C011 (across a 16-byte boundary) and at C020.
const std::string GAPPED =
    " .area fixed (ABS)\n .org 0xC00E\nentry:: .byte 1, 2, 3, 4\n .org 0xC020\n .byte 0xAA\n";

} // namespace

TEST(LinkOutputs, RecordsAndRawImage) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::string contents;
    };
    const std::string fill_ff(14, '\xFF');
    const Case cases[] = {
        {{"-e", "entry"},
         "p.s19",
         "S0040000708B\nS105C00E010229\nS105C010030423\nS104C020AA71\nS903C00E2E\n"},
        {{"-s", "-e", "0xC00E"},
         "p.s19",
         "S0040000708B\nS105C00E010229\nS105C010030423\nS104C020AA71\nS903C00E2E\n"},
        {{}, "p.s19", "S0040000708B\nS105C00E010229\nS105C010030423\nS104C020AA71\nS9030000FC\n"},
        {{"-i", "-e", "$C00E"},
         "p.hex",
         ":02C00E0001022D\n:02C01000030427\n:01C02000AA75\n:00C00E0131\n"},
        {{"-r"}, "p.bin", std::string("\x01\x02\x03\x04") + fill_ff + "\xAA"},
        {{"-r", "-F", "0"},
         "p.bin",
         std::string("\x01\x02\x03\x04", 4) + std::string(14, '\0') + "\xAA"},
        {{"-rF0x55"}, "p.bin", std::string("\x01\x02\x03\x04") + std::string(14, '\x55') + "\xAA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file + " " + (c.args.empty() ? "" : c.args.front()));
        Workspace w;
        w.assemble("p", GAPPED);
        std::vector<std::string> args = c.args;
        args.push_back("p");
        const auto r = w.link(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(w.read(c.file), c.contents);
        EXPECT_EQ(w.images(), std::vector<std::string>{c.file});
    }
}

// A bank with a file suffix goes to NAME<suffix>.<ext>; -o may name another directory.
TEST(LinkOutputs, BanksWithASuffixHaveFilesOfTheirOwn) {
    Workspace w;
    w.assemble("p", " .bank hi (BASE=0x8000,FSFX=_hi)\n .area HI (BANK=hi)\n .byte 0x11\n"
                    " .area _CODE\n .byte 0x22\n .area _DATA\n .blkb 4\n");
    std::filesystem::create_directory(w.dir / "out");
    const auto r = w.link({"-s", "-r", "-o", "out/rom", "p"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(w.read("out/rom.s19"), "S0060000726F6DAB\nS104000022D9\nS9030000FC\n");
    EXPECT_EQ(w.read("out/rom_hi.s19"), "S0090000726F6D5F686978\nS1048000116A\nS9030000FC\n");
    EXPECT_EQ(w.read("out/rom.bin"), "\x22");
    EXPECT_EQ(w.read("out/rom_hi.bin"), "\x11");
    EXPECT_FALSE(w.exists("out/rom_DS.s19")); // _DATA reserves bytes but loads none
}

// Eight banks of 32 KB at the same BASE: one 256 KB raw image, bank after bank, which cartpack
// takes as a cartridge of eight banks.
TEST(LinkOutputs, BankedCartridgeImage) {
    Workspace w;
    std::string source;
    for (int bank = 0; bank < 8; ++bank) {
        const std::string n = std::to_string(bank);
        source += " .bank rom" + n + " (BASE=0x8000,SIZE=0x8000)\n .area code" + n + " (BANK=rom" +
                  n + ")\n";
        source += "entry" + n + ":: .byte " + n + "\n jmp entry" + n + "\n";
    }
    source += " .area top (ABS,BANK=rom7)\n .org 0xFFFE\n .word entry7\n";
    w.assemble("cart", source);
    auto r = w.link({"-r", "cart"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string image = w.read("cart.bin");
    ASSERT_EQ(image.size(), 0x40000u);
    for (std::size_t bank = 0; bank < 8; ++bank) {
        SCOPED_TRACE(bank);
        EXPECT_EQ(hex_of(image.substr(bank * 0x8000, 5)),
                  hex_of(std::string{static_cast<char>(bank), '\x7E', '\x80', '\x00', '\xFF'}));
    }
    EXPECT_EQ(hex_of(image.substr(0x3FFFE)), "80 00");

    r = w.run(KAV_PROG_CARTPACK, {"0", "cart.bin"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("// romsize: 262144, banks 8,"), std::string::npos) << r.out;
    r = w.run(KAV_PROG_CARTCHECK, {"CART.ZMK", "back.bin"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(w.read("back.bin"), image);
}

// A file that would receive no byte is not written, and one an earlier link left is removed.
TEST(LinkOutputs, NoFileWithoutBytes) {
    Workspace w;
    w.assemble("p", " .area _DATA\n .blkb 4\n");
    w.write("p.s19", "stale");
    w.write("p_DS.s19", "stale");
    const auto r = w.link({"-m", "p"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(w.images(), std::vector<std::string>{});
    EXPECT_TRUE(w.exists("p.map"));
}

// An output that cannot be written is fatal, and the outputs already complete are taken back:
// no set of files is left that looks like a finished link.
TEST(LinkOutputs, OutputThatCannotBeWritten) {
    Workspace w;
    w.assemble("p", " nop\n");
    auto r = w.link({"-o", "nodir/p", "p"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "kavlink: error: cannot write nodir/p.s19: No such file or directory\n");

    std::filesystem::create_directory(w.dir / "p.bin"); // the raw image's name is taken
    r = w.link({"-s", "-r", "-m", "p"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "kavlink: error: cannot write p.bin: Is a directory\n");
    EXPECT_FALSE(w.exists("p.s19"));
    EXPECT_FALSE(w.exists("p.map"));
    EXPECT_EQ(w.images(), std::vector<std::string>{"p.bin"}); // the directory, untouched
}

// Names: .rel is added where a name has none, and the outputs go beside the first file.
TEST(LinkOutputs, FileNames) {
    Workspace w;
    std::filesystem::create_directory(w.dir / "src");
    w.assemble("src/p", " nop\n");
    std::filesystem::copy_file(w.dir / "src/p.rel", w.dir / "src/p.v2.obj");
    auto r = w.link({"src/p"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(w.exists("src/p.s19"));
    r = w.link({"-r", "src/p.v2.obj"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(w.read("src/p.v2.bin"), "\x12");
}

// G modes other than the identity, applied as the entry names them.
TEST(LinkOutputs, GModesMapValueBits) {
    Workspace w;
    // Mode 1 swaps the bytes of a value; mode 2 sends only the low byte, so the high byte of the
    // field stays as the T line has it.
    w.write("g.rel",
            "XH2\nH 1 areas 1 global symbols 1 banks 3 modes\n"
            "G 00 00 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F\n"
            "G 01 00 88 89 8A 8B 8C 8D 8E 8F 80 81 82 83 84 85 86 87\n"
            "G 02 00 80 81 82 83 84 85 86 87 00 00 00 00 00 00 00 00\n"
            "B _CSEG base 0 size 0 map 0 flags 0\nS .__.ABS. Def0000\nA _CODE size 6 flags CC00\n"
            "T 00 00 12 34 AB 00 12 34\nR 00 00 00 00 01 12 00 00 01 24 00 00 01 06 00 00\n");
    const auto r = w.link({"-r", "-b", "_CODE=0x0100", "g"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 0x1234 + 0x100 = 0x1334, swapped: 34 13. 0xAB00 + 0x100 = 0xAC00, of which mode 2 sends the
    // low byte 00 while the high byte stays AB as the T line has it. The identity: 13 34.
    EXPECT_EQ(hex_of(w.read("g.bin")), "34 13 AB 00 13 34");
}

TEST(LinkOutputs, MapFile) {
    Workspace w;
    w.assemble(
        "a",
        " .module first\n .globl helper\nstart:: lbsr helper\n .area _DATA\ncount:: .blkb 2\n");
    w.assemble("b",
               " .bank hi (BASE=0x8000,SIZE=0x100,FSFX=_hi)\n .area HI (BANK=hi)\nhelper:: rts\n"
               " .area _CODE\nlater:: nop\n");
    const auto r = w.link({"-m", "-g", "limit=0x40", "-b", "_CODE=0x1000", "a", "b"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(w.read("a.map"), "kavlink map of a\n"
                               "\n"
                               "Modules\n"
                               "  first   a.rel\n"
                               "  b       b.rel\n"
                               "\n"
                               "Banks\n"
                               "  Name    Base    Size    Map     File            Loaded\n"
                               "  _CSEG   0x0000  -       0x0000  a               0x1000..0x1003\n"
                               "  _DSEG   0x0000  -       0x0000  a_DS            -\n"
                               "  hi      0x8000  0x0100  0x0000  a_hi            0x8000..0x8000\n"
                               "\n"
                               "Areas\n"
                               "  Name    Bank    Start   End     Size    Attributes\n"
                               "  _CODE   _CSEG   0x1000  0x1003  0x0004  REL CON\n"
                               "    first         0x1000  0x1002  0x0003\n"
                               "    b             0x1003  0x1003  0x0001\n"
                               "  _DATA   _DSEG   0x0000  0x0001  0x0002  REL CON DSEG\n"
                               "    first         0x0000  0x0001  0x0002\n"
                               "    b             0x0002  -       0x0000\n"
                               "  HI      hi      0x8000  0x8000  0x0001  REL CON\n"
                               "    b             0x8000  0x8000  0x0001\n"
                               "\n"
                               "Symbols by name\n"
                               "  Name    Value   Area    Module\n"
                               "  count   0x0000  _DATA   first\n"
                               "  helper  0x8000  HI      b\n"
                               "  later   0x1003  _CODE   b\n"
                               "  limit   0x0040  -       -g\n"
                               "  start   0x1000  _CODE   first\n"
                               "\n"
                               "Symbols by address\n"
                               "  Name    Value   Area    Module\n"
                               "  limit   0x0040  -       -g\n"
                               "  start   0x1000  _CODE   first\n"
                               "  later   0x1003  _CODE   b\n"
                               "  count   0x0000  _DATA   first\n"
                               "  helper  0x8000  HI      b\n");
}

TEST(LinkOutputs, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string first_err_line; // "" when standard error stays empty
        bool usage_on_stdout;
    };
    const Case cases[] = {
        {{"-h"}, 0, "", true},
        {{"--help", "p"}, 0, "", true},
        {{}, 1, "kavlink: error: no object file named", false},
        {{"-x", "p"}, 1, "kavlink: error: unknown option '-x'", false},
        {{"--map", "p"}, 1, "kavlink: error: unknown option '--map'", false},
        {{"p", "-o"}, 1, "kavlink: error: option -o needs a value", false},
        {{"-b", "_CODE", "p"}, 1, "kavlink: error: option -b: '_CODE' is not NAME=VALUE", false},
        {{"-b", "_CODE=0x10000", "p"},
         1,
         "kavlink: error: option -b: '0x10000' is not a number from 0 to 0xFFFF",
         false},
        {{"-g", "x=12a", "p"},
         1,
         "kavlink: error: option -g: '12a' is not a number from 0 to 0xFFFF",
         false},
        {{"-F", "256", "p"},
         1,
         "kavlink: error: option -F: '256' is not a number from 0 to 0xFF",
         false},
        {{"-e", "9x", "p"},
         1,
         "kavlink: error: option -e: '9x' is not a number from 0 to 0xFFFF",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        Workspace w;
        w.assemble("p", " nop\n");
        const auto r = w.link(c.args);
        EXPECT_EQ(r.status, c.status);
        if (c.usage_on_stdout) {
            EXPECT_EQ(r.out.rfind("usage: kavlink [options] file[.rel] ...\n", 0), 0u) << r.out;
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first_err_line);
            EXPECT_NE(r.err.find("\nusage: kavlink [options] file[.rel] ...\n"), std::string::npos);
        }
        EXPECT_EQ(w.images(), std::vector<std::string>{});
    }
    // Options before, between and after the files; the last -o wins.
    Workspace w;
    w.assemble("a", " .globl far\n jmp far\n");
    w.assemble("b", "far:: nop\n");
    const auto r = w.link({"-o", "x", "a", "-rm", "-o", "out", "b", "-b_CODE=0x2000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hex_of(w.read("out.bin")), "7E 20 03 12");
    EXPECT_TRUE(w.exists("out.map"));
}
