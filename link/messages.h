// Every text kavlink writes, together so they can be checked against each other. Messages go to
// standard error as "kavlink: error: ..." or "kavlink: warning: ..."; addresses are printed as
// 0x and four hexadecimal digits.
#pragma once

// The usage text is MSG_USAGE_OPTIONS then MSG_USAGE_NOTES; --help puts MSG_HELP_VERSION between.
inline constexpr const char *MSG_USAGE_OPTIONS =
    "usage: kavlink [options] file[.rel] ...\n"
    "Links object files written by kavasm into S-records, Intel HEX or raw images.\n"
    "  -o NAME         output base name (default: the first file's name without extension)\n"
    "  -s              S-records NAME.s19 (the default when no format is chosen)\n"
    "  -i              Intel HEX NAME.hex\n"
    "  -r              raw binary NAME.bin\n"
    "  -m              map file NAME.map\n"
    "  -b AREA=ADDR    place a relocatable area at ADDR\n"
    "  -g SYMBOL=VALUE define an absolute global symbol\n"
    "  -e ADDR|SYMBOL  start address for the S9 / Intel HEX end record (default 0)\n"
    "  -F BYTE         gap fill of raw images (default 0xFF)\n"
    "  -h, --help      show this text\n";
// The usage pieces are joined without a separator, so each must end with its own newline.
inline constexpr const char *MSG_HELP_VERSION = "  --version       show the version\n";
inline constexpr const char *MSG_USAGE_NOTES =
    "Numbers: decimal, 0x or $ hexadecimal. Banks with a file suffix go to NAME<suffix>.<ext>.\n";

// Takes a finished message and adds prefix and newline; the message texts below therefore carry
// neither.
inline constexpr const char *MSG_ERROR = "kavlink: error: %s\n";
// run_link tests only the error count, so a warning by itself changes neither the images nor the
// exit status.
inline constexpr const char *MSG_WARNING = "kavlink: warning: %s\n";

// Command line (status 1, followed by the usage text).
inline constexpr const char *MSG_UNKNOWN_OPTION = "unknown option '%s'";
inline constexpr const char *MSG_MISSING_VALUE = "option -%c needs a value";
// The upper limit comes as text, so the caller picks its notation: -F with 300 and 255 reads
// "option -F: '300' is not a number from 0 to 255".
inline constexpr const char *MSG_BAD_NUMBER = "option -%c: '%s' is not a number from 0 to %s";
inline constexpr const char *MSG_BAD_ASSIGNMENT = "option -%c: '%s' is not NAME=VALUE";
inline constexpr const char *MSG_NO_FILE = "no object file named";

// Reading the object files (status 3). The first form names the line, the second the file.
inline constexpr const char *MSG_CANNOT_OPEN = "cannot open %s: %s";
inline constexpr const char *MSG_CANNOT_READ = "cannot read %s: %s";
// Built in two steps: a BAD_ text is filled first and then becomes the last %s here, as in
// "a.rel:7: malformed object: M line without a module name".
inline constexpr const char *MSG_MALFORMED_AT = "%s:%d: malformed object: %s";
inline constexpr const char *MSG_MALFORMED = "%s: malformed object: %s";
inline constexpr const char *BAD_NO_FORMAT =
    "no format line (XH2, QH2 or DH2) before the first record";
inline constexpr const char *BAD_BYTE_ORDER =
    "byte order '%c' is not supported (only H, most significant first)";
inline constexpr const char *BAD_VALUE_SIZE = "values of %c bytes are not supported (only 2)";
inline constexpr const char *BAD_FORMAT_LINE = "format line '%s' is not XH2, QH2 or DH2";
inline constexpr const char *BAD_UNKNOWN_LINE = "unknown line '%s'";
inline constexpr const char *BAD_SECOND = "second %c line";
inline constexpr const char *BAD_BEFORE_HEADER = "%c line before the H line";
inline constexpr const char *BAD_NO_HEADER = "no H line";
inline constexpr const char *BAD_AFTER_TEXT = "%c line after the first T line";
inline constexpr const char *BAD_H_LINE =
    "H line is not 'H n areas n global symbols n banks n modes'";
