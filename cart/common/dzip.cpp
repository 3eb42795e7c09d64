#include "dzip.h"

#include <algorithm>
#include <vector>

// The match search must choose exactly what trying every distance from 1 to 4096 at every
// position would choose: the longest match, and the nearest of equally long ones. Trying every
// distance costs up to a million byte compares per position, so the search keeps two indexes of
// the positions already passed instead:
//   - hash chains over 3-byte prefixes: every candidate of length 3 or more starts with the same
//     three bytes as the current position, so it is on the chain of their hash. Chains run from
//     the nearest position outwards, and a candidate replaces the best only when strictly longer,
//     which keeps the nearest of the longest. The walk stops at the first full-length match, since
//     nothing farther can beat it.
//   - the last position of every 2-byte pair: when nothing of length 3 exists, the nearest
//     2-byte match is the last earlier occurrence of the pair.
// Lengths 0 and 1 never produce a token, so they need no search.

namespace {

constexpr int HASH_BITS = 15;
constexpr std::int32_t NO_POS = -1;
// Chain links are kept for the last 8192 positions; the walk never follows one farther back
// than 4096, so a link it follows is never overwritten.
constexpr std::int32_t CHAIN_MASK = 8191;

struct DzipState {
    const std::uint8_t *map = nullptr;
    std::uint8_t *mapout = nullptr;
    std::int32_t size = 0;
    std::int32_t map_pos = 0;
    std::int32_t bytes_remaining = 0;
    std::int32_t run_start = 0;
    std::int32_t run_length = 0;
    std::int32_t match_length = 0;
    std::int32_t match_offset = 0;
    std::int32_t out_bytes = 0;

    std::int32_t indexed_up_to = 0; // positions below this are in the indexes
    std::vector<std::int32_t> chain_head = std::vector<std::int32_t>(1u << HASH_BITS, NO_POS);
    std::vector<std::int32_t> chain_link = std::vector<std::int32_t>(CHAIN_MASK + 1, NO_POS);
    std::vector<std::int32_t> last_pair = std::vector<std::int32_t>(65536, NO_POS);
};

std::uint32_t prefix_hash(const std::uint8_t *p) {
    std::uint32_t key = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    return (key * 0x9E3779B1u) >> (32 - HASH_BITS);
}

unsigned pair_key(const std::uint8_t *p) { return (unsigned(p[0]) << 8) | p[1]; }

// Adds every position below `pos` to the indexes; a position joins an index only when the bytes
// its key needs lie inside the bank.
void index_up_to(DzipState &s, std::int32_t pos) {
    for (std::int32_t p = s.indexed_up_to; p < pos; ++p) {
        if (p + 1 < s.size)
            s.last_pair[pair_key(s.map + p)] = p;
        if (p + 2 < s.size) {
            std::uint32_t h = prefix_hash(s.map + p);
            s.chain_link[p & CHAIN_MASK] = s.chain_head[h];
            s.chain_head[h] = p;
        }
    }
    s.indexed_up_to = std::max(s.indexed_up_to, pos);
}

void dzipOut(DzipState &s, std::uint8_t byte) { *s.mapout++ = byte; }

// Over how many bytes positions a and b agree, at most 256 and never past the end of the bank.
std::int32_t count_match_length(const DzipState &s, std::int32_t a, std::int32_t b) {
    std::int32_t limit = std::min(DZIP_MAX_MATCH, s.bytes_remaining);
    std::int32_t i = 0;
    while (i < limit && s.map[a + i] == s.map[b + i])
        ++i;
    return i;
}

void find_match(DzipState &s, std::int32_t pos) {
    s.match_length = 0;
    index_up_to(s, pos);
    std::int32_t limit = std::min(DZIP_MAX_MATCH, s.bytes_remaining);

    if (limit >= 3) {
        std::int32_t cand = s.chain_head[prefix_hash(s.map + pos)];
        for (; cand != NO_POS && pos - cand <= DZIP_MAX_DISTANCE; cand = s.chain_link[cand & CHAIN_MASK]) {
            // Only a candidate longer than both the best so far and 2 counts; the byte that would
            // make it so rejects most others (and hash collisions) at once.
            std::int32_t need = std::max(s.match_length, std::int32_t(2));
            if (s.map[cand + need] != s.map[pos + need])
                continue;
            std::int32_t length = count_match_length(s, cand, pos);
            if (length > need) {
                s.match_length = length;
                s.match_offset = cand - pos;
                if (length == limit)
                    break;
            }
        }
    }
    if (s.match_length == 0 && limit >= 2) {
        std::int32_t last = s.last_pair[pair_key(s.map + pos)];
        if (last != NO_POS && pos - last <= DZIP_MAX_DISTANCE) {
            s.match_length = 2;
            s.match_offset = last - pos;
        }
    }
}

void dump_run(DzipState &s) {
    if (s.run_length == 0)
        return;
    dzipOut(s, std::uint8_t(0x80 - s.run_length));
    for (std::int32_t i = 0; i < s.run_length; ++i)
        dzipOut(s, s.map[s.run_start + i]);
    s.out_bytes += s.run_length + 1;
    s.run_start = 0;
    s.run_length = 0;
}

void dump_match(DzipState &s) {
    dump_run(s);
    std::int32_t distance = -s.match_offset;
    if (distance > DZIP_SHORT_DISTANCE || s.match_length > DZIP_SHORT_LENGTH) {
        std::int32_t o = s.match_offset;
        dzipOut(s, std::uint8_t(((o >> 7) & 0x7F) | 0x80));
        dzipOut(s, std::uint8_t((o & 0x7F) | 0x80));
        dzipOut(s, std::uint8_t(0x80 - s.match_length));
        s.out_bytes += 3;
    } else {
        dzipOut(s, std::uint8_t(s.match_offset));
        dzipOut(s, std::uint8_t(0x80 - s.match_length));
        s.out_bytes += 2;
    }
    s.map_pos += s.match_length;
    s.bytes_remaining -= s.match_length;
}

// A 2-byte match at a short distance, or a 3-byte one at a long distance, costs as much as
// adding its bytes to a pending literal run, so it is used only when no run is pending.
bool worth_a_match(const DzipState &s) {
    bool run_pending = s.run_length != 0;
    bool near = -s.match_offset <= DZIP_SHORT_DISTANCE;
    if (near && (s.match_length >= 3 || (s.match_length == 2 && !run_pending)))
        return true;
    return s.match_length >= 4 || (s.match_length == 3 && !run_pending);
}

void add_literal(DzipState &s) {
    if (s.run_length == 0)
        s.run_start = s.map_pos;
    ++s.run_length;
    ++s.map_pos;
    --s.bytes_remaining;
    if (s.run_length == DZIP_MAX_RUN)
        dump_run(s);
}

} // namespace

std::int32_t mydzip(std::uint8_t *out, const std::uint8_t *in, std::int32_t size) {
    if (size <= 0)
        return 0;
    DzipState s;
    s.map = in;
    s.mapout = out;
    s.size = size;
    s.bytes_remaining = size;
    while (s.bytes_remaining > 0) {
        find_match(s, s.map_pos);
        if (worth_a_match(s))
            dump_match(s);
        else
            add_literal(s);
    }
    dump_run(s);
    return s.out_bytes;
}
