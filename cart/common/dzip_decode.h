// Decoding a stored dzip bank read from an untrusted file: every token is checked against the
// stream end, the output produced so far and the output limit before a byte is copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class DzipDecodeStatus {
    ok,
    truncated_token,  // the stream ends inside a token or a literal run
    distance_too_far, // a match reaches before the first byte of the bank
    output_too_long,  // the bank decodes to more than the limit
};

struct DzipDecodeResult {
    DzipDecodeStatus status = DzipDecodeStatus::ok;
    std::size_t stream_offset = 0; // where the faulty token starts
};

// Decodes `size` stream bytes into `out` (cleared first), never producing more than `limit`
// bytes. On a fault `out` holds what was decoded before the faulty token.
DzipDecodeResult dzip_decode(const std::uint8_t *stream, std::size_t size, std::size_t limit,
                             std::vector<std::uint8_t> &out);

// A short English description of a decode status, for messages.
const char *dzip_decode_message(DzipDecodeStatus status);
