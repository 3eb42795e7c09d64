// Layout: the modules' banks and areas become the link's (same name, one bank or area), and
// every area gets its start and every module part its place.
#pragma once

#include "command_line.h"
#include "link_types.h"

#include <string_view>

// Builds link.banks, link.areas, link.parts and the modules' bank and part maps. Attributes
// that two modules give differently are link errors naming both modules.
void merge_banks_and_areas(LinkState &link);

// Places the relocatable areas bank by bank (the -b placements first), and every part inside
// its area.
void place_areas(LinkState &link, const std::vector<AreaPlacement> &placements);

// After loading: every area within its bank's BASE..BASE+SIZE-1 (when the bank has a SIZE),
// and every paged area within one 256-byte page.
void check_area_bounds(LinkState &link);

// The link bank of that name (any letter case), made when there is none yet.
int bank_named(LinkState &link, std::string_view name);
// The link bank an area of no bank belongs to (_CSEG, made when no module names it).
int main_bank(LinkState &link);
