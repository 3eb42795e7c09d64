// Reads untrusted object file text as kavlink does and, when the reader accepts it, links it
// into every output format and the map, so that relocation and the writers meet whatever the
// reader lets through.
#include "link.h"
#include "map_file.h"
#include "object_reader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    LinkState link;
    link.modules.emplace_back();
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (!read_object_text("fuzz.rel", text, link.modules.front()).empty())
        return 0;
    LinkOptions options;
    options.srec = options.ihex = options.raw = true;
    options.output_base = "fuzz";
    options.placements.push_back({"_CODE", 0xC000});
    link_modules(link, options);
    (void)build_images(link, options, start_address(link, options));
    (void)map_text(link, options.output_base);
    return 0;
}
