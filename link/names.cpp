#include "names.h"

#include "char_class.h"

#include <algorithm>

bool same_name_any_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return fold(x) == fold(y); });
}

// Folded by kavasm's own table (looked up by the low 7 bits), so that two names are one here
// exactly when they are one for the assembler.
std::string folded_name(std::string_view name) {
    std::string key(name);
    for (char &c : key)
        c = fold(c);
    return key;
}
