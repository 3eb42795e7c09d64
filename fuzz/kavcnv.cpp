// Converts untrusted listing text as kavcnv does; the first byte picks the radix and value width.
#include "listing_columns.h"
#include "listing_convert.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    static std::FILE *sink = std::fopen("/dev/null", "w");
    static const int radixes[] = {16, 8, 10};
    const ListingLayout layout = listing_layout(radixes[data[0] % 3], 2 + (data[0] / 3) % 3);
    std::FILE *input = fmemopen(const_cast<std::uint8_t *>(data + 1), size - 1, "rb");
    if (!input)
        return 0;
    convert_listing(input, sink, layout);
    std::fclose(input);
    return 0;
}
