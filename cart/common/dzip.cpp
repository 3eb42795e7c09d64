#include "dzip.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The match search must choose exactly what trying every distance from 1 to 4096 at every
// position would choose: the longest match, and the nearest of equally long ones. Trying every
// distance costs up to a million byte compares per position, so the search uses instead:
//   - hash chains over 3-byte prefixes: every candidate of length 3 or more starts with the same
//     three bytes as the current position, so it is on the chain of their hash. Chains run from
//     the nearest position outwards, and a candidate replaces the best only when strictly longer,
//     which keeps the nearest of the longest. The walk stops at the first full-length match, since
//     nothing farther can beat it.
//   - hash chains over 8-byte prefixes: once the best is 8 bytes long, only candidates sharing
//     8 bytes can beat it, so the walk goes on along the sparser chain from the same distance.
//     This keeps data with few distinct byte values (graphics, bit patterns) fast.
//   - a direct look at distances 1 to 128 for a 2-byte match, made only when nothing of length 3
//     exists and no literals are waiting: in every other case a 2-byte match is not used, and
//     when the nearest one lies farther than 128 it is not used either.
// Lengths 0 and 1 never produce a token, so they need no search.

namespace {

constexpr std::int32_t NO_POS = -1;
constexpr std::int32_t SHORT_PREFIX = 3;
constexpr std::int32_t LONG_PREFIX = 8;
// The tables are small enough to stay in the first-level cache; a hash collision only costs a
// skipped chain entry. The long chains are walked rarely, so their table is smaller still.
constexpr int SHORT_HASH_BITS = 12;
constexpr int LONG_HASH_BITS = 10;
// Links are kept for the last 4096 positions. The link of position p shares its slot with
// p + 4096, which is added only once the search has moved more than 4096 past p, when p is out
// of reach; so a link the walk follows is never overwritten.
constexpr std::int32_t LINK_MASK = DZIP_MAX_DISTANCE - 1;

// Positions with the same prefix hash, newest first: head per hash, then a link per position.
struct Chains {
    std::vector<std::int32_t> head;
    std::vector<std::int32_t> link = std::vector<std::int32_t>(LINK_MASK + 1, NO_POS);

    explicit Chains(int hash_bits) : head(std::size_t(1) << hash_bits, NO_POS) {}

    void add(std::uint32_t hash, std::int32_t pos) {
        link[std::size_t(pos & LINK_MASK)] = head[hash];
        head[hash] = pos;
    }
    std::int32_t next(std::int32_t pos) const { return link[std::size_t(pos & LINK_MASK)]; }
};

std::uint32_t short_hash(const std::uint8_t *p) {
    std::uint32_t key = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    return (key * 0x9E3779B1u) >> (32 - SHORT_HASH_BITS);
}

std::uint32_t long_hash(const std::uint8_t *p) {
    std::uint64_t key;
    std::memcpy(&key, p, sizeof key);
    return std::uint32_t((key * 0x9E3779B97F4A7C15ull) >> (64 - LONG_HASH_BITS));
}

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

    std::int32_t indexed_up_to = 0; // positions below this are in the chains
    Chains short_chains{SHORT_HASH_BITS};
    Chains long_chains{LONG_HASH_BITS};
};

// Adds every position below `pos` to the chains whose prefix lies inside the bank.
void index_up_to(DzipState &s, std::int32_t pos) {
    for (std::int32_t p = s.indexed_up_to; p < pos; ++p) {
        if (p + SHORT_PREFIX <= s.size)
            s.short_chains.add(short_hash(s.map + p), p);
        if (p + LONG_PREFIX <= s.size)
            s.long_chains.add(long_hash(s.map + p), p);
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

// Walks one chain from `cand` outwards, taking a candidate only when it is longer than the best
// so far and than `at_least` - 1. Returns true when the best reached `switch_at`, so that the
// walk may go on along a sparser chain; `cand` is then the position of that best.
bool walk_chain(DzipState &s, const Chains &chains, std::int32_t pos, std::int32_t &cand, std::int32_t limit,
                std::int32_t at_least, std::int32_t switch_at) {
    for (; cand != NO_POS && pos - cand <= DZIP_MAX_DISTANCE; cand = chains.next(cand)) {
        // The byte that would make the candidate longer than needed rejects most at once.
        std::int32_t need = std::max(s.match_length, at_least - 1);
        if (s.map[cand + need] != s.map[pos + need])
            continue;
        std::int32_t length = count_match_length(s, cand, pos);
        if (length > need) {
            s.match_length = length;
            s.match_offset = cand - pos;
            if (length == limit)
                return false; // nothing farther can be longer
            if (length >= switch_at)
                return true;
        }
    }
    return false;
}

void find_match(DzipState &s, std::int32_t pos) {
    s.match_length = 0;
    index_up_to(s, pos);
    const std::int32_t limit = std::min(DZIP_MAX_MATCH, s.bytes_remaining);

    if (limit >= SHORT_PREFIX) {
        std::int32_t cand = s.short_chains.head[short_hash(s.map + pos)];
        const std::int32_t switch_at = limit > LONG_PREFIX ? LONG_PREFIX : DZIP_MAX_MATCH + 1;
        if (walk_chain(s, s.short_chains, pos, cand, limit, SHORT_PREFIX, switch_at)) {
            // Every candidate up to this distance has been tried; go on from the next one out.
            std::int32_t best = cand;
            cand = s.long_chains.head[long_hash(s.map + pos)];
            while (cand != NO_POS && cand >= best)
                cand = s.long_chains.next(cand);
            walk_chain(s, s.long_chains, pos, cand, limit, LONG_PREFIX, DZIP_MAX_MATCH + 1);
        }
    }
    if (s.match_length == 0 && limit >= 2 && s.run_length == 0) {
        const std::int32_t reach = std::min(pos, DZIP_SHORT_DISTANCE);
        for (std::int32_t d = 1; d <= reach; ++d)
            if (s.map[pos - d] == s.map[pos] && s.map[pos - d + 1] == s.map[pos + 1]) {
                s.match_length = 2;
                s.match_offset = -d;
                break;
            }
    }
}

void dump_run(DzipState &s) {
    if (s.run_length == 0)
        return;
    dzipOut(s, std::uint8_t(0x80 - s.run_length));
    std::memcpy(s.mapout, s.map + s.run_start, std::size_t(s.run_length));
    s.mapout += s.run_length;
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
