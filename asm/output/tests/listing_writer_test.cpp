// kavasm's listing and symbol file, checked column by column as kavcnv and kavscn will read them.
#include "harness/kavasm_run.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kav_test;

namespace {

// Runs the assembler on small sources and compares its listing, symbol file and exit status with
// the exact text expected. Most tests go through assemble, which writes the source as t.asm and
// returns the three results together; line_with_text, symbol_names and count_of then pick out a
// line, the sorted names or the number of pages. Whole listings are compared with fixture files
// instead. The helpers rely on fixed columns, so a change of layout in the writer shows up in them
// as well as in the expected strings.
std::string fixture(const std::string &name) {
    return std::string(KAV_SOURCE_DIR) + "/asm/output/tests/fixtures/" + name;
}

// What one run leaves behind; the tests ask for a symbol file with -s and otherwise look for the
// tables in the listing.
struct Assembly {
    RunResult run;
    std::string listing;
    std::string symbols;
};

// Assembles `source` as t.asm with the given options (the file name is appended).
Assembly assemble(const std::string &source, std::vector<std::string> options) {
    // The options are a copy, so appending the file name leaves the caller's list as it was.
    options.push_back("t.asm");
    KavasmRun r = run_kavasm({{"t.asm", source}}, options, "t");
    return {r.run, r.lst, r.sym};
}

// The listing line whose source text is exactly `text` (line number and text at their columns).
std::string line_with_text(const std::string &listing, const std::string &text) {
    // Index 32 is column 33, where the text starts. Index 31 must be blank, which leaves out
    // expanded lines, as they carry a + there. The first match wins; with none, the message
    // returned is no valid listing line, so the comparison fails and shows the text looked for.
    for (const std::string &line : split_lines(listing))
        if (line.size() >= 32 && line.substr(32) == text && line[31] == ' ')
            return line;
    return "<no line with text " + text + ">";
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
std::size_t count_of(const std::string &text, const std::string &what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The symbol names of a normal-width symbol table, in listed order (two entries per line).
std::vector<std::string> symbol_names(const std::string &listing) {
    const std::string start_mark = "Symbol Table\n\n";
    std::size_t start = listing.find(start_mark);
    if (start == std::string::npos)
        return {};
    start += start_mark.size();
    // The table ends at the next form feed, so a table spread over several pages yields just its
    // first page. If there is no form feed, the count passed to substr is huge and substr stops at
    // the end of the listing.
    const std::size_t end = listing.find('\f', start);
    std::vector<std::string> names;
    for (const std::string &line : split_lines(listing.substr(start, end - start)))
        for (std::size_t at = 4; at < line.size(); at += 34) {
            // The first name starts at index 4 and the second at 38, each in a field of 14
            // characters, so a longer name comes back cut.
            std::string name = line.substr(at, 14);
            // Removes the padding; for an all-blank field npos + 1 is 0 and the name becomes
            // empty.
            name.erase(name.find_last_not_of(' ') + 1);
            names.push_back(name);
        }
    return names;
}

// Begins with the form feed and stops just before the page number, so counting it counts pages and
// a test can append the number it expects.
const std::string HEADER_START = "\fKavrix Assembler V04.11  (Motorola 6809), page ";

} // namespace

TEST(ListingWriter, WholeListingsInEveryRadix) {
    struct Case {
        std::string option, expected;
    };
    const Case cases[] = {
        {"-l", "layout_hex.lst"},
        {"-lc", "layout_hex_cycles.lst"},
        {"-lqc", "layout_octal_cycles.lst"},
        {"-ld", "layout_decimal.lst"},
    };
    const std::string source = read_file(fixture("layout.asm"));
    for (const Case &k : cases) {
        Assembly a = assemble(source, {k.option});
        // Errors in the source do not stop the listing, which is still compared as a whole below.
        EXPECT_EQ(a.run.status, 2) << "the fixture holds one undefined symbol";
        EXPECT_EQ(a.listing, read_file(fixture(k.expected))) << k.expected;
    }
}

// Definitions listed as source; each expanded line after its call, with its own address, bytes
// and cycle count and a + after the line number of the call.
TEST(ListingWriter, ExpansionsAreMarked) {
    struct Case {
        std::string option, expected;
    };
    const Case cases[] = {{"-l", "macros_hex.lst"}, {"-lqc", "macros_octal_cycles.lst"}};
    const std::string source = read_file(fixture("macros.asm"));
    for (const Case &k : cases) {
        Assembly a = assemble(source, {k.option});
        EXPECT_EQ(a.run.status, 2) << "the fixture holds one bad register list";
        EXPECT_EQ(a.listing, read_file(fixture(k.expected))) << k.expected;
    }
    // The -bb trace of a substitution in an expanded line is marked as well.
    Assembly traced =
        assemble("\t.define\tV\t/7/\n\t.macro\tm\n\t.byte\tV\n\t.endm\n\tm\n", {"-lbb", "-p"});
    EXPECT_NE(traced.listing.find("  " + std::string(24, ' ') + "    5+\t.byte\tV\n" +
                                  "   0000 07                    5+\t.byte\t7\n"),
              std::string::npos)
        << traced.listing;
}

TEST(ListingWriter, CodeLineColumns) {
    // The addresses below follow from the sizes: ldx takes 3 bytes at 0100, ldb 2 at 0103, the
    // nine data bytes start at 0105 and jsr comes at 010E. The second .org goes back to 0100,
    // where the empty string emits nothing.
    const std::string source = "\t.area\tCODE (ABS)\n"
                               "\t.org\t0x100\n"
                               "\tldx\t#0x1234\n"
                               "\tldb\t#7\n"
                               "\t.db\t1,2,3,4,5,6,7,8,9\n"
                               "\tjsr\tnowhere\n"
                               "\t.org\t0x100\n"
                               "\t.ascii\t\"\"\n";
    Assembly plain = assemble(source, {"-l"});
    // Address in 4-7, each byte after its marker column, empty slots of three spaces, the line
    // number in 27-31 and the text from 33.
    EXPECT_EQ(line_with_text(plain.listing, "\tldx\t#0x1234"),
              "   0100 8E 12 34" + std::string(10, ' ') + "    3 \tldx\t#0x1234");
    // Six bytes fit beside the source text, and the other three go on a continuation line without
    // address or line number, checked next.
    EXPECT_EQ(line_with_text(plain.listing, "\t.db\t1,2,3,4,5,6,7,8,9"),
              "   0105 01 02 03 04 05 06     5 \t.db\t1,2,3,4,5,6,7,8,9");
    EXPECT_NE(plain.listing.find("\t.db\t1,2,3,4,5,6,7,8,9\n        07 08 09\n"),
              std::string::npos);
    // The undefined symbol puts u in column 1 and leaves zeros in the operand bytes.
    EXPECT_EQ(line_with_text(plain.listing, "\tjsr\tnowhere"),
              "u  010E BD 00 00" + std::string(10, ' ') + "    6 \tjsr\tnowhere");
    // A directive that emits no bytes still shows its address.
    EXPECT_EQ(line_with_text(plain.listing, "\t.ascii\t\"\""),
              "   0100" + std::string(19, ' ') + "    8 \t.ascii\t\"\"");

    // With -c the cycle count takes the last slot: columns 23-26, the line number stays.
    Assembly cycles = assemble(source, {"-lc"});
    EXPECT_EQ(line_with_text(cycles.listing, "\tldx\t#0x1234"),
              "   0100 8E 12 34      [ 3]    3 \tldx\t#0x1234");
    EXPECT_EQ(line_with_text(cycles.listing, "\tldb\t#7"),
              "   0103 C6 07         [ 2]    4 \tldb\t#7");
    // Data directives have no cycle count and keep all six slots.
    EXPECT_EQ(line_with_text(cycles.listing, "\t.db\t1,2,3,4,5,6,7,8,9"),
              "   0105 01 02 03 04 05 06     5 \t.db\t1,2,3,4,5,6,7,8,9");

    // An octal byte needs four columns with its marker, so a line holds four bytes instead of six,
    // or three beside a cycle count. The nine data bytes therefore split into 4, 4 and 1, the last
    // being 9, written 011.
    Assembly octal = assemble(source, {"-lqc"});
    EXPECT_EQ(line_with_text(octal.listing, "\tldx\t#0x1234"),
              "   000400 216 022 064 [ 3]    3 \tldx\t#0x1234");
    EXPECT_NE(octal.listing.find("\n          005 006 007 010\n          011\n"),
              std::string::npos);
    // 0x103 is 259 and 0xC6 is 198; a decimal address has five digits and starts one column later
    // than an octal one, so the byte columns agree.
    Assembly decimal = assemble(source, {"-ld"});
    EXPECT_EQ(line_with_text(decimal.listing, "\tldb\t#7"),
              "    00259 198 007             4 \tldb\t#7");
}

TEST(ListingWriter, ByteListIsCutAt128) {
    // A substituted line may reach 255 characters: 78 words, 156 bytes.
    const std::string zeros =
        "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    // Z holds 39 zeros, so Z,Z makes 78 words.
    Assembly a = assemble("\t.define\tZ\t/" + zeros + "/\n\t.dw\tZ,Z\nafter:\tnop\n", {"-l"});
    const std::vector<std::string> lines = split_lines(a.listing);
    auto at = std::find_if(lines.begin(), lines.end(), [](const std::string &l) {
        return l.find("\t.dw\tZ,Z") != std::string::npos;
    });
    ASSERT_NE(at, lines.end()) << a.listing;
    EXPECT_EQ(*at, "   0000 00 00 00 00 00 00     2 \t.dw\tZ,Z");
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(at[i], "        00 00 00 00 00 00") << "continuation " << i;
    EXPECT_EQ(at[21], "        00 00");
    // Only the listed bytes are cut: the next address is 0x9C, or 156, which counts all the bytes
    // emitted.
    EXPECT_EQ(at[22], "   009C 12                    3 after:\tnop");

    // A text's characters are listed the same way.
    std::string letters;
    for (int i = 0; i < 8; ++i)
        letters += "abcdefghij";
    // The definition is given 80 letters, but the end address 0x9D is 157, which is 78 letters
    // from each T and the space between them. The last two bytes listed agree: after 78 letters
    // and a space, bytes 126 and 127 are the 48th and 49th letters of the second copy, h and i.
    Assembly text =
        assemble("\t.define\tT\t/" + letters + "/\n\t.ascii\t/T T/\nafter:\tnop\n", {"-l"});
    const std::vector<std::string> text_lines = split_lines(text.listing);
    auto ascii = std::find_if(text_lines.begin(), text_lines.end(), [](const std::string &l) {
        return l.find("\t.ascii\t/T T/") != std::string::npos;
    });
    ASSERT_NE(ascii, text_lines.end()) << text.listing;
    EXPECT_EQ(*ascii, "   0000 61 62 63 64 65 66     2 \t.ascii\t/T T/");
    EXPECT_EQ(ascii[1], "        67 68 69 6A 61 62");
    EXPECT_EQ(ascii[21], "        68 69");
    EXPECT_EQ(ascii[22], "   009D 12                    3 after:\tnop");
}

TEST(ListingWriter, RelocationMarkers) {
    // The instructions take 3, 3, 2 and 2 bytes, which puts thing at offset 10, hence the operand
    // 00 0A.
    const std::string source = "\t.area\tCODE\n"
                               "\t.globl\text\n"
                               "\tldd\t#thing\n"
                               "\tlbra\text\n"
                               "\tlda\t#>thing\n"
                               "\tlda\t*dp\n"
                               "thing:\tnop\n"
                               "\t.area\tDP (PAG)\n"
                               "dp:\t.blkb\t1\n";
    struct Case {
        std::string option, text, expected_bytes;
    };
    const Case cases[] = {
        {"-l", "\tldd\t#thing", " CC 00 0A"},   {"-lf", "\tldd\t#thing", " CC`00`0A"},
        {"-lff", "\tldd\t#thing", " CCs00r0A"}, {"-lff", "\tlbra\text", " 16q00p00"},
        {"-lff", "\tlda\t#>thing", " 86s00"},   {"-lff", "\tlda\t*dp", " 96*00"},
    };
    for (const Case &k : cases) {
        Assembly a = assemble(source, {k.option});
        std::string line = line_with_text(a.listing, k.text);
        // Index 7 is the marker column of the first byte. The opcode is not relocated, so its
        // marker stays blank under each option.
        EXPECT_EQ(line.substr(7, k.expected_bytes.size()), k.expected_bytes)
            << k.option << ": " << line;
    }
}

TEST(ListingWriter, ErrorLettersInColumnsOneAndTwo) {
    // Unlike in the ABS area of the column test, .org is an error here and does not move the
    // location counter.
    Assembly a = assemble("\t.area\tCODE\n\t.org\t0x100\n\tjsr\tnowhere\n", {"-l"});
    // Two errors on one line fill columns 1 and 2 with a letter each, leaving column 3 blank.
    EXPECT_EQ(line_with_text(a.listing, "\t.org\t0x100").substr(0, 7), "oq 0000");
    // With .org refused, jsr lies at 0000 and not at 0100.
    EXPECT_EQ(line_with_text(a.listing, "\tjsr\tnowhere").substr(0, 7), "u  0000");
}

TEST(ListingWriter, PagesAndHeaders) {
    // Two directives and 60 instructions make 62 source lines: 55 on the first page and 7 on the
    // second.
    std::string source = "\t.title\tMy title\n\t.sbttl\tPart one\n";
    for (int i = 0; i < 60; ++i)
        source += "\tnop\n";
    Assembly paged = assemble(source, {"-l"});
    const std::vector<std::string> lines = split_lines(paged.listing);
    ASSERT_GT(lines.size(), 67u);
    EXPECT_EQ(lines[0], HEADER_START + "1.");
    EXPECT_EQ(lines[1], "Hexidecimal [16-Bits]");
    EXPECT_EQ(lines[2], "My title");
    EXPECT_EQ(lines[3], ""); // the subtitle is set by line 2, after the first header
    EXPECT_EQ(lines[4], "");
    // Five header lines, then 55 listed lines per page.
    EXPECT_EQ(lines[59].substr(26), "   55 \tnop");
    EXPECT_EQ(lines[60], HEADER_START + "2.");
    EXPECT_EQ(lines[63], "Part one");
    EXPECT_EQ(lines[65].substr(26), "   56 \tnop");
    EXPECT_EQ(count_of(paged.listing, HEADER_START), 4u) << "two source pages, symbols, areas";

    // -p: no header until the symbol table, which begins with one.
    Assembly unpaged = assemble(source, {"-lp"});
    // rfind with position 0 matches at the very start or not at all, so this proves that no header
    // comes before the first line.
    EXPECT_EQ(unpaged.listing.rfind("                              1 \t.title\tMy title\n", 0), 0u);
    EXPECT_EQ(count_of(unpaged.listing, HEADER_START), 2u);
    // The unpaged source takes no page number, so the symbol table is page 1. Its heading stands
    // where a source page has the subtitle.
    EXPECT_NE(unpaged.listing.find("   62 \tnop\n" + HEADER_START +
                                   "1.\nHexidecimal [16-Bits]\nMy title\nSymbol Table\n\n"),
              std::string::npos);
}

TEST(ListingWriter, ContinuationLinesNeverStartAPage) {
    // The 54 instructions place .db on the 55th and last line of the page, so its continuation
    // line falls just past the page limit.
    std::string source;
    for (int i = 0; i < 54; ++i)
        source += "\tnop\n";
    source += "\t.db\t1,2,3,4,5,6,7,8,9\n\tnop\n";
    const std::vector<std::string> lines = split_lines(assemble(source, {"-l"}).listing);
    ASSERT_GT(lines.size(), 68u);
    EXPECT_EQ(lines[59].substr(26), "   55 \t.db\t1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(lines[60], "        07 08 09");
    // The continuation line is added to the full page, and the header comes only before the next
    // source line, at index 61 instead of 60.
    EXPECT_EQ(lines[61], HEADER_START + "2.");
    EXPECT_EQ(lines[66].substr(26), "   56 \tnop");
}

TEST(ListingWriter, NlistHidesLinesUnlessIgnored) {
    const std::string source = "\tnop\n\t.nlist\n\tclra\n\t.list\n\tclrb\n";
    Assembly normal = assemble(source, {"-l"});
    EXPECT_EQ(normal.listing.find("clra"), std::string::npos);
    // The text "list" occurs in both directives, so one search covers them.
    EXPECT_EQ(normal.listing.find("list"), std::string::npos)
        << ".list and .nlist are never listed";
    // The hidden clra is still assembled: nop is at 0000, clra takes 0001 and clrb follows at
    // 0002.
    EXPECT_EQ(line_with_text(normal.listing, "\tclrb").substr(0, 10), "   0002 5F");

    Assembly ignored = assemble(source, {"-lu"});
    EXPECT_EQ(line_with_text(ignored.listing, "\tclra").substr(0, 10), "   0001 4F");
    EXPECT_EQ(ignored.listing.find("list"), std::string::npos);
    // -u also selects the wide symbol table: one symbol per line, 55-column names.
    EXPECT_NE(ignored.listing.find("    .__.ABS." + std::string(47, ' ') + " =   0000 G\n"),
              std::string::npos);
}

TEST(ListingWriter, SymbolFileTakesTheTables) {
    const std::string source = "\t.title\tT\nstart:\tnop\n";
    Assembly a = assemble(source, {"-l", "-s"});
    EXPECT_EQ(a.run.status, 0);
    EXPECT_EQ(a.listing.find("Symbol Table"), std::string::npos);
    const std::string last_line = "    2 start:\tnop\n";
    ASSERT_GE(a.listing.size(), last_line.size());
    // With -s the listing ends at the last source line, with no table header after it.
    EXPECT_EQ(a.listing.substr(a.listing.size() - last_line.size()), last_line);
    // The symbol file numbers its own pages from 1, one for the symbol table and the next for the
    // area table.
    EXPECT_EQ(a.symbols.rfind(HEADER_START + "1.\nHexidecimal [16-Bits]\nT\nSymbol Table\n\n", 0),
              0u);
    EXPECT_NE(a.symbols.find(HEADER_START + "2.\nHexidecimal [16-Bits]\nT\nArea Table\n\n"),
              std::string::npos);
    // In the listing the table pages go on from the source pages.
    Assembly listing_only = assemble(source, {"-l"});
    EXPECT_NE(
        listing_only.listing.find(HEADER_START + "2.\nHexidecimal [16-Bits]\nT\nSymbol Table"),
        std::string::npos);
}

TEST(ListingWriter, SymbolTableEntries) {
    // Three symbols share two lines with no empty line after; four leave one.
    Assembly three = assemble("\t.area\tCODE\nstart:\tnop\n", {"-l"});
    // The 2 before start is the number of its area, and the form feed straight after the last
    // entry shows that no empty line follows.
    EXPECT_NE(three.listing.find("Symbol Table\n\n"
                                 "    .__.ABS.       =   0000 G   |     .__.CPU.       =   0000 L\n"
                                 "  2 start              0000 R\n\f"),
              std::string::npos)
        << three.listing;
    // With -g the undefined symbol is listed as GX, and asterisks stand in place of a value.
    Assembly four = assemble("\t.area\tCODE\nstart:\tnop\n\tjsr\tnowhere\n", {"-lg"});
    EXPECT_NE(
        four.listing.find("    .__.ABS.       =   0000 G   |     .__.CPU.       =   0000 L\n"
                          "    nowhere            **** GX  |   2 start              0000 R\n\n\f"),
        std::string::npos)
        << four.listing;

    // Plain byte order: $ before . before capitals before _ before small letters.
    const std::string names = "zed=1\n_u=2\nZed=3\n$x=4\naVeryLongSymbolName1=5\n";
    // The two symbols the assembler defines itself sort in with these five, so seven names are
    // expected.
    Assembly sorted = assemble(names, {"-l"});
    const std::vector<std::string> expected = {"$x", ".__.ABS.",       ".__.CPU.", "Zed",
                                               "_u", "aVeryLongSymbo", "zed"};
    EXPECT_EQ(symbol_names(sorted.listing), expected);
    // The wide table keeps the whole name of 20 characters, padded to 55.
    Assembly wide = assemble(names, {"-lw"});
    EXPECT_NE(wide.listing.find("    aVeryLongSymbolName1" + std::string(35, ' ') + " =   0005 \n"),
              std::string::npos);
}

TEST(ListingWriter, OctalAndDecimalTables) {
    const std::string source = "\t.area\tCODE\nstart:\tnop\n";
    Assembly octal = assemble(source, {"-lq"});
    EXPECT_NE(octal.listing.find("  2 start            000000 R\n"), std::string::npos);
    // The flags are printed in the radix of the listing too: octal 400 here is the 256 of the
    // decimal table below. The size field is one column wider in octal.
    EXPECT_NE(octal.listing.find("   2 CODE             size      1   flags    400\n"),
              std::string::npos)
        << octal.listing;
    Assembly decimal = assemble(source, {"-ld"});
    EXPECT_NE(decimal.listing.find("  2 start             00000 R\n"), std::string::npos);
    EXPECT_NE(decimal.listing.find("   2 CODE             size     1   flags    256\n"),
              std::string::npos)
        << decimal.listing;
    EXPECT_NE(decimal.listing.find("[_CSEG]\n   0 _CODE"), std::string::npos);
}

TEST(ListingWriter, DefineTraceLines) {
    const std::string source = "\t.define\tONE\t/TWO/\n\t.define\tTWO\t/7/\n\tlda\t#ONE\n";
    Assembly a = assemble(source, {"-lbb"});
    EXPECT_NE(a.listing.find("  " + std::string(24, ' ') + "    3 \tlda\t#ONE\n" + "  " +
                             std::string(24, ' ') + "    3 \tlda\t#TWO\n" +
                             "   0000 86 07                 3 \tlda\t#7\n"),
              std::string::npos)
        << a.listing;
}

TEST(ListingWriter, NamesAlikeInTheirFirstBytesAreSorted) {
    // Names that end within, at or past their eighth character, and differ there or later.
    const std::string source = "abcdefghij=1\nabcdefgh=2\nabcdefgi=3\nabcdefgh_=4\nabcdefg=5\n"
                               "abcdefghA=6\nabcdefgZ=7\nabcdefghi=8\nabcdefgH=9\n";
    Assembly a = assemble(source, {"-l"});
    // A name that is the beginning of another comes first. Five of these share the eight bytes
    // abcdefgh, so their order is settled by what follows: the end of the name, then A, _ and i.
    // abcdefgi differs in the eighth byte itself and comes after all of them.
    const std::vector<std::string> expected = {".__.ABS.",  ".__.CPU.",   "abcdefg",   "abcdefgH",
                                               "abcdefgZ",  "abcdefgh",   "abcdefghA", "abcdefgh_",
                                               "abcdefghi", "abcdefghij", "abcdefgi"};
    EXPECT_EQ(symbol_names(a.listing), expected);
}

TEST(ListingWriter, LargeSymbolTableIsSorted) {
    // Names written in a scrambled order; the table must list them in byte order.
    std::string source;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        // 7919 shares no factor with 20000, so each number from 0 to 19999 turns up exactly once
        // and no symbol is defined twice. The largest product, about 158 million, fits an int.
        int k = (i * 7919) % count;
        source += "s" + std::to_string(k) + "=" + std::to_string(k % 1000) + "\n";
    }
    // Paging is off, so the whole table lies before the next form feed and symbol_names returns
    // all of it.
    Assembly a = assemble(source, {"-lp"});
    ASSERT_EQ(a.run.status, 0);
    std::vector<std::string> names = symbol_names(a.listing);
    // Drops the names the assembler defines itself, which begin with a dot.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string &n) { return n[0] != 's'; }),
                names.end());
    ASSERT_EQ(names.size(), static_cast<std::size_t>(count));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.front(), "s0");
    // The order is by bytes and not by number, so s9999 comes after s19999.
    EXPECT_EQ(names.back(), "s9999");
}

