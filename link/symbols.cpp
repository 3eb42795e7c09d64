/*
 * Gives every symbol of the link its final value in two passes. resolve_symbols first enters the
 * modules' definitions and then the command line's into the table of globals; after that the
 * modules' references are looked up, so a module may refer to a name that a later one defines.
 * Relocatable values are built from the starts in link.parts, which must be final by then.
 * Duplicate and undefined names are reported to link.diag and the work goes on, so one run lists
 * them all.
 */
#include "symbols.h"

#include "diagnostics.h"
#include "messages.h"
#include "text_format.h"

namespace {

// The first definition of a name stands; a later one is reported and dropped. global_index holds
// positions in link.globals, so the two must grow together.
void define_global(LinkState &link, GlobalSymbol symbol) {
    const auto found = link.global_index.find(symbol.name);
    if (found != link.global_index.end()) {
        const GlobalSymbol &first = link.globals[static_cast<std::size_t>(found->second)];
        link_error(link.diag, format_text(MSG_DUPLICATE_SYMBOL, symbol.name.c_str(),
                                          module_label(link, first.module).c_str(),
                                          module_label(link, symbol.module).c_str()));
        return;
    }
    // The size before push_back is the position the symbol will get, and the name must be copied
    // before symbol is moved from.
    link.global_index.emplace(symbol.name, static_cast<int>(link.globals.size()));
    link.globals.push_back(std::move(symbol));
}

// A Def's final value: its part's start plus its value (absolute symbols as they are).
std::uint32_t defined_value(const LinkState &link, std::size_t module, const ObjSymbol &symbol) {
    if (symbol.area < 0)
        return symbol.value;
    const int part = link.links[module].part[static_cast<std::size_t>(symbol.area)];
    // The sum wraps at 16 bits: a part at 0xFFF0 and a value of 0x20 give 0x0010.
    return (link.parts[static_cast<std::size_t>(part)].start + symbol.value) & 0xFFFF;
}

void define_module_symbols(LinkState &link) {
    for (std::size_t m = 0; m < link.modules.size(); ++m) {
        for (const ObjSymbol &symbol : link.modules[m].symbols) {
            if (!symbol.defined || symbol.name == ABS_SYMBOL)
                continue;
            GlobalSymbol global;
            global.name = symbol.name;
            global.value = defined_value(link, m, symbol);
            global.module = static_cast<int>(m);
            if (symbol.area >= 0)
                global.area =
                    link.parts[static_cast<std::size_t>(
                                   link.links[m].part[static_cast<std::size_t>(symbol.area)])]
                        .area;
            define_global(link, std::move(global));
        }
    }
}

// Every module's symbols by object index; undefined Refs listed once each, in the order they
// were first met, with every module that refers to them.
void resolve_module_symbols(LinkState &link) {
    // Modules are visited in ascending order, so remembering the last one is enough to list each
    // module once; -1 matches no module index.
    struct Undefined {
        std::string modules; // "module a, module b"
        int last_module = -1;
    };
    std::vector<std::string> undefined_order;
    std::unordered_map<std::string, Undefined> undefined;
    for (std::size_t m = 0; m < link.modules.size(); ++m) {
        ModuleLinks &links = link.links[m];
        for (const ObjSymbol &symbol : link.modules[m].symbols) {
            // A symbol the module defines takes its own value, not the table's, so after a
            // duplicate definition each module keeps its own.
            std::optional<std::uint32_t> value;
            if (symbol.name == ABS_SYMBOL)
                value = 0;
            else if (symbol.defined)
                value = defined_value(link, m, symbol);
            else
                value = global_value(link, symbol.name);
            // Unknown symbols get an entry too (0 and false), or the positions after them would no
            // longer match the object's symbol indexes.
            links.symbol_value.push_back(value.value_or(0));
            links.symbol_known.push_back(value.has_value());
            if (value)
                continue;
            auto [entry, is_new] = undefined.try_emplace(symbol.name);
            if (is_new)
                undefined_order.push_back(symbol.name);
            if (entry->second.last_module == static_cast<int>(m))
                continue;
            if (!entry->second.modules.empty())
                entry->second.modules += ", ";
            entry->second.modules += module_label(link, static_cast<int>(m));
            entry->second.last_module = static_cast<int>(m);
        }
    }
    for (const std::string &name : undefined_order)
        link_error(link.diag, format_text(MSG_UNDEFINED_SYMBOL, name.c_str(),
                                          undefined[name].modules.c_str()));
}

} // namespace

std::optional<std::uint32_t> global_value(const LinkState &link, const std::string &name) {
    if (name == ABS_SYMBOL)
        return 0;
    const auto found = link.global_index.find(name);
    if (found == link.global_index.end())
        return std::nullopt;
    return link.globals[static_cast<std::size_t>(found->second)].value;
}

void resolve_symbols(LinkState &link, const std::vector<SymbolDefinition> &definitions) {
    // Modules go first, so where -g repeats a name of theirs, the -g definition is the one
    // refused.
    define_module_symbols(link);
    for (const SymbolDefinition &definition : definitions) {
        GlobalSymbol global;
        global.name = definition.name;
        global.value = definition.value;
        define_global(link, std::move(global));
    }
    resolve_module_symbols(link);
}
