#include "dzip.h"

#include <algorithm>
#include <bit>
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
//   - Stretches of one repeated byte (zero fill, sparse graphics) put long runs of neighbouring
//     positions on one chain; a walk passes each stretch in one step (see walk_chain).
//   - A 2-byte match is looked for directly at distances 1 to 128, and only when no literals are
//     waiting: in every other case it is not used, nor when the nearest one lies farther off.
// Lengths 0 and 1 never produce a token, so they need no search.

namespace {

constexpr std::int32_t NO_POS = -1;
constexpr std::int32_t LONG_PREFIX = 8;
constexpr std::int32_t MIDDLE_PREFIX = 5;
constexpr std::int32_t SHORT_PREFIX = 3;
// Twice as many heads as positions in reach keeps collisions, each a skipped chain entry, rare.
constexpr int HASH_BITS = 13;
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

// Hash of the first PREFIX bytes at p, read as a little-endian number; they lie before `end`, the
// end of the bank. Where eight bytes lie before it they are read at once.
template <std::int32_t PREFIX>
std::uint32_t prefix_hash(const std::uint8_t *p, const std::uint8_t *end) {
    std::uint64_t key = 0;
    if (std::endian::native == std::endian::little && end - p >= 8) {
        std::memcpy(&key, p, 8);
        if constexpr (PREFIX < 8)
            key &= (std::uint64_t(1) << (8 * PREFIX)) - 1;
    } else {
        for (std::int32_t i = PREFIX - 1; i >= 0; --i)
            key = (key << 8) | p[i];
    }
    return std::uint32_t((key * 0x9E3779B97F4A7C15ull) >> (64 - HASH_BITS));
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
    std::vector<std::int32_t> equal_ahead; // per position: how many bytes from it equal it
    std::vector<std::int32_t> equal_start; // per position: where its stretch of equal bytes starts
    Chains long_chains;
    Chains middle_chains;
    Chains short_chains;
};

// Puts every position below `pos` on the chains whose prefix lies inside the bank.
void index_up_to(DzipState &s, std::int32_t pos) {
    for (std::int32_t p = s.indexed_up_to; p < pos; ++p) {
        const std::uint8_t *at = s.map + p;
        const std::uint8_t *end = s.map + s.size;
        if (p + LONG_PREFIX <= s.size) {
            s.long_chains.add(prefix_hash<LONG_PREFIX>(at, end), p);
            s.middle_chains.add(prefix_hash<MIDDLE_PREFIX>(at, end), p);
            s.short_chains.add(prefix_hash<SHORT_PREFIX>(at, end), p);
        } else {
            if (p + MIDDLE_PREFIX <= s.size)
                s.middle_chains.add(prefix_hash<MIDDLE_PREFIX>(at, end), p);
            if (p + SHORT_PREFIX <= s.size)
                s.short_chains.add(prefix_hash<SHORT_PREFIX>(at, end), p);
        }
    }
    s.indexed_up_to = std::max(s.indexed_up_to, pos);
}

// For every position, how many bytes from it equal it and where that stretch of equal bytes starts.
void measure_stretches(DzipState &s) {
    const std::size_t size = std::size_t(s.size);
    s.equal_ahead.resize(size);
    s.equal_start.resize(size);
    s.equal_ahead[size - 1] = 1;
    for (std::size_t p = size - 1; p-- > 0;)
        s.equal_ahead[p] = s.map[p] == s.map[p + 1] ? s.equal_ahead[p + 1] + 1 : 1;
    s.equal_start[0] = 0;
    for (std::size_t p = 1; p < size; ++p)
        s.equal_start[p] = s.map[p] == s.map[p - 1] ? s.equal_start[p - 1] : std::int32_t(p);
}

void dzipOut(DzipState &s, std::uint8_t byte) { *s.mapout++ = byte; }

// Over how many bytes positions a and b agree, at most 256 and never past the end of the bank.
std::int32_t count_match_length(const DzipState &s, std::int32_t a, std::int32_t b) {
    const std::int32_t limit = std::min(DZIP_MAX_MATCH, s.bytes_remaining);
    std::int32_t i = 0;
    // Eight bytes at a time while eight remain; b + limit never passes the end and a < b.
    for (; i + 8 <= limit; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, s.map + a + i, 8);
        std::memcpy(&y, s.map + b + i, 8);
        if (x != y)
            break;
    }
    while (i < limit && s.map[a + i] == s.map[b + i])
        ++i;
    return i;
}

