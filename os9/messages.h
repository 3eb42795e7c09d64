// Every text kavos9 writes, together so they can be checked against each other. The odd spellings
// and brackets ("Unkown", "((reclen)", "{data)", "(chsum)") are the program's own and are kept.
#pragma once

#include "text_format.h"

#include <cstdio>
#include <string>

inline constexpr const char *OS9_VERSION = "V05.00";
inline constexpr const char *MSG_BANNER = "\nKavrix S19 to OS9 Binary Module Translator %s\n\n";
inline constexpr const char *MSG_USAGE = "Usage: file [-o ofile]\n";
// --help and --version (on standard output); the own version is the banner's words.
inline constexpr const char *OWN_VERSION = "Kavrix S19 to OS9 Binary Module Translator V05.00";
inline constexpr const char *MSG_HELP =
    "Usage: kavos9 file [-o ofile]\n"
    "Translates the S1 records of an S-record file into an OS-9 module, filling in the header\n"
    "parity and the module CRC. Arguments may come in any order.\n"
    "  -o ofile   output file (default: the input's name with the extension .os9)\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

// Command line and files.
inline constexpr const char *MSG_MISSING_OUTPUT = "Missing argument for -o.\r\n";
inline constexpr const char *MSG_UNKNOWN_OPTION = "Unkown option -%c ignored\n";
inline constexpr const char *MSG_TOO_MANY_FILES = "\r\nToo many files.\r\n";
inline constexpr const char *MSG_INPUT_NOT_OPENED = "\r\nFile %s not opened\r\n";
inline constexpr const char *MSG_OUTPUT_NOT_OPENED = "\r\nOS9 Output File %s not opened.\r\n";
inline constexpr const char *MSG_OUTPUT_ERROR = "OS9 Output File Error.\r\n";

// S1 record fields: the line ended before the field, or held a non-hexadecimal character.
inline constexpr const char *MSG_EOL_COUNT = "Unexpected End-Of-Line in line %d ((reclen).\r\n";
inline constexpr const char *MSG_EOL_ADDRESS = "Unexpected End-Of-Line in line %d (addr).\r\n";
inline constexpr const char *MSG_EOL_DATA = "Unexpected End-Of-Line in line %d {data).\r\n";
inline constexpr const char *MSG_EOL_CHECKSUM = "Unexpected End-Of-Line in line %d (chksum).\r\n";
inline constexpr const char *MSG_HEX_COUNT = "Non Hex Character in line %d (reclen).\r\n";
inline constexpr const char *MSG_HEX_ADDRESS = "Non Hex Character in line %d (addr).\r\n";
inline constexpr const char *MSG_HEX_DATA = "Non Hex Character in line %d (data).\r\n";
inline constexpr const char *MSG_HEX_CHECKSUM = "Non Hex Character in line %d (chsum).\r\n";
inline constexpr const char *MSG_CHECKSUM = "CheckSum Error in line %d.\r\n";

// Module checks, in the order they are made.
inline constexpr const char *MSG_TOO_SMALL = "OS9 Module Size Too Small.\r\n";
inline constexpr const char *MSG_TOO_LARGE = "OS9 Module Size Too Large.\r\n";
inline constexpr const char *MSG_BAD_SYNC = "OS9 Module ID not correct.\r\n";
inline constexpr const char *MSG_BAD_PARITY_PLACEHOLDER =
    "OS9 Initial Header Checksum not correct.\r\n";
inline constexpr const char *MSG_BAD_CRC_PLACEHOLDER = "OS9 Initial Module CRC not correct.\r\n";
inline constexpr const char *MSG_CRC_FAILED = "Error Calculating OS9 CRC.\r\n";
