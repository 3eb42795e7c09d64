/*
 * Turns the arguments into a LinkOptions record in one pass from left to right, then fills in
 * defaults. read_command_line takes file names itself and hands option groups to an
 * ArgumentReader, which shares its cursor, so an option can consume the argument after it. Failure
 * travels back as false with the reason in the shared problem text. Numbers are range-checked
 * here, while area and symbol names are stored without being looked up.
 */
#include "command_line.h"

#include "messages.h"
#include "names.h"
#include "text_format.h"

#include <algorithm>

namespace {

// Offset of the extension's dot in the last path component, or npos. A leading dot (".hidden")
// is part of the name.
std::size_t extension_dot(const std::string &name) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.find_last_of('.');
    // The second test rejects a dot in a directory name as well as a leading one: in "a.b/prog"
    // the last dot is at 1 and the component starts at 4, so there is no extension.
    if (dot == std::string::npos || dot <= start)
        return std::string::npos;
    return dot;
}

int digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than either radix, so the caller's single d >= radix test rejects non-digits together
    // with digits such as 'a' in a decimal number.
    return 99;
}

// Splits NAME=VALUE; false when there is no '=' or no name.
bool split_assignment(const std::string &text, std::string &name, std::string &value) {
    // The first '=' divides the text, so the value may hold further ones. An empty value passes
    // here and is refused later by the number parser.
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    name = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// Holds references to the caller's objects and must not outlive them. next is the index of the
// first argument not yet consumed.
struct ArgumentReader {
    const std::vector<std::string> &args;
    LinkOptions &options;
    std::string &problem;
    std::size_t next = 0;

    bool fail(const std::string &text) {
        problem = text;
        return false;
    }

    // Writes out only on success. max has to be 0xFF or 0xFFFF, because the message can name only
    // these two limits.
    bool number(char letter, const std::string &text, std::uint32_t max, std::uint32_t &out) {
        const auto value = parse_command_number(text, max);
        if (!value)
            return fail(
                format_text(MSG_BAD_NUMBER, letter, text.c_str(), max == 0xFF ? "0xFF" : "0xFFFF"));
        out = *value;
        return true;
    }

    bool place(const std::string &text) {
        std::string area, address_text;
        std::uint32_t address = 0;
        if (!split_assignment(text, area, address_text))
            return fail(format_text(MSG_BAD_ASSIGNMENT, 'b', text.c_str()));
        if (!number('b', address_text, 0xFFFF, address))
            return false;
        auto &list = options.placements;
        // Both checks come before this erase, so a bad value leaves the earlier placement in
        // place. After CODE=0x1000 and then code=0x2000 one entry remains, code at 0x2000, at the
        // end of the list.
        list.erase(std::remove_if(
                       list.begin(), list.end(),
                       [&](const AreaPlacement &p) { return same_name_any_case(p.area, area); }),
                   list.end());
        list.push_back({area, address});
        return true;
    }

    bool define(const std::string &text) {
        std::string name, value_text;
        std::uint32_t value = 0;
        if (!split_assignment(text, name, value_text))
            return fail(format_text(MSG_BAD_ASSIGNMENT, 'g', text.c_str()));
        if (!number('g', value_text, 0xFFFF, value))
            return false;
        auto &list = options.definitions;
        // Symbol names are compared exactly, unlike area names: Foo and foo are two definitions.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const SymbolDefinition &d) { return d.name == name; }),
                   list.end());
        list.push_back({name, value});
        return true;
    }

    bool start(const std::string &text) {
        if (text.empty())
            return fail(format_text(MSG_MISSING_VALUE, 'e'));
        // What reads as a number is an address ($abc included); a symbol name never starts
        // with a digit.
        if (const auto value = parse_command_number(text, 0xFFFF)) {
            // Without this an earlier -e SYMBOL would still stand beside the new address.
            options.start_symbol.clear();
            options.start_address = *value;
            return true;
        }
        // The text has already failed to parse, as 12ab or 70000 would, so this second attempt
        // fails too and serves to set the bad-number message.
        if (text[0] >= '0' && text[0] <= '9')
            return number('e', text, 0xFFFF, options.start_address);
        options.start_symbol = text;
        return true;
    }

    bool value_option(char letter, const std::string &value) {
        std::uint32_t fill = 0;
        switch (letter) {
        case 'o':
            if (value.empty())
                return fail(format_text(MSG_MISSING_VALUE, 'o'));
            options.output_base = value;
            return true;
        case 'b': return place(value);
        case 'g': return define(value);
        case 'e': return start(value);
        case 'F':
            if (!number('F', value, 0xFF, fill))
                return false;
            // The limit of 0xFF given to number makes this narrowing lossless.
            options.fill = static_cast<std::uint8_t>(fill);
            return true;
        default: return false;
        }
    }

    // A group of flag letters (-srm); a value letter takes the rest of the argument or, when
    // nothing follows it, the next argument (-b _CODE=0x8000 or -b_CODE=0x8000).
    bool option_group(const std::string &arg) {
        for (std::size_t i = 1; i < arg.size(); ++i) {
            const char letter = arg[i];
            switch (letter) {
            case 's': options.srec = true; break;
            case 'i': options.ihex = true; break;
            case 'r': options.raw = true; break;
            case 'm': options.map = true; break;
            case 'o':
            case 'b':
            case 'g':
            case 'e':
            case 'F': {
                // In -sofoo the o takes "foo" from the same argument; in -so foo it is the last
                // letter and takes the next one. Either way the group ends here.
                if (i + 1 < arg.size())
                    return value_option(letter, arg.substr(i + 1));
                if (next >= args.size())
                    return fail(format_text(MSG_MISSING_VALUE, letter));
                // Moving the shared cursor keeps read_command_line from taking the value for a
                // file name. The value is accepted even if it begins with a dash.
                return value_option(letter, args[next++]);
            }
            default: return fail(format_text(MSG_UNKNOWN_OPTION, arg.c_str()));
            }
        }
        return true;
    }
};

} // namespace