// A line longer than 127 characters is listed once, as the assembler saw it: its first 127
// characters under its own line number, with error q when a statement was cut.
TEST(ListingWriter, ALongLineIsListedAsAssembled) {
    std::string ones;
    for (int i = 0; i < 70; ++i)
        ones += "1,";
    // The line has 7 characters before the list and 141 in it, 148 in all. A cut at 127 leaves 60
    // pairs of "1," and so ends on a comma.
    const std::string cut = " .byte " + ones + "1";
    const std::string comment = "; " + std::string(200, '-');
    Assembly a = assemble(cut + "\n" + comment + "\n .byte 2\n", {"-l", "-p"});
    std::vector<std::string> numbered; // the lines that carry a line number
    // The search for the form feed starts at 1 to pass over one at the very beginning; the text
    // taken ends where the symbol table starts.
    for (const std::string &line : split_lines(a.listing.substr(0, a.listing.find('\f', 1))))
        if (line.size() > 32 && line[31] == ' ' && line[30] >= '0' && line[30] <= '9')
            numbered.push_back(line);
    // Three numbered lines for three source lines show that the cut-off rest is not read as a line
    // of its own.
    ASSERT_EQ(numbered.size(), 3u) << a.listing;
    EXPECT_EQ(numbered[0].substr(0, 2), "q ");
    EXPECT_EQ(numbered[0].substr(26, 6), "    1 ");
    EXPECT_EQ(numbered[0].substr(32), cut.substr(0, 127));
    // A cut comment loses no statement, so it has no error letter and the columns before its
    // number are blank.
    EXPECT_EQ(numbered[1].substr(0, 32), std::string(30, ' ') + "2 ");
    EXPECT_EQ(numbered[1].substr(32), comment.substr(0, 127));
    EXPECT_EQ(numbered[2].substr(26), "    3  .byte 2");
}
