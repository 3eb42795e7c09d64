// Scans untrusted listing text as kavscn does; the first byte picks the radix, the value width
// and whether relocation markers are ignored.
#include "listing_columns.h"
#include "listing_scan.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    static std::FILE *sink = std::fopen("/dev/null", "w");
    static const int radixes[] = {16, 8, 10};
    const ListingLayout layout = listing_layout(radixes[data[0] % 3], 2 + (data[0] / 3) % 3);
    const bool ignore_markers = (data[0] & 0x80) != 0;
    std::FILE *input = fmemopen(const_cast<std::uint8_t *>(data + 1), size - 1, "rb");
    if (!input)
        return 0;
    const ScanCounts counts = scan_listing(input, sink, layout, ignore_markers);
    std::fclose(input);
    if (counts.code_errors < 0 || counts.code_errors > counts.compared_lines)
        std::abort();
    return 0;
}
