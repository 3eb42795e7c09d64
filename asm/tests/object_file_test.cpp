// The relocatable object file: header, symbol and area lines, text and relocation records.
#include <gtest/gtest.h>

#include "assemble_helper.h"

namespace {

using Lines = std::vector<std::string>;

// Under X every size and flag word is printed in hex, so four lines of eight bytes give size 20
// for 32 bytes. _CODE and _DATA are listed although the source names neither. _DATA receives no
// bytes and still gets its line, with size 0.
TEST(ObjectFile, WorkedExampleByteForByte) {
    std::string source;
    for (int i = 0; i < 4; ++i)
        source += " .byte 0,1,2,3,4,5,6,7\n"; // 0x20 bytes in _CODE
    Assembled a = assemble(source);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(header_lines(a), (Lines{
                                   "XH2",
                                   "H 2 areas 1 global symbols 2 banks 1 modes",
                                   "G 00 00 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F",
                                   "B _CSEG base 0 size 0 map 0 flags 0",
                                   "B _DSEG base 0 size 0 map 0 flags 4 fsfx _DS",
                                   "S .__.ABS. Def0000",
                                   "A _CODE size 20 flags CD80 bank 0",
                                   "A _DATA size 0 flags CCC0 bank 1",
                               }));
}

// The label lands at 1 + 2 + 13 = 0x10, and the word holds that offset high byte first. In the R
// line the first four bytes are a prefix, then comes an entry of mode 01, position 03 and index 00
// 00. The position counts bytes of the T line from its address: 00 and 00 are 0 and 1, 8E is 2, so
// the word starts at 3.
TEST(ObjectFile, RelocatedWordOfALabel) {
    // like "ldx #label" with label at 0x10: the value bytes with an R entry against _CODE
    Assembled a = assemble(" .byte 0x8E\n .word label\n .blkb 13\nlabel: .byte 0\n");
    ASSERT_EQ(a.status, 0) << a.err;
    Lines rec = record_lines(a);
    // A fatal check, because the next lines index rec[0] and rec[1]. Later records are left open,
    // since the byte at the label follows a block reservation and so gets its own pair.
    ASSERT_GE(rec.size(), 2u);
    EXPECT_EQ(rec[0], "T 00 00 8E 00 10");
    EXPECT_EQ(rec[1], "R 00 00 00 00 01 03 00 00");
}

// The limit counts data bytes and leaves out the two address bytes. Of fourteen bytes, thirteen go
// out at address 0 and the last opens a new pair at 0x0D. An R line accompanies each T line even
// when nothing is relocated.
TEST(ObjectFile, TextRecordHoldsThirteenDataBytes) {
    Assembled a = assemble(" .byte 1,2,3,4,5,6,7,8,9,10,11,12,13,14\n");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(record_lines(a), (Lines{
                                   "T 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D",
                                   "R 00 00 00 00",
                                   "T 00 0D 0E",
                                   "R 00 00 00 00",
                               }));
}

// A pair closes when its relocations run out, well before its thirteen data bytes do. The words l
// and l+1 use positions 02 and 04 and fill the R line, so l+2 starts a new pair at address 4,
// where its position is 02 again. The constant part of each word (0, 1, 2) stays in the text.
TEST(ObjectFile, RelocationRecordHoldsTwoEntries) {
    Assembled a = assemble("l: .word l, l+1, l+2\n");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(record_lines(a), (Lines{
                                   "T 00 00 00 00 00 01",
                                   "R 00 00 00 00 01 02 00 00 01 04 00 00",
                                   "T 00 04 00 02",
                                   "R 00 00 00 00 01 02 00 00",
                               }));
}

// A text goes on in the record other bytes opened, over as many records as it needs: after a
// record whose relocations are full, and after a jump of the location.
TEST(ObjectFile, TextsFillTheRecordsOtherBytesOpened) {
    // The third word opens a pair at 4. With xyz and the byte 1 it holds 2 + 3 + 1 = 6 bytes, so
    // seven letters, A to G, still fit. The next pair starts at 4 + 13 = 0x11 and takes H to T.
    // The one at 0x1E takes the last ten characters and ends at 0x28, and the two reserved bytes
    // move pq to 0x2A.
    Assembled a = assemble("a: .word a, a, a\n .ascii /xyz/\n .byte 1\n"
                           " .ascii /ABCDEFGHIJKLMNOPQRSTUVWXYZ0123/\n .blkb 2\n .ascii /pq/\n");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(record_lines(a), (Lines{
                                   "T 00 00 00 00 00 00",
                                   "R 00 00 00 00 01 02 00 00 01 04 00 00",
                                   "T 00 04 00 00 78 79 7A 01 41 42 43 44 45 46 47",
                                   "R 00 00 00 00 01 02 00 00",
                                   "T 00 11 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54",
                                   "R 00 00 00 00",
                                   "T 00 1E 55 56 57 58 59 5A 30 31 32 33",
                                   "R 00 00 00 00",
                                   "T 00 2A 70 71",
                                   "R 00 00 00 00",
                               }));
}

// A relocatable byte is written as two text bytes but advances the location by one. The first two
// selectors therefore use positions 02 and 04 of one T line, while the next pair starts at 0x14,
// not 0x16. The third value goes there because two entries already fill the R line.
TEST(ObjectFile, ByteSelectorsOfRelocatableValues) {
    Assembled a = assemble("l: .blkb 0x12\n .byte >l, <l, l\n");
    ASSERT_EQ(a.status, 0) << a.err;
    // > gives mode 0x0D (high byte selected); < and the plain byte keep mode 0
    EXPECT_EQ(record_lines(a), (Lines{
                                   "T 00 12 00 00 00 00",
                                   "R 00 00 00 00 0D 02 00 00 00 04 00 00",
                                   "T 00 14 00 00",
                                   "R 00 00 00 00 00 02 00 00",
                               }));
    // A byte selector on a relocatable value is accepted in .byte but refused in .word, with error
    // letter o and exit status 2.
    Assembled w = assemble("l: .word >l\n");
    EXPECT_EQ(w.status, 2);
    EXPECT_EQ(first_error_letters(w.err), "o");
}

// An entry against a symbol has mode 81 instead of 01, and its last two bytes number the symbol by
// its place among the S lines, not by its place in the .globl list. ext2 is printed first and gets
// 00 00, ext gets 00 01. The +1 travels in the text as 00 01, to be added to the symbol's value.
TEST(ObjectFile, ExternalSymbolsAndObjectIndexes) {
    Assembled a = assemble(" .globl ext, ext2\n .word ext2+1, ext\n");
    ASSERT_EQ(a.status, 0) << a.err;
    Lines head = header_lines(a);
    // Ten lines are XH2, H, G, two banks, three symbols and two areas. The fixed indexes below
    // depend on this layout.
    ASSERT_EQ(head.size(), 10u);
    EXPECT_EQ(head[1], "H 2 areas 3 global symbols 2 banks 1 modes");
    // hash-chain order: ext2 (chain 3), ext (chain 17), .__.ABS. (chain 30)
    EXPECT_EQ(head[5], "S ext2 Ref0000");
    EXPECT_EQ(head[6], "S ext Ref0000");
    EXPECT_EQ(head[7], "S .__.ABS. Def0000");
    EXPECT_EQ(record_lines(a), (Lines{
                                   "T 00 00 00 01 00 00",
                                   "R 00 00 00 00 81 02 00 00 81 04 00 01",
                               }));
}

// ONE is the first area the source names but is listed third, behind the predefined _CODE and
// _DATA. Symbol values are offsets in their own area, so first and second both print 0000. The
// absolute symbol belongs to no listed area and stands before the first A line. The 0x100 flag bit
// shows here too: _CODE without bytes has CC80, _DATA with one byte has CDC0.
TEST(ObjectFile, GlobalSymbolsFollowTheirArea) {
    Assembled a = assemble(" .area ONE\nfirst:: .byte 1\n .area _DATA\nsecond:: .byte 2\n"
                           "abs == 0x1234\n");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(header_lines(a), (Lines{
                                   "XH2",
                                   "H 3 areas 4 global symbols 2 banks 1 modes",
                                   "G 00 00 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F",
                                   "B _CSEG base 0 size 0 map 0 flags 0",
                                   "B _DSEG base 0 size 0 map 0 flags 4 fsfx _DS",
                                   "S .__.ABS. Def0000",
                                   "S abs Def1234",
                                   "A _CODE size 0 flags CC80 bank 0",
                                   "A _DATA size 1 flags CDC0 bank 1",
                                   "S second Def0000",
                                   "A ONE size 1 flags D00",
                                   "S first Def0000",
                               }));
}

// The radix option changes the leading letter, all numbers in the records and the digits of symbol
// values: six in octal, five in decimal. The data byte 200 becomes 310 in octal, and flags 146600
// and 52608 are both the hex CD80 of the other tests. The word follows one byte, hence position
// 003.
TEST(ObjectFile, OctalAndDecimalRadixes) {
    std::string source = "mod: .byte 200\n .word mod\n";
    Assembled q = assemble(" .module m1\n" + source, {"-q", "-o"});
    ASSERT_EQ(q.status, 0) << q.err;
    EXPECT_EQ(header_lines(q), (Lines{
                                   "QH2",
                                   "H 2 areas 1 global symbols 2 banks 1 modes",
                                   "M m1",
                                   "G 000 000 200 201 202 203 204 205 206 207 210 211 212 213 "
                                   "214 215 216 217",
                                   "B _CSEG base 0 size 0 map 0 flags 0",
                                   "B _DSEG base 0 size 0 map 0 flags 4 fsfx _DS",
                                   "S .__.ABS. Def000000",
                                   "A _CODE size 3 flags 146600 bank 0",
                                   "A _DATA size 0 flags 146300 bank 1",
                               }));
    EXPECT_EQ(record_lines(q),
              (Lines{"T 000 000 310 000 000", "R 000 000 000 000 001 003 000 000"}));

    // This source has no .module, so the M line is absent and G moves up to index 2.
    Assembled d = assemble(source, {"-d", "-o"});
    ASSERT_EQ(d.status, 0) << d.err;
    Lines dh = header_lines(d);
    ASSERT_EQ(dh.size(), 8u);
    EXPECT_EQ(dh[0], "DH2");
    EXPECT_EQ(dh[2], "G 000 000 128 129 130 131 132 133 134 135 136 137 138 139 140 141 142 143");
    EXPECT_EQ(dh[5], "S .__.ABS. Def00000");
    EXPECT_EQ(dh[6], "A _CODE size 3 flags 52608 bank 0");
    EXPECT_EQ(record_lines(d),
              (Lines{"T 000 000 200 000 000", "R 000 000 000 000 001 003 000 000"}));
}

TEST(ObjectFile, LocationJumpsCloseThePendingPair) {
    Assembled a = assemble(" .byte 1\n . = . + 4\n .byte 2\n .even\n .byte 3\n .odd\n .byte 4\n");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(record_lines(a), (Lines{
                                   "T 00 00 01",
                                   "R 00 00 00 00",
                                   "T 00 05 02",
                                   "R 00 00 00 00",
                                   "T 00 06 03",
                                   "R 00 00 00 00",
                                   "T 00 07 04",
                                   "R 00 00 00 00",
                               }));
}

// The second byte lands at 1 + 4 = 5. A .blkw unit is two bytes, so three of them move the
// location from 6 to 0x0C.
TEST(ObjectFile, BlockReservationRestartsTheTextRecord) {
    // Without a listing the bytes after .blkb must not be filed under the old address.
    Assembled a = assemble(" .byte 1\n .blkb 4\n .byte 2\n .blkw 3\n .byte 3\n");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(record_lines(a), (Lines{
                                   "T 00 00 01",
                                   "R 00 00 00 00",
                                   "T 00 05 02",
                                   "R 00 00 00 00",
                                   "T 00 0C 03",
                                   "R 00 00 00 00",
                               }));
    // With a listing the listed block line writes its address-only pair, as it always did.
    Assembled l = assemble(" .byte 1\n .blkb 4\n .byte 2\n", {"-l", "-o"});
    ASSERT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(record_lines(l), (Lines{
                                   "T 00 00 01",
                                   "R 00 00 00 00",
                                   "T 00 01",
                                   "R 00 00 00 00",
                                   "T 00 05 02",
                                   "R 00 00 00 00",
                               }));
}

// The listed .org line writes a T line with just the new address 01 00, and the next byte repeats
// that address in a pair of its own. The last byte of the R prefix is the area number: A is 2,
// after _CODE and _DATA.
TEST(ObjectFile, ListedAddressLinesWriteAddressOnlyPairs) {
    Assembled a = assemble(" .area A (ABS)\n .byte 1\n .org 0x100\n .byte 2\n", {"-l", "-o"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(record_lines(a), (Lines{
                                   "T 00 00 01",
                                   "R 00 00 00 02",
                                   "T 01 00",
                                   "R 00 00 00 02",
                                   "T 01 00 02",
                                   "R 00 00 00 02",
                               }));
}

// The second such line follows a .byte in the source but still comes out ahead of the header. A
// copy written twice would push XH2 away from index 2.
TEST(ObjectFile, SemicolonBangLinesAreCopiedOnceBeforeTheHeader) {
    Assembled a = assemble(";!hello there\n .byte 1\n;!second\n");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_GE(a.lines.size(), 3u);
    EXPECT_EQ(a.lines[0], ";!hello there");
    EXPECT_EQ(a.lines[1], ";!second");
    EXPECT_EQ(a.lines[2], "XH2");
}

// The empty list replaces the helper's default options, which do ask for an object file. Success
// then leaves rel empty and prints a single line end.
TEST(ObjectFile, NoObjectFileWithoutOption) {
    Assembled a = assemble(" .byte 1\n", {});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.rel, "");
    EXPECT_EQ(a.out, "\n");
}

} // namespace
