// The exact texts kavasm writes: its usage text, the messages of fatal conditions and of error
// letters, and the page header of its listing.
#pragma once

inline constexpr const char *ASM_VERSION = "V04.11";
inline constexpr const char *CPU_NAME = "Motorola 6809";
inline constexpr const char *DEFAULT_EXTENSION = "asm";

// Usage text: the banner with the version and processor, then each line with "%s\n".
inline constexpr const char *MSG_BANNER = "\nKavrix Assembler %s  (%s)\n\n";
inline constexpr const char *USAGE_LINES[] = {
    "Usage: [-options] file1 [file2 file3 ...]",
    "  -d   Decimal listing",
    "  -q   Octal   listing",
    "  -x   Hex     listing (default)",
    "  -g   Undefined symbols made global",
    "  -a   All user symbols made global",
    "  -b   Display .define substitutions in listing",
    "  -bb  and display without .define substitutions",
    "  -c   Enable instruction cycle count in listing",
    "  -j   Enable NoICE Debug Symbols",
    "  -y   Enable SDCC  Debug Symbols",
    "  -l   Create list   output file1[.lst]",
    "  -o   Create object output file1[.rel]",
    "  -s   Create symbol output file1[.sym]",
    "  -p   Disable listing pagination",
    "  -u   Disable .list/.nlist processing",
    "  -w   Wide listing format for symbol table",
    "  -z   Disable case sensitivity for symbols",
    "  -f   Flag relocatable references by  `   in listing file",
    "  -ff  Flag relocatable references by mode in listing file",
    "",
};

// --help: the usage and one line per option, on standard output.
inline constexpr const char *MSG_HELP =
    "Usage: kavasm [-options] [--long-options] file1 [file2 ... file6]\n"
    "Assembles up to six 6809 source files as one program, in three passes; the output files are\n"
    "named after file1. Option letters may be grouped, in either case, and come before the first\n"
    "file; long options may stand anywhere.\n"
    "  -l                     create the listing file1.lst\n"
    "  -o                     create the object file file1.rel\n"
    "  -s                     create the symbol file file1.sym (else the tables end the listing)\n"
    "  -x                     hexadecimal numbers in listing, symbol and object file (default)\n"
    "  -q                     octal numbers\n"
    "  -d                     decimal numbers\n"
    "  -g                     undefined symbols made global\n"
    "  -a                     all user symbols made global\n"
    "  -b                     show lines after .define substitution in the listing\n"
    "  -bb                    and each step of the substitution\n"
    "  -c                     instruction cycle counts in the listing\n"
    "  -j                     NoICE debug symbols (also writes the object file)\n"
    "  -y                     SDCC debug symbols\n"
    "  -p                     no listing pagination\n"
    "  -u                     ignore .list/.nlist (and wide symbol table)\n"
    "  -w                     wide symbol table\n"
    "  -z                     symbol and .define names ignore case\n"
    "  -f                     flag relocatable bytes in the listing with `\n"
    "  -ff                    flag relocatable bytes by relocation mode\n"
    "  --include-dir=DIR      look for .include files not found in DIR too (repeatable)\n"
    "  --define=NAME[=VALUE]  NAME = VALUE (1 when not given) before every pass (repeatable)\n"
    "  --depfile=FILE         write a make rule: the outputs depend on every file read\n"
    "  --diagnostics=gnu      report errors as FILE:LINE: error: MESSAGE [letter]\n"
    "  --help                 show this help\n"
    "  --version              show the version\n"
    "Exit status: 0 assembled, 1 no source file, 2 errors in the source, 3 fatal.\n";

// Fatal conditions (status 3). The name of a file that is too long is printed whole, with no
// newline after it.
inline constexpr const char *MSG_TOO_MANY_FILES = "too many input files\n";
inline constexpr const char *MSG_NAME_TOO_LONG = "File Specification %.*s is too long.";
inline constexpr const char *MSG_CANNOT = "%s: cannot %s.\n";
inline constexpr const char *MSG_CANNOT_OPEN = "open";
inline constexpr const char *MSG_CANNOT_CREATE = "create";
inline constexpr const char *MSG_CANNOT_WRITE = "write";
// --depfile: a file name with a line end in it cannot stand in a make rule.
inline constexpr const char *MSG_NOT_IN_MAKE_RULE = "%s: cannot name %s in a make rule.\n";
inline constexpr const char *MSG_OUT_OF_SPACE = "Out of space!\n";

// Error letters: the report of a line ("?Kavrix-Error-<", the letters, then the place) and one
// message line per letter, indented by fourteen blanks.
inline constexpr const char *MSG_REPORT_START = "?Kavrix-Error-<";
inline constexpr const char *MSG_REPORT_PLACE = "> in line %d of %s\n";
inline constexpr const char *MSG_REPORT_END_OF_ASSEMBLY = "?Kavrix-Error-<i> at end of assembly\n";
inline constexpr const char *MSG_REPORT_MESSAGE = "              %s\n";
// After the report of a line of an expansion: the macro (or the block: ".rept", ".irp", ".irpc")
// and the place of the body line that produced it.
inline constexpr const char *MSG_REPORT_EXPANDED_MACRO =
    "              expanded from macro %s at line %u of %s\n";
inline constexpr const char *MSG_REPORT_EXPANDED_BLOCK =
    "              expanded from %s at line %u of %s\n";
// Looked up by the letter in the second character of each text.
inline constexpr const char *ERROR_MESSAGES[] = {
    "<.> use \". = . + <arg>\" not \". = <arg>\"",
    "<a> machine specific addressing or addressing mode error",
    "<b> address / direct page boundary error",
    "<d> direct page addressing error",
    "<i> .include file error or an .if/.endif mismatch",
    "<m> multiple definitions error",
    "<o> .org in REL area or directive / mnemonic error",
    "<p> phase error: label location changing between passes 2 and 3",
    "<q> missing or improper operators, terminators, or delimiters",
    "<r> relocation error",
    "<s> string substitution / recursion error",
    "<u> undefined symbol encountered during assembly",
    "<z> divide by zero or mod of zero error",
};
// The message of `.error` and `.assume` (letter e): the line itself, at most 127 characters.
inline constexpr const char *MSG_ERROR_DIRECTIVE = "<e> %.*s";

// The object writer's own diagnostics for a relocated value without a base (not error letters).
inline constexpr const char *MSG_NULL_POINTER_VALUE = "?Kavrix-OUTRXB-NULL-POINTER error.\n\n";
inline constexpr const char *MSG_NULL_POINTER_PAGE = "?Kavrix-OUTDP-NULL-POINTER error.\n\n";

// Listing and symbol file: the page header, the table subtitles and the sort's failure.
inline constexpr const char *MSG_PAGE_HEADER = "\fKavrix Assembler %s  (%s), page %u.\n";
inline constexpr const char *MSG_RADIX_LINES[] = {"Hexidecimal [%d-Bits]\n", "Octal [%d-Bits]\n",
                                                  "Decimal [%d-Bits]\n"};
inline constexpr const char *MSG_SYMBOL_TABLE = "Symbol Table";
inline constexpr const char *MSG_AREA_TABLE = "Area Table";
inline constexpr const char *MSG_NO_ROOM_TO_SORT = "Insufficient space to build Symbol Table.\n";