std::optional<std::uint32_t> parse_command_number(std::string_view text, std::uint32_t max) {
    int radix = 10;
    // The size tests demand a digit after the prefix. A bare "0x" or "$" is therefore read as
    // decimal and fails on its 'x' or '$'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        radix = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '$') {
        radix = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int d = digit_value(c);
        if (d >= radix)
            return std::nullopt;
        value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        // Testing after each digit keeps the 64-bit value from wrapping however long the text is.
        // With max 0xFF, "0x1FF" goes 1, 0x1F, 0x1FF and is refused at the third digit.
        if (value > max)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::string object_file_name(const std::string &name) {
    return extension_dot(name) == std::string::npos ? name + ".rel" : name;
}

std::string without_extension(const std::string &name) {
    const std::size_t dot = extension_dot(name);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// problem must be empty on entry, since a non-empty text is taken as the reason already found.
// Help and version return at once, before later arguments are read or the presence of a file is
// checked.
CommandLineResult read_command_line(const std::vector<std::string> &args, LinkOptions &options,
                                    std::string &problem) {
    ArgumentReader reader{args, options, problem};
    while (reader.next < args.size()) {
        // The cursor moves past this argument first, so that option_group finds a separate value
        // at next.
        const std::string &arg = args[reader.next++];
        if (arg == "-h" || arg == "--help")
            return CommandLineResult::help;
        if (arg == "--version")
            return CommandLineResult::version;
        if (arg.size() > 1 && arg[0] == '-') {
            // Long options other than those above skip option_group, leave problem empty and get
            // the general message below.
            if (arg[1] == '-' || !reader.option_group(arg)) {
                if (problem.empty())
                    problem = format_text(MSG_UNKNOWN_OPTION, arg.c_str());
                return CommandLineResult::usage_error;
            }
        } else if (arg == "-") {
            problem = format_text(MSG_UNKNOWN_OPTION, arg.c_str());
            return CommandLineResult::usage_error;
        } else {
            options.files.push_back(object_file_name(arg));
        }
    }
    if (options.files.empty()) {
        problem = MSG_NO_FILE;
        return CommandLineResult::usage_error;
    }
    // The map does not count as an image format, so -m alone still produces S-records.
    if (!options.srec && !options.ihex && !options.raw)
        options.srec = true;
    // Needs the check for an empty file list above, because it reads the first file: "main.rel"
    // gives "main".
    if (options.output_base.empty())
        options.output_base = without_extension(options.files.front());
    return CommandLineResult::link;
}
