/*
 * Expands a dzip stream one token at a time, appending to `out`, which is also the window later
 * matches copy from. A token is checked whole before any of it is written, so a fault never leaves
 * half a token in the output. The caller gets a status with the faulty token's offset, and the
 * status can then be turned into message text.
 */
#include "dzip_decode.h"

DzipDecodeResult dzip_decode(const std::uint8_t *stream, std::size_t size, std::size_t limit,
                             std::vector<std::uint8_t> &out) {
    out.clear();
    std::size_t at = 0;
    while (at < size) {
        const std::size_t token_start = at;
        auto fault = [&](DzipDecodeStatus status) { return DzipDecodeResult{status, token_start}; };
        std::uint8_t b0 = stream[at++];
        if (b0 < 0x80) {
            std::size_t run = 0x80u - b0;
            if (size - at < run)
                return fault(DzipDecodeStatus::truncated_token);
            // `out` never grows past `limit`, so this subtraction cannot wrap below zero.
            if (limit - out.size() < run)
                return fault(DzipDecodeStatus::output_too_long);
            out.insert(out.end(), stream + at, stream + at + run);
            at += run;
            continue;
        }
        if (at == size)
            return fault(DzipDecodeStatus::truncated_token);
        std::uint8_t b1 = stream[at++];
        std::size_t distance = 0;
        std::size_t length = 0;
        if (b1 < 0x80) {
            distance = 0x100u - b0;
            length = 0x80u - b1;
        } else {
            if (at == size)
                return fault(DzipDecodeStatus::truncated_token);
            std::uint8_t b2 = stream[at++];
            // With b0 = 0xE0 and b1 = 0x80 this is 0x4000 - 0x60 * 128 = 4096; 0xFF and 0xFF give
            // 1, so the distance is never 0.
            distance = 0x4000u - ((b0 & 0x7Fu) * 128u + (b1 & 0x7Fu));
            length = (0x80u - b2) & 0xFFu;
            if (length == 0)
                length = 256;
        }
        if (distance > out.size())
            return fault(DzipDecodeStatus::distance_too_far);
        if (limit - out.size() < length)
            return fault(DzipDecodeStatus::output_too_long);
        // Byte by byte: the source may overlap what this match writes.
        std::size_t from = out.size() - distance;
        // `from` is an index because push_back may move the buffer. Distance 1 with length 5
        // repeats the last byte five times.
        for (std::size_t i = 0; i < length; ++i) {
            std::uint8_t byte = out[from + i];
            out.push_back(byte);
        }
    }
    return {};
}

const char *dzip_decode_message(DzipDecodeStatus status) {
    switch (status) {
    case DzipDecodeStatus::ok: return "ok";
    case DzipDecodeStatus::truncated_token: return "stream ends inside a token";
    case DzipDecodeStatus::distance_too_far: return "match reaches before the bank start";
    case DzipDecodeStatus::output_too_long: return "decodes to more bytes than a bank holds";
    }
    return "unknown fault";
}