// Walks a chain outwards from `cand`, taking a candidate when it is longer than the best so far
// and at least PREFIX bytes long; stops once the best is `longest` bytes.
//
// When the prefix is PREFIX equal bytes z, the chain holds every position of every earlier
// stretch of z long enough, one after the other (zero fill, sparse graphics), and a stretch is
// passed in one step: with r the number of z ahead of `pos` (at most `longest`), a position c of
// a stretch ending at e agrees with `pos` over e - c bytes when e - c < r, over r bytes when
// e - c > r, and over r or more only at c = e - r. So the one position of the stretch that can
// be best, and nearest among equals, is e - r kept within the part of the stretch on reach.
template <std::int32_t PREFIX>
void walk_chain(DzipState &s, const Chains &chains, std::int32_t pos, std::int32_t cand, std::int32_t longest) {
    const std::int32_t window_start = pos - DZIP_MAX_DISTANCE;
    const bool equal_prefix = s.equal_ahead[std::size_t(pos)] >= PREFIX;
    const std::int32_t equal_here = std::min(s.equal_ahead[std::size_t(pos)], longest);
    while (cand != NO_POS && cand >= window_start) {
        std::int32_t c = cand;
        if (equal_prefix && s.map[cand] == s.map[pos] && s.equal_ahead[std::size_t(cand)] >= PREFIX) {
            const std::int32_t stretch_start = s.equal_start[std::size_t(cand)];
            const std::int32_t stretch_end = cand + s.equal_ahead[std::size_t(cand)];
            c = std::clamp(stretch_end - equal_here, std::max(stretch_start, window_start), cand);
            cand = stretch_start >= window_start ? chains.next(stretch_start) : NO_POS;
        } else {
            cand = chains.next(cand);
        }
        // The byte that would make the candidate long enough rejects most of them at once.
        const std::int32_t need = std::max(s.match_length, PREFIX - 1);
        if (s.map[c + need] != s.map[pos + need])
            continue;
        const std::int32_t length = count_match_length(s, c, pos);
        if (length > need) {
            s.match_length = length;
            s.match_offset = c - pos;
            if (length >= longest)
                return; // nothing farther can be longer
        }
    }
}

template <std::int32_t PREFIX>
void walk_whole_chain(DzipState &s, const Chains &chains, std::int32_t pos, std::int32_t longest) {
    if (longest >= PREFIX)
        walk_chain<PREFIX>(s, chains, pos, chains.head[prefix_hash<PREFIX>(s.map + pos, s.map + s.size)], longest);
}

// The nearest position on the short chain that really shares 3 bytes with `pos`, or NO_POS.
std::int32_t nearest_on_short_chain(const DzipState &s, std::int32_t pos) {
    std::int32_t cand = s.short_chains.head[prefix_hash<SHORT_PREFIX>(s.map + pos, s.map + s.size)];
    for (; cand != NO_POS && pos - cand <= DZIP_MAX_DISTANCE; cand = s.short_chains.next(cand))
        if (s.map[cand] == s.map[pos] && s.map[cand + 1] == s.map[pos + 1] && s.map[cand + 2] == s.map[pos + 2])
            return cand;
    return NO_POS;
}

void find_match(DzipState &s, std::int32_t pos) {
    s.match_length = 0;
    index_up_to(s, pos);
    const std::int32_t limit = std::min(DZIP_MAX_MATCH, s.bytes_remaining);
    // Most positions of data that does not repeat have no 3-byte match at all, and the short
    // chain alone shows it.
    const std::int32_t nearest = limit >= SHORT_PREFIX ? nearest_on_short_chain(s, pos) : NO_POS;
    if (nearest != NO_POS) {
        const std::int32_t nearest_length = count_match_length(s, nearest, pos);
        if (nearest_length == limit) {
            s.match_length = nearest_length;
            s.match_offset = nearest - pos;
            return;
        }
        // Longest prefix first: a match on a chain is the best of all, since anything longer
        // shares that prefix too; no match there caps what the shorter chains can give.
        walk_whole_chain<LONG_PREFIX>(s, s.long_chains, pos, limit);
        if (s.match_length != 0)
            return;
        walk_whole_chain<MIDDLE_PREFIX>(s, s.middle_chains, pos, std::min(limit, LONG_PREFIX - 1));
        if (s.match_length != 0)
            return;
        s.match_length = nearest_length;
        s.match_offset = nearest - pos;
        walk_chain<SHORT_PREFIX>(s, s.short_chains, pos, s.short_chains.next(nearest),
                                 std::min(limit, MIDDLE_PREFIX - 1));
        return;
    }
    if (limit >= 2 && s.run_length == 0) {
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
    measure_stretches(s);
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
