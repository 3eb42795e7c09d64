// --depfile: a make rule saying that the files kavasm wrote depend on every file it read, in the
// form compilers write with -MD, for make and for CMake's depfile support.
#pragma once

#include <string>

// `name` as make reads it back in a rule: blanks and '#' escaped with a backslash (backslashes
// before a blank doubled), '$' doubled. False for a name no rule can hold (one with a line end).
bool escape_for_make(const std::string &name, std::string &escaped);

// Writes the rule "OUTPUTS: SOURCE INCLUDE..." to the --depfile file, replacing it; empty when
// no output file was written. A file that cannot be written, or a name that cannot be put in
// the rule, is fatal.
void write_depfile();
