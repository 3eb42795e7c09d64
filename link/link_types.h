// The records of kavlink: what one object file says (ObjModule and its parts), and the link
// built from all of them (LinkState), so that the whole state of a link is visible in one place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// --- one object file, as read -------------------------------------------------------------

// Area flags as the object file prints them: the low byte holds the attribute values, the high
// byte marks which attribute pairs were given.
enum : unsigned {
    AREA_OVR = 0x04,  // overlaid (else concatenated)
    AREA_ABS = 0x08,  // absolute (else relocatable)
    AREA_PAG = 0x10,  // paged: must fit in one 256-byte page
    AREA_DSEG = 0x40, // data segment
    AREA_BANK = 0x80, // the A line names a bank
    AREA_GIVEN_CON_OVR = 0x0400,
    AREA_GIVEN_REL_ABS = 0x0800,
    AREA_GIVEN_PAG = 0x1000,
};

// Which bank attributes a B line gives.
enum : unsigned { BANK_BASE = 0x01, BANK_SIZE = 0x02, BANK_FSFX = 0x04, BANK_MAP = 0x08 };

// Relocation mode bits of an R entry.
enum : std::uint8_t {
    RELOC_SIZE = 0x03,        // kept bytes - 1, or the number of the selected byte
    RELOC_BYTE_SELECT = 0x0C, // both set: one byte selected out of the relocated value
    RELOC_PAGE = 0x20,        // direct-page reference
    RELOC_PCR = 0x40,         // program-counter relative
    RELOC_SYMBOL = 0x80,      // the index names a symbol, not an area
};

struct ObjBank {
    std::string name;
    std::uint32_t base = 0;
    std::uint32_t size = 0;
    std::uint32_t map = 0;
    unsigned given = 0; // BANK_BASE ...
    std::string suffix; // FSFX, empty when none
};

struct ObjArea {
    std::string name;
    std::uint32_t size = 0;
    unsigned flags = 0; // as printed
    int bank = -1;      // the module's bank number, -1 when the A line names none
};

struct ObjSymbol {
    std::string name;
    bool defined = false; // Def, else Ref
    std::uint32_t value = 0;
    int area = -1; // the module's area number for a Def after an A line, else -1
};

struct RelocEntry {
    std::uint8_t mode = 0;
    std::uint8_t position = 0; // of the value's first byte, counted from the first location byte
    std::uint8_t gmode = 0;    // G mode number
    std::uint16_t index = 0;   // area number, or symbol index with RELOC_SYMBOL
};

// A T line with its R line (kind 'R') or P line (kind 'P'). The T bytes, location included,
// are kept in the module's `text_bytes`, the entries in its `entries`.
struct ObjRecord {
    int line = 0; // of the T line
    char kind = 'R';
    std::uint16_t area = 0; // from the R/P line's header
    std::uint32_t text_at = 0;
    std::uint32_t text_count = 0;
    std::uint32_t entry_at = 0;
    std::uint32_t entry_count = 0;
};

// A G mode: for each value bit, 0x80 + its destination bit, or a byte without 0x80 when the
// value bit is not used.
using GMode = std::array<std::uint8_t, 16>;

struct ObjModule {
    std::string file; // as opened
    std::string name; // the M line, else the file's name without directory and extension
    std::vector<ObjBank> banks;
    std::vector<ObjArea> areas;
    std::vector<ObjSymbol> symbols; // in file order: the object indexes
    std::array<GMode, 16> gmodes{};
    std::uint16_t gmodes_defined = 0; // bit n: G mode n was given
    std::vector<std::uint8_t> text_bytes;
    std::vector<RelocEntry> entries;
    std::vector<ObjRecord> records;
};

// --- the link --------------------------------------------------------------------------------

struct LinkBank {
    std::string name;
    std::uint32_t base = 0;
    std::uint32_t size = 0;
    std::uint32_t map = 0;
    unsigned given = 0;
    std::string suffix;
    std::array<int, 4> given_by{-1, -1, -1, -1}; // module that gave BASE, SIZE, FSFX, MAP
};

// One module's part of an area.
struct AreaPart {
    int module = 0;
    int area = 0; // the link area
    std::uint32_t start = 0;
    std::uint32_t size = 0;
};

struct LinkArea {
    std::string name;
    int bank = -1;
    bool absolute = false;
    bool overlaid = false;
    bool paged = false;
    bool data_segment = false;
    // The module that gave each attribute first (-1: nobody, the default applies).
    int abs_given_by = -1;
    int ovr_given_by = -1;
    int pag_given_by = -1;
    int bank_given_by = -1;
    std::uint32_t start = 0;
    std::uint32_t size = 0;
    bool placed_by_option = false;
    std::vector<int> parts;
    // Lowest and highest address a byte of the area was loaded at (absolute areas are checked
    // against their bank by what they load).
    bool loaded = false;
    std::uint32_t lowest_loaded = 0;
    std::uint32_t highest_loaded = 0;
};

// Per module: where its banks, areas and symbols went in the link.
struct ModuleLinks {
    std::vector<int> bank;                   // module bank number -> link bank
    std::vector<int> part;                   // module area number -> part
    std::vector<std::uint32_t> symbol_value; // object index -> final value
    std::vector<bool> symbol_known;          // false for an undefined Ref
};

struct GlobalSymbol {
    std::string name;
    std::uint32_t value = 0;
    int module = -1; // -1: defined by -g
    int area = -1;   // link area, -1 absolute
};

// One bank's memory: 256 pages of 256 bytes, each made when first loaded, so that a bank
// costs memory only where it holds bytes.
struct ImagePage {
    std::array<std::uint8_t, 256> bytes{};
    std::array<std::int32_t, 256> owner{}; // part + 1 that loaded the byte, 0 when none
};

struct BankImage {
    std::array<std::unique_ptr<ImagePage>, 256> pages;
    bool loaded = false;
    std::uint32_t lowest = 0;
    std::uint32_t highest = 0;
};

struct Diagnostics {
    int errors = 0;
    int warnings = 0;
};

struct LinkState {
    std::vector<ObjModule> modules;
    std::vector<ModuleLinks> links; // parallel to modules
    std::vector<LinkBank> banks;    // in order of first appearance
    std::vector<LinkArea> areas;    // in order of first appearance
    std::vector<AreaPart> parts;
    std::vector<GlobalSymbol> globals;
    std::unordered_map<std::string, int> global_index;
    std::vector<BankImage> images; // parallel to banks
    // Areas and banks by their names folded to lower case.
    std::unordered_map<std::string, int> area_index;
    std::unordered_map<std::string, int> bank_index;
    Diagnostics diag;
};
