/*
 * Compresses greedily: at each position it finds the longest match, then either writes it or adds
 * one byte to the waiting literals. Literals go out before a match, when 128 are waiting, and at
 * the end.
 */
#include "dzip_oracle.h"

#include <algorithm>

std::vector<std::uint8_t> dzip_exhaustive(const std::vector<std::uint8_t> &input) {
    const std::int32_t size = std::int32_t(input.size());
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> run;
    auto dump_run = [&] {
        if (run.empty())
            return;
        // A count byte of 0x7F means 1 literal and 0x00 means 128, so the top bit stays clear;
        // match tokens have it set.
        out.push_back(std::uint8_t(0x80 - run.size()));
        out.insert(out.end(), run.begin(), run.end());
        run.clear();
    };
    std::int32_t pos = 0;
    while (pos < size) {
        const std::int32_t remaining = size - pos;
        std::int32_t best_length = 0;
        std::int32_t best_distance = 0;
        for (std::int32_t d = 1; d <= 4096 && d <= pos; ++d) {
            std::int32_t length = 0;
            while (length < 256 && length < remaining &&
                   input[pos - d + length] == input[pos + length])
                ++length;
            // Strictly greater, so the nearest distance wins a tie.
            if (length > best_length) {
                best_length = length;
                best_distance = d;
            }
        }
        const bool pending = !run.empty();
        const bool take =
            (best_distance <= 128 && (best_length >= 3 || (best_length == 2 && !pending))) ||
            best_length >= 4 || (best_length == 3 && !pending);
        if (take) {
            dump_run();
            const std::int32_t o = -best_distance;
            // Distance 200 becomes FE B8. The second byte's top bit marks the long form, since a
            // short form's length byte is at most 0x7F.
            if (best_distance > 128 || best_length > 128) {
                out.push_back(std::uint8_t(((o >> 7) & 0x7F) | 0x80));
                out.push_back(std::uint8_t((o & 0x7F) | 0x80));
            } else {
                out.push_back(std::uint8_t(o));
            }
            out.push_back(std::uint8_t(0x80 - best_length));
            pos += best_length;
        } else {
            run.push_back(input[pos++]);
            if (run.size() == 128)
                dump_run();
        }
    }
    dump_run();
    return out;
}
