// Decodes an untrusted dzip stream: any bytes at all must be refused or decoded within the limit.
#include "dzip_decode.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::uint8_t> out;
    DzipDecodeResult r = dzip_decode(data, size, 32768, out);
    if (out.size() > 32768 || (r.status == DzipDecodeStatus::ok && r.stream_offset > size))
        std::abort();
    return 0;
}
