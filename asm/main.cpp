#include <cstdio>
#include <cstdlib>

#include "driver.h"

int main(int argc, char **argv) {
    const int status = run_assembler(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    return status; // the leak check runs at the exit
#else
    // Every file is closed by now. The tables of a large program are given back by the system
    // when the process ends: freeing them one by one first would cost the run a few percent.
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}
