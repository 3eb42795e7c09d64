// Compresses arbitrary bytes (one bank at most) and checks that the decoder gives them back.
#include "dzip.h"
#include "dzip_decode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // Matches the output limit given to the decoder below, so a correct round trip never exceeds
    // it.
    if (size > 32768)
        size = 32768;
    const auto n = static_cast<std::int32_t>(size);
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(dzip_bound(n)) + 16);
    const std::int32_t packed_size = mydzip(packed.data(), data, n);
    // The 16 spare bytes do not loosen the check: a result above dzip_bound aborts even if it
    // fitted the buffer.
    if (packed_size < 0 || packed_size > dzip_bound(n))
        std::abort();
    std::vector<std::uint8_t> back;
    DzipDecodeResult r =
        dzip_decode(packed.data(), static_cast<std::size_t>(packed_size), 32768, back);
    // Empty input skips memcmp, whose pointers could then be null.
    if (r.status != DzipDecodeStatus::ok || back.size() != size ||
        (size && std::memcmp(back.data(), data, size) != 0))
        std::abort();
    return 0;
}
