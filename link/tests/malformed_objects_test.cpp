// Object files kavlink refuses: a fatal message naming the file and line, status 3, and no image
// left behind, not even one an earlier link wrote. A sound object is linked for contrast.
#include "link_run.h"

#include <gtest/gtest.h>

using namespace link_test;

namespace {

// G mode 0 as the identity: the entry for value bit n is 0x80 + n, so bit 0 goes to bit 0 (80) and
// bit 15 to bit 15 (8F). The case below that ends in 90 instead of 8F is refused for sending bit
// 15 to bit 16.
const std::string IDENTITY = "G 00 00 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F\n";

// Lines 1-6; records from line 7 on.
std::string head(const std::string &h_line = "H 1 areas 1 global symbols 1 banks 1 modes\n",
                 const std::string &area_line = "A _CODE size 3 flags CC00\n") {
    // Both arguments must be exactly one line with its newline, or the line numbers expected in
    // the messages shift. The default H line matches what follows it: one A, one S, one B and one
    // G line.
    return "XH2\n" + h_line + IDENTITY +
           "B _CSEG base 0 size 0 map 0 flags 0\nS .__.ABS. Def0000\n" + area_line;
}

const std::string SOUND = head() + "T 00 00 86 00 10\nR 00 00 00 00 00 03 00 00\n";

struct Case {
    const char *what;
    // The complete text of a.rel, not just the spoilt line.
    std::string object;
    std::string message; // after "kavlink: error: "
};

} // namespace

