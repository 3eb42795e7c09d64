// Symbol resolution: every Def becomes a global with its final value, every Ref finds one.
#pragma once

#include "command_line.h"
#include "link_types.h"

#include <optional>

// The name every module defines as absolute 0, which is never a multiple definition.
inline constexpr const char *ABS_SYMBOL = ".__.ABS.";

// Fills link.globals and every module's symbol values (after place_areas). Names defined twice,
// and Refs that nothing defines, are link errors.
void resolve_symbols(LinkState &link, const std::vector<SymbolDefinition> &definitions);

// The value of a global symbol, if something defines it.
std::optional<std::uint32_t> global_value(const LinkState &link, const std::string &name);