inline constexpr const char *BAD_M_LINE = "M line without a module name";
inline constexpr const char *BAD_G_LINE = "G line is not 'G mode offset' and 16 bit-map bytes";
inline constexpr const char *BAD_G_MODE =
    "G line for mode %u (modes are 0 to 15, offset 0 for 2-byte values)";
// A map byte is 0x80 plus the destination bit and so can name bits 0 to 127, while a value ends at
// bit 15: 0x94 would send its bit to bit 20.
inline constexpr const char *BAD_G_ENTRY =
    "G mode %u sends value bit %d to bit %d (a value has 16 bits)";
inline constexpr const char *BAD_B_LINE =
    "B line is not 'B name base n size n map n flags n [fsfx suffix]'";
inline constexpr const char *BAD_A_LINE = "A line is not 'A name size n flags n [bank n]'";
inline constexpr const char *BAD_S_LINE = "S line is not 'S name Defn' or 'S name Refn'";
inline constexpr const char *BAD_NUMBER = "'%s' is not a number in this file's radix";
inline constexpr const char *BAD_BYTE = "'%s' is not a byte in this file's radix";
inline constexpr const char *BAD_VALUE_RANGE = "value %s does not fit in 16 bits";
inline constexpr const char *BAD_TWICE = "%s '%s' is given twice";
inline constexpr const char *BAD_COUNT = "the H line gives %u %s, the file has %u";
// Numbers start at 0 and the count is printed, so with 2 banks the valid ones are 0 and 1, and
// bank 2 is already out of range. The area numbers below count alike.
inline constexpr const char *BAD_AREA_BANK = "area '%s' names bank %u, the module has %u banks";
inline constexpr const char *BAD_T_WITHOUT_R = "T line not followed by its R or P line";
inline constexpr const char *BAD_R_WITHOUT_T = "%c line without a T line before it";
inline constexpr const char *BAD_T_LOCATION = "T line with %u bytes: the location takes 2";
inline constexpr const char *BAD_R_HEADER = "%c line does not start with 00 00 and an area number";
// A remainder is what makes the line wrong: 6 bytes are one entry and half of another.
inline constexpr const char *BAD_R_ENTRIES =
    "%c line has %u bytes after its header: entries take 4 each";
inline constexpr const char *BAD_R_AREA = "area %u, the module has %u areas";
inline constexpr const char *BAD_ENTRY_MODE = "relocation mode 0x%02X is not one kavasm writes";
// Positions count from the first location byte, and the location takes 0 and 1. A T line of 5
// bytes thus has data at 2 to 4.
inline constexpr const char *BAD_ENTRY_POSITION =
    "relocation at position %u: the T line's data holds positions 2 to %u";
inline constexpr const char *BAD_ENTRY_ORDER =
    "relocation at position %u overlaps the one before it";
// The modes a file gives are the set bits of gmodes_defined; any other mode is left as an all-zero
// map, which uses no value bit.
inline constexpr const char *BAD_ENTRY_GMODE =
    "relocation names G mode %u, which the file does not give";
inline constexpr const char *BAD_ENTRY_SYMBOL =
    "relocation names symbol %u, the module has %u symbols";
inline constexpr const char *BAD_ENTRY_AREA = "relocation names area %u, the module has %u areas";
// Position 4 is the page value, after two location bytes and two area bytes.
inline constexpr const char *BAD_P_RECORD =
    "page record is not T location, area, page and P 00 00, area [, one entry at 4]";
inline constexpr const char *BAD_P_AREA = "page record names area %u, the module has %u areas";

// Link errors (status 2).
inline constexpr const char *MSG_MODULE_LABEL = "module %s";
// Stands where a module would be named for a symbol set on the command line; the map prints it in
// its Module column.
inline constexpr const char *MSG_BY_COMMAND_LINE = "-g";
inline constexpr const char *MSG_AREA_DISAGREES = "area %s is %s in module %s but %s in module %s";
inline constexpr const char *MSG_AREA_BANKS_DISAGREE =
    "area %s is in bank %s in module %s but in bank %s in module %s";