// Shows that the header and records the refused objects are built from are accepted, so that a
// refusal below comes from the change a case makes and not from the common part.
TEST(MalformedObjects, SoundObjectLinks) {
    Workspace w;
    w.write("a.rel", SOUND);
    const auto r = w.link({"-r", "-b", "_CODE=0xC000", "a"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Three data bytes give two: the word 0010 plus the base C000 is C010, and this mode keeps
    // only its low byte, 10.
    EXPECT_EQ(hex_of(w.read("a.bin")), "86 10");
}

// Each case is linked in a workspace of its own, so neither files nor messages carry over from one
// to the next. The complete error output is compared, which fixes the wording, the line number and
// the fact that only one message appears.
TEST(MalformedObjects, RefusedWithFileAndLine) {
    const Case cases[] = {
        {"empty file", "",
         "a.rel: malformed object: no format line (XH2, QH2 or DH2) before the first record"},
        {"no format line", "H 0 areas 0 global symbols 0 banks 0 modes\n",
         "a.rel:1: malformed object: no format line (XH2, QH2 or DH2) before the first record"},
        {"least significant byte first", "; copied line\nXL2\n",
         "a.rel:2: malformed object: byte order 'L' is not supported (only H, most significant first)"},
        {"4-byte values", "XH4\n",
         "a.rel:1: malformed object: values of 4 bytes are not supported (only 2)"},
        {"no H line", "XH2\n", "a.rel: malformed object: no H line"},
        {"H line misspelt", "XH2\nH 1 area 1 global symbols 1 banks 1 modes\n",
         "a.rel:2: malformed object: H line is not 'H n areas n global symbols n banks n modes'"},
        {"a record before the H line", "XH2\nA _CODE size 0 flags CC00\n",
         "a.rel:2: malformed object: A line before the H line"},
        {"unknown line", head() + "Z 00\n", "a.rel:7: malformed object: unknown line 'Z 00'"},
        {"line starting with a NUL byte", head() + std::string("\0 00\n", 5),
         "a.rel:7: malformed object: unknown line '? 00'"},
        {"an area given twice, in another letter case",
         head("H 2 areas 1 global symbols 1 banks 1 modes\n") + "A _code size 0 flags CC00\n",
         "a.rel:7: malformed object: area '_code' is given twice"},
        {"a G mode given twice", head() + IDENTITY,
         "a.rel:7: malformed object: G mode '0' is given twice"},
        {"H line counts more areas than follow",
         head("H 2 areas 1 global symbols 1 banks 1 modes\n") + "T 00 00 12\nR 00 00 00 00\n",
         "a.rel:7: malformed object: the H line gives 2 areas, the file has 1"},
        {"H line counts fewer symbols", head("H 1 areas 0 global symbols 1 banks 1 modes\n"),
         "a.rel:6: malformed object: the H line gives 0 global symbols, the file has 1"},
        {"header line after the first T line", SOUND + "S late Def0000\n",
         "a.rel:9: malformed object: S line after the first T line"},
        {"area naming a bank the module lacks",
         head("H 1 areas 1 global symbols 1 banks 1 modes\n", "A _CODE size 3 flags CC80 bank 1\n"),
         "a.rel:6: malformed object: area '_CODE' names bank 1, the module has 1 banks"},
        {"area size beyond 16 bits",
         head("H 1 areas 1 global symbols 1 banks 1 modes\n", "A _CODE size 10000 flags CC00\n"),
         "a.rel:6: malformed object: value 10000 does not fit in 16 bits"},
        {"B line without its keywords",
         "XH2\nH 0 areas 0 global symbols 1 banks 0 modes\nB _CSEG 0 0 0 0\n",
         "a.rel:3: malformed object: B line is not 'B name base n size n map n flags n [fsfx suffix]'"},
        {"G line sending a bit beyond 16",
         "XH2\nH 0 areas 0 global symbols 0 banks 1 modes\nG 00 00 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 90\n",
         "a.rel:3: malformed object: G mode 0 sends value bit 15 to bit 16 (a value has 16 bits)"},
        {"T line without its R line", head() + "T 00 00 12\nT 00 01 12\nR 00 00 00 00\n",
         "a.rel:7: malformed object: T line not followed by its R or P line"},
        {"T line at the end", head() + "T 00 00 12\n",
         "a.rel:7: malformed object: T line not followed by its R or P line"},
        {"R line without a T line", head() + "R 00 00 00 00\n",
         "a.rel:7: malformed object: R line without a T line before it"},
        {"T line with one location byte", head() + "T 00\nR 00 00 00 00\n",
         "a.rel:8: malformed object: T line with 1 bytes: the location takes 2"},
        {"R header not 00 00", head() + "T 00 00 12\nR 01 00 00 00\n",
         "a.rel:8: malformed object: R line does not start with 00 00 and an area number"},
        {"odd R line length", head() + "T 00 00 86 00 10\nR 00 00 00 00 00 03\n",
         "a.rel:8: malformed object: R line has 2 bytes after its header: entries take 4 each"},
        {"R line naming an area the module lacks", head() + "T 00 00 12\nR 00 00 00 01\n",
         "a.rel:8: malformed object: area 1, the module has 1 areas"},
        {"relocation beyond the T line", head() + "T 00 00 86 00 10\nR 00 00 00 00 00 04 00 00\n",
         "a.rel:8: malformed object: relocation at position 4: the T line's data holds positions 2 to 3"},
        {"relocation on a location byte", head() + "T 00 00 86 00 10\nR 00 00 00 00 00 01 00 00\n",
         "a.rel:8: malformed object: relocation at position 1: the T line's data holds positions 2 to 3"},
        {"relocations that overlap",
         head() + "T 00 00 00 10 20\nR 00 00 00 00 00 02 00 00 00 03 00 00\n",
         "a.rel:8: malformed object: relocation at position 3 overlaps the one before it"},
        {"relocation naming a symbol the module lacks",
         head() + "T 00 00 86 00 10\nR 00 00 00 00 80 03 00 01\n",
         "a.rel:8: malformed object: relocation names symbol 1, the module has 1 symbols"},
        {"relocation naming an area the module lacks",
         head() + "T 00 00 86 00 10\nR 00 00 00 00 00 03 00 07\n",
         "a.rel:8: malformed object: relocation names area 7, the module has 1 areas"},
        {"relocation naming a G mode the file lacks",
         head() + "T 00 00 86 00 10\nR 00 00 00 00 00 13 00 00\n",
         "a.rel:8: malformed object: relocation names G mode 1, which the file does not give"},
        {"mode bit 0x10", head() + "T 00 00 86 00 10\nR 00 00 00 00 10 03 00 00\n",
         "a.rel:8: malformed object: relocation mode 0x10 is not one kavasm writes"},
        {"direct page and pc-relative at once",
         head() + "T 00 00 86 00 10\nR 00 00 00 00 60 03 00 00\n",
         "a.rel:8: malformed object: relocation mode 0x60 is not one kavasm writes"},
        {"half a byte selection", head() + "T 00 00 86 00 10\nR 00 00 00 00 04 03 00 00\n",
         "a.rel:8: malformed object: relocation mode 0x04 is not one kavasm writes"},
        {"three kept bytes", head() + "T 00 00 86 00 10\nR 00 00 00 00 02 03 00 00\n",
         "a.rel:8: malformed object: relocation mode 0x02 is not one kavasm writes"},
        {"page record entry off position 4",
         head() + "T 00 00 00 00 02 00\nP 00 00 00 00 00 03 00 00\n",
         "a.rel:8: malformed object: page record is not T location, area, page and P 00 00, area [, one entry at 4]"},
        {"page record naming an area the module lacks",
         head() + "T 00 00 00 04 02 00\nP 00 00 00 00\n",
         "a.rel:8: malformed object: page record names area 4, the module has 1 areas"},
        {"byte above 0xFF", head() + "T 00 00 100\nR 00 00 00 00\n",
         "a.rel:7: malformed object: '100' is not a byte in this file's radix"},
        {"digit outside the radix",
         "QH2\nH 0 areas 0 global symbols 0 banks 0 modes\nT 000 008\nR\n",
         "a.rel:3: malformed object: '008' is not a number in this file's radix"},
        {"a number too long for 32 bits",
         "DH2\nH 99999999999 areas 0 global symbols 0 banks 0 modes\n",
         "a.rel:2: malformed object: '99999999999' is not a number in this file's radix"},
        {"unprintable bytes in a token", head() + std::string("T 00 \x01\x02\n"),
         "a.rel:7: malformed object: '?\?' is not a number in this file's radix"},
    };
    for (const Case &c : cases) {
        // Names the case in a failure, since the assertions are the same for the whole table.
        SCOPED_TRACE(c.what);
        Workspace w;
        w.write("a.rel", c.object);
        // Images under the names this link would write, standing for an earlier successful run;
        // they must be gone afterwards, not merely left unchanged.
        w.write("a.s19", "stale");
        w.write("a.bin", "stale");
        // Asks for both image kinds and a map, so that their absence below is due to the refusal
        // and not to a missing option.
        const auto r = w.link({"-s", "-r", "-m", "a"});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.err, "kavlink: error: " + c.message + "\n");
        // The list also takes in names containing kavlink-tmp, so a temporary file left behind
        // fails here as well.
        EXPECT_EQ(w.images(), std::vector<std::string>{});
        // Checked separately because images() does not look for .map files.
        EXPECT_FALSE(w.exists("a.map"));
    }
}

// The file that is wrong is named, wherever it stands on the command line; one that cannot be
// opened too.
TEST(MalformedObjects, TheFaultyFileIsNamed) {
    Workspace w;
    w.write("a.rel", SOUND);
    w.write("b.rel", head() + "T 00 00 12\n");
    w.write("a.s19", "stale");
    // The sound file comes first, so the message has to name the second one. No output option is
    // given, yet the old a.s19 must still disappear.
    auto r = w.link({"a", "b"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(
        r.err,
        "kavlink: error: b.rel:7: malformed object: T line not followed by its R or P line\n");
    EXPECT_FALSE(w.exists("a.s19"));

    // The name is given without an extension and the message shows it with .rel added. There is no
    // line number, as no line could be read.
    r = w.link({"a", "nosuch"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "kavlink: error: cannot open nosuch.rel: No such file or directory\n");
    // The first link already removed the stale a.s19, so this shows that the second one created no
    // image.
    EXPECT_EQ(w.images(), std::vector<std::string>{});
}
