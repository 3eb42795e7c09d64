// kavlink's command line: object files, output choices, placements and definitions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AreaPlacement {
    std::string area; // compared without regard to case
    std::uint32_t address = 0;
};

struct SymbolDefinition {
    std::string name;
    std::uint32_t value = 0;
};

struct LinkOptions {
    std::vector<std::string> files; // ".rel" added where a name has no extension
    std::string output_base;        // NAME of NAME.s19 ...
    bool srec = false;
    bool ihex = false;
    bool raw = false;
    bool map = false;
    std::vector<AreaPlacement> placements;     // one per area, the last -b wins
    std::vector<SymbolDefinition> definitions; // one per name, the last -g wins
    std::string start_symbol;                  // -e SYMBOL; empty when -e gave an address
    std::uint32_t start_address = 0;
    std::uint8_t fill = 0xFF;
};

enum class CommandLineResult { link, help, version, usage_error };

// Reads the arguments (argv[0] excluded). On a usage error `problem` says what was wrong.
CommandLineResult read_command_line(const std::vector<std::string> &args, LinkOptions &options,
                                    std::string &problem);

// A number as the command line writes it: decimal, 0x/0X hexadecimal or $ hexadecimal, at most
// `max`.
std::optional<std::uint32_t> parse_command_number(std::string_view text, std::uint32_t max);

// "dir/prog" -> "dir/prog.rel"; a name that has an extension is kept.
std::string object_file_name(const std::string &name);
// "dir/prog.rel" -> "dir/prog": the default output base name.
std::string without_extension(const std::string &name);
