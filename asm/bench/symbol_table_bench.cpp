// Time to write the symbol and area tables for large symbol tables: the names are sorted in
// plain byte order, and the table must stay fast for tens of thousands of symbols.
#include "asm_state.h"
#include "output/listing.h"
#include "tables.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

int symbols_made = 0;

// Adds symbols, in a scrambled name order, until the table holds `count` of them.
void grow_symbol_table(int count) {
    if (!as.dot)
        init_tables();
    for (; symbols_made < count; ++symbols_made) {
        const long k = (static_cast<long>(symbols_made) * 7919) % 1000003;
        Symbol *s = lookup_or_create("sym_" + std::to_string(k));
        s->type = SYM_DEFINED;
        s->value = static_cast<std::int32_t>(k);
    }
}

void BM_SymbolTable(benchmark::State &state) {
    grow_symbol_table(static_cast<int>(state.range(0)));
    OutputFile sink;
    open_output(sink, FileHandle(std::fopen("/dev/null", "w")));
    as.opt_paginate = 1;
    for (auto _ : state)
        list_symbol_table(sink);
    close_output(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_SymbolTable)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
