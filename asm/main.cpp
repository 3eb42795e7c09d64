/*
 * Runs the assembler; a thrown AssemblerExit carries the exit status, a plain return gives 0.
 */
#include "driver.h"

int main(int argc, char **argv) {
    try {
        run_assembler(argc, argv);
    } catch (const AssemblerExit &done) {
        return done.status;
    }
}
