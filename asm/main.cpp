#include "driver.h"

int main(int argc, char **argv) { run_assembler(argc, argv); }
