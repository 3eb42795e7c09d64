// The exact texts of kavasm's command line and fatal conditions.
#pragma once

inline constexpr const char *ASM_VERSION = "V04.11";
inline constexpr const char *CPU_NAME = "Motorola 6809";
inline constexpr const char *DEFAULT_EXTENSION = "asm";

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
