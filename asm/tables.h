// Symbol, area, bank and mnemonic tables, with the string storage behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "asm_state.h"

void init_tables();
Mnemonic *find_mnemonic(std::string_view name);
Symbol *find_symbol(std::string_view name);
Symbol *lookup_or_create(std::string_view name);
Area *find_area(std::string_view name);
Bank *find_bank(std::string_view name);
Area *area_by_number(int number);
Bank *bank_by_number(int number);
// The flags the object file gives an area: both attribute pairs shown as given, and OVR or ABS
// given alone shows both (the linker then places the area at 0).
unsigned printed_area_flags(const Area &area);
// Error p when a label's area or value differs from the previous pass; `label` names it.
void check_phase(Area *area, std::int32_t value, const ErrorSubject &label = {});
void make_undefined_global();
void make_defined_global();

// A copy of `text` in the string pool, which lives as long as the tables.
const char *store_string(std::string_view text);

// Label definitions (statement processor).
void define_label(Symbol *sym, bool global);
void define_temp_label(std::int32_t number);
TempSymbol *find_temp_label(std::int32_t number);

// Name comparison without regard to case: mnemonics, areas and banks always, symbols and
// defines under -z.
bool names_equal_folded(std::string_view a, std::string_view b);
