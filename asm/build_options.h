// The long options that fit the assembler into a build: --include-dir, --define, --depfile and
// --diagnostics=gnu. They are whole arguments beginning with "--", which no option letter
// group can be, so they may stand anywhere among the arguments.
#pragma once

// Applies one argument beginning with "--"; false when it is none of the long options above or
// its value is missing or malformed (the caller then shows the usage, as for a bad letter).
bool apply_long_option(const char *arg);

// Assigns every --define in the order given, as lines "NAME = VALUE" before the first line of
// the pass would. In the final pass the errors of each are reported, naming the argument.
void apply_command_line_defines();
