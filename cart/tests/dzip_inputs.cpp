/*
 * Builds the byte sequences that the compressor and cartridge tests run on. Each seeded generator
 * starts its own mt19937, so calls share no random state, and the order of draws decides the
 * bytes: one extra draw changes what follows. Generators that append items of varying length
 * overshoot and are then cut to size, so the last item may be incomplete.
 */
#include "dzip_inputs.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace {

using Rng = std::mt19937;

// Gives 0 to count - 1, and count must not be 0. A standard distribution could give other values
// with another library.
unsigned pick(Rng &rng, unsigned count) { return unsigned(rng() % count); }

// Recursively appends the Lyndon words of length 1 and 2 over 256 symbols in order, which together
// form the de Bruijn sequence. The output begins 00, 00 01, 00 02; 256 single bytes and 32640
// pairs make 65536. Start with t = 1, p = 1 and a all zero, with room for indexes 0 to 2.
void de_bruijn(int t, int p, std::vector<int> &a, Bytes &out) {
    constexpr int K = 256, N = 2;
    if (t > N) {
        if (N % p == 0)
            for (int i = 1; i <= p; ++i)
                out.push_back(std::uint8_t(a[std::size_t(i)]));
        return;
    }
    a[std::size_t(t)] = a[std::size_t(t - p)];
    de_bruijn(t + 1, p, a, out);
    for (int j = a[std::size_t(t - p)] + 1; j < K; ++j) {
        a[std::size_t(t)] = j;
        de_bruijn(t + 1, t, a, out);
    }
}

} // namespace

Bytes random_bytes(std::size_t size, std::uint32_t seed) {
    Rng rng(seed);
    Bytes out(size);
    for (auto &b : out)
        b = std::uint8_t(rng());
    return out;
}

Bytes small_alphabet(std::size_t size, unsigned alphabet, std::uint32_t seed) {
    Rng rng(seed);
    Bytes out(size);
    for (auto &b : out)
        b = std::uint8_t(pick(rng, alphabet));
    return out;
}

Bytes text_like(std::size_t size, std::uint32_t seed) {
    static const std::array<const char *, 16> words = {
        "lda",    "sta",   "loop",   "the",  "cartridge", "bank", "jsr", "print",
        "error:", "score", "player", "#$20", "ldx",       "rts",  "beq", "level"};
    Rng rng(seed);
    Bytes out;
    while (out.size() < size) {
        std::string word = words[pick(rng, words.size())];
        out.insert(out.end(), word.begin(), word.end());
        out.push_back(pick(rng, 8) == 0 ? '\n' : ' ');
    }
    out.resize(size);
    return out;
}

Bytes code_like(std::size_t size, std::uint32_t seed) {
    Rng rng(seed);
    // With just 24 addresses in use, the same operands keep coming back and give the compressor
    // matches. The values span 0xC000 to 0xFFFF.
    std::array<std::uint16_t, 24> addresses{};
    for (auto &a : addresses)
        a = std::uint16_t(0xC000 + pick(rng, 0x4000));
    Bytes out;
    while (out.size() < size) {
        std::uint16_t address = addresses[pick(rng, addresses.size())];
        switch (pick(rng, 7)) {
        case 0: out.insert(out.end(), {0x86, std::uint8_t(pick(rng, 16))}); break; // lda #
        case 1:
            out.insert(out.end(), {0xB7, std::uint8_t(address >> 8), std::uint8_t(address)});
            break; // sta
        case 2:
            out.insert(out.end(), {0xBD, std::uint8_t(address >> 8), std::uint8_t(address)});
            break; // jsr
        case 3:
            out.insert(out.end(), {0x8E, std::uint8_t(address >> 8), std::uint8_t(address)});
            break;                                                                        // ldx #
        case 4: out.push_back(0x39); break;                                               // rts
        case 5: out.insert(out.end(), {0x26, std::uint8_t(0xF0 + pick(rng, 16))}); break; // bne
        default: out.insert(out.end(), {0xA6, 0x80}); break;                              // lda ,x+
        }
    }
    out.resize(size);
    return out;
}

Bytes byte_runs(std::size_t size, std::uint32_t seed) {
    Rng rng(seed);
    Bytes out;
    // Neighbouring runs can draw the same byte and merge into one longer than 600.
    while (out.size() < size)
        out.insert(out.end(), 1 + pick(rng, 600), std::uint8_t(rng()));
    out.resize(size);
    return out;
}

// The period must not be 0, because the index is taken modulo it.
Bytes periodic(std::size_t size, std::size_t period, std::uint32_t seed) {
    Bytes pattern = random_bytes(period, seed);
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = pattern[i % period];
    return out;
}

Bytes without_repeats(std::size_t size) {
    // Built once on first use and then shared; later calls copy a prefix. A size above 65536
    // returns only the 65536 bytes there are.
    static const Bytes sequence = [] {
        Bytes out;
        std::vector<int> a(3, 0);
        de_bruijn(1, 1, a, out);
        return out;
    }();
    return Bytes(sequence.begin(),
                 sequence.begin() + std::ptrdiff_t(std::min(size, sequence.size())));
}

Bytes planted_match(std::size_t size, std::size_t at, std::size_t distance, std::size_t length,
                    std::uint32_t seed) {
    Bytes out = random_bytes(size, seed);
    // Copies forward one byte at a time, so a length above the distance reads bytes just planted:
    // distance 1 repeats a single byte. The distance must not exceed at, and a copy running past
    // the end is clipped.
    for (std::size_t i = 0; i < length && at + i < size; ++i)
        out[at + i] = out[at + i - distance];
    return out;
}

Bytes mixed_image(std::size_t size, std::uint32_t seed) {
    Rng rng(seed);
    Bytes out;
    std::uint32_t piece_seed = seed;
    while (out.size() < size) {
        // 4096 plus 0 to 12288 gives pieces of 4096 to 16384 bytes.
        std::size_t piece = 4096 + pick(rng, 12289);
        Bytes bytes;
        switch (pick(rng, 4)) {
        case 0: bytes = code_like(piece, ++piece_seed); break;
        case 1: bytes = text_like(piece, ++piece_seed); break;
        case 2: bytes.assign(piece, 0); break;
        default: bytes = random_bytes(piece, ++piece_seed); break;
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    out.resize(size);
    return out;
}
