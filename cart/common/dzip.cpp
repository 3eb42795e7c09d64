#include "dzip.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

// The match search must choose exactly what trying every distance from 1 to 4096 at every
// position would choose: the longest match, and the nearest of equally long ones. Trying every
// distance costs up to a million byte compares per position, so the search walks hash chains
// instead: for each prefix length K of 8, 5 and 3 bytes, every earlier position is kept on the
// chain of the hash of its first K bytes, newest first.
//   - Any candidate of K or more bytes shares the first K bytes with the current position, so it
//     is on that chain. The chains are tried from the longest prefix down: when the 8-byte chain
//     gives a match of 8 or more, the longest match of all is on it and the search is over;
//     otherwise nothing reaches 8 bytes and the 5-byte chain is tried, and so on. Data with few
//     distinct byte values (graphics, bit patterns) thus walks short chains.
//   - A chain runs from the nearest position outwards and a candidate replaces the best only when
//     strictly longer, which keeps the nearest of the longest. A walk stops at a match as long as
//     anything can be (256 bytes, the end of the bank, or one byte less than the prefix of the
//     chain tried before).
//   - A 2-byte match is looked for directly at distances 1 to 128, and only when no literals are
//     waiting: in every other case it is not used, nor when the nearest one lies farther off.
// Lengths 0 and 1 never produce a token, so they need no search.

namespace {

constexpr std::int32_t NO_POS = -1;
constexpr std::array<std::int32_t, 3> PREFIXES = {8, 5, 3}; // longest first
// Each table is small enough to stay in the first-level cache; a hash collision only costs a
// skipped chain entry.
constexpr int HASH_BITS = 11;
// Links are kept for the last 4096 positions. The link of position p shares its slot with
// p + 4096, which is added only once the search has moved more than 4096 past p, when p is out
// of reach; so a link the walk follows is never overwritten.
constexpr std::int32_t LINK_MASK = DZIP_MAX_DISTANCE - 1;

// Positions with the same prefix hash, newest first: a head per hash, then a link per position.
struct Chains {
    std::vector<std::int32_t> head = std::vector<std::int32_t>(std::size_t(1) << HASH_BITS, NO_POS);
    std::vector<std::int32_t> link = std::vector<std::int32_t>(LINK_MASK + 1, NO_POS);

    void add(std::uint32_t hash, std::int32_t pos) {
        link[std::size_t(pos & LINK_MASK)] = head[hash];
        head[hash] = pos;
    }
    std::int32_t next(std::int32_t pos) const { return link[std::size_t(pos & LINK_MASK)]; }
};

// Hash of the first `prefix` bytes at p; the caller makes sure they lie inside the bank.
std::uint32_t prefix_hash(const std::uint8_t *p, std::int32_t prefix) {
    std::uint64_t key = 0;
    if (prefix == 8)
        std::memcpy(&key, p, sizeof key);
    else
        for (std::int32_t i = 0; i < prefix; ++i)
            key = (key << 8) | p[i];
    return std::uint32_t(((key + std::uint64_t(prefix)) * 0x9E3779B97F4A7C15ull) >> (64 - HASH_BITS));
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

    std::int32_t indexed_up_to = 0; // positions below this are on the chains
    std::array<Chains, PREFIXES.size()> chains;
};

// Puts every position below `pos` on the chains whose prefix lies inside the bank.
void index_up_to(DzipState &s, std::int32_t pos) {
    for (std::int32_t p = s.indexed_up_to; p < pos; ++p)
        for (std::size_t level = 0; level < PREFIXES.size(); ++level)
            if (p + PREFIXES[level] <= s.size)
                s.chains[level].add(prefix_hash(s.map + p, PREFIXES[level]), p);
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

// Walks one chain outwards from the nearest position, taking a candidate when it is longer than
// the best so far and at least `prefix` bytes long; stops once the best reaches `longest`.
void walk_chain(DzipState &s, const Chains &chains, std::int32_t pos, std::int32_t prefix, std::int32_t longest) {
    std::int32_t cand = chains.head[prefix_hash(s.map + pos, prefix)];
    for (; cand != NO_POS && pos - cand <= DZIP_MAX_DISTANCE; cand = chains.next(cand)) {
        // The byte that would make the candidate long enough rejects most of them at once.
        std::int32_t need = std::max(s.match_length, prefix - 1);
        if (s.map[cand + need] != s.map[pos + need])
            continue;
        std::int32_t length = count_match_length(s, cand, pos);
        if (length > need) {
            s.match_length = length;
            s.match_offset = cand - pos;
            if (length >= longest)
                return;
        }
    }
}

void find_match(DzipState &s, std::int32_t pos) {
    s.match_length = 0;
    index_up_to(s, pos);
    std::int32_t longest = std::min(DZIP_MAX_MATCH, s.bytes_remaining);
    for (std::size_t level = 0; level < PREFIXES.size(); ++level) {
        const std::int32_t prefix = PREFIXES[level];
        if (longest < prefix)
            continue;
        walk_chain(s, s.chains[level], pos, prefix, longest);
        if (s.match_length != 0)
            return;
        longest = prefix - 1; // nothing shares `prefix` bytes
    }
    if (longest >= 2 && s.run_length == 0) {
        const std::int32_t reach = std::min(pos, DZIP_SHORT_DISTANCE);
        for (std::int32_t d = 1; d <= reach; ++d)
            if (s.map[pos - d] == s.map[pos] && s.map[pos - d + 1] == s.map[pos + 1]) {
                s.match_length = 2;
                s.match_offset = -d;
                return;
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
