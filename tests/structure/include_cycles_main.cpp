// include_cycles DIR...: fails (status 1) when the units of a source tree include each other in
// a cycle, naming the units of each cycle. CI runs it over the assembler, whose layers may only
// use the ones below them.
#include "include_graph.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fputs("usage: include_cycles DIR...\n", stderr);
        return 2;
    }
    int found = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto &cycle : include_graph::cycles(include_graph::read_graph(argv[i]))) {
            std::printf("include cycle in %s:", argv[i]);
            for (const std::string &unit : cycle)
                std::printf(" %s", unit.c_str());
            std::printf("\n");
            ++found;
        }
    }
    return found ? 1 : 0;
}
