// Symbol, area, bank and mnemonic tables, with the memory and string storage behind them.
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
void switch_area(Area *area);
void check_phase(Area *area, std::int32_t value);
void make_undefined_global();
void make_defined_global();

// Memory exhaustion anywhere ends the run with "Out of space!" and status 3.
void *allocate(std::size_t size);
const char *store_string(std::string_view text);

// Label definitions (statement processor).
void define_label(Symbol *sym, bool global);
void define_temp_label(std::int32_t number);
TempSymbol *find_temp_label(std::int32_t number);

// Name comparisons: mnemonics, areas and banks ignore case; symbols and defines follow -z.
bool names_equal_folded(std::string_view a, std::string_view b);
bool symbol_names_equal(std::string_view a, std::string_view b);