// The two values are %s because FSFX is text while BASE, SIZE and MAP are numbers, which must be
// formatted beforehand.
inline constexpr const char *MSG_BANK_DISAGREES =
    "bank %s has %s %s in module %s but %s in module %s";
inline constexpr const char *MSG_PLACE_ABSOLUTE =
    "-b %s: area %s is absolute, its addresses are fixed by the source";
// A size of 0x10 at 0xFFF0 still fits, its last byte at 0xFFFF; 0x11 does not.
inline constexpr const char *MSG_AREA_PAST_END =
    "area %s (bank %s) at 0x%04X with size 0x%04X runs past address 0xFFFF";
// The range is the bank's, end included: base 0x8000 with size 0x4000 is 0x8000..0xBFFF, and an
// area ending at 0xC00F is 16 bytes over.
inline constexpr const char *MSG_BANK_OVERFLOW =
    "area %s overflows bank %s (0x%04X..0x%04X) by %u bytes";
// Size alone does not decide: 32 bytes at 0x20F0 end at 0x210F, in the next page.
inline constexpr const char *MSG_PAGE_OVERFLOW =
    "paged area %s (0x%04X..0x%04X) does not fit in one 256-byte page";
inline constexpr const char *MSG_OVERLAP =
    "bank %s, address 0x%04X: area %s of module %s and area %s of module %s both load it";
inline constexpr const char *MSG_LOAD_PAST_END =
    "module %s, area %s: a byte would load at 0x%X, past address 0xFFFF";
// The word module is left out before the last two names, so that either MSG_MODULE_LABEL's result
// or -g can fill them.
inline constexpr const char *MSG_DUPLICATE_SYMBOL = "symbol %s is defined by %s and by %s";
inline constexpr const char *MSG_UNDEFINED_SYMBOL = "undefined symbol %s, referred to by %s";
inline constexpr const char *MSG_UNDEFINED_START = "-e %s: no module or -g defines this symbol";
inline constexpr const char *MSG_PCR_RANGE =
    "module %s, area %s, address 0x%04X: pc-relative offset %d to %s is outside -128..127";
// The page is given by its first address: 0x0134 lies in page 0x0100, 0x0234 does not.
inline constexpr const char *MSG_DIRECT_PAGE =
    "module %s, area %s, address 0x%04X: direct-page value 0x%04X is not in page 0x%04X";
inline constexpr const char *MSG_PAGE_BOUNDARY =
    "module %s, area %s, address 0x%04X: page 0x%04X does not start on a 256-byte boundary";
// Concerns S-record and Intel HEX files, whose banks are flattened into one address range; raw
// images are built from the group itself.
inline constexpr const char *MSG_FILE_OVERLAP =
    "%s would hold banks %s and %s, which both load address 0x%04X: give one of them a file suffix (FSFX) or write a raw image (-r)";

// Warnings.
inline constexpr const char *MSG_PLACE_UNUSED = "-b %s: no module has an area of that name";
inline constexpr const char *MSG_OVERLAY_DIFFERS =
    "bank %s, address 0x%04X: module %s replaces a different byte of module %s in area %s";

// Outputs (status 3).
inline constexpr const char *MSG_CANNOT_WRITE = "cannot write %s: %s";

// The map file.
inline constexpr const char *MAP_TITLE = "kavlink map of %s\n";
// Section titles are appended as they stand, not passed through format_text; the leading newline
// sets the blank line between sections.
inline constexpr const char *MAP_MODULES = "\nModules\n";
inline constexpr const char *MAP_BANKS = "\nBanks\n";
inline constexpr const char *MAP_AREAS = "\nAreas\n";
inline constexpr const char *MAP_SYMBOLS_BY_NAME = "\nSymbols by name\n";
inline constexpr const char *MAP_SYMBOLS_BY_ADDRESS = "\nSymbols by address\n";
