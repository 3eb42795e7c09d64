#include "output_name.h"

std::string default_output_name(const std::string &input_name) {
    constexpr const char *extension = ".os9";
    const std::size_t name_start = input_name.find_last_of('/') + 1; // npos + 1 == 0
    const std::size_t dot = input_name.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    const bool has_extension = dot != std::string::npos && dot > name_start;
    std::string name = has_extension ? input_name.substr(0, dot) : input_name;
    name += extension;
    if (name == input_name)
        name += extension;
    return name;
}
