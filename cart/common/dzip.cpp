#include "dzip.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The match search must choose exactly what trying every distance from 1 to 4096 at every
// position would choose: the longest match, and the nearest of equally long ones. Trying every
// distance costs up to a million byte compares per position, so the search walks hash chains
// instead: for each prefix length K of 8, 5, 4 and 3 bytes, every earlier position in reach is
// kept on the chain of the hash of its first K bytes, newest first.
//   - Any candidate of K or more bytes shares the first K bytes with the current position, so it
//     is on that chain, and the first real one on it is the nearest. The 3-byte chain finds the
//     nearest 3-byte match; when there is none, nothing longer exists either.
//   - Otherwise the chains are walked from the longest prefix down: when the 8-byte chain gives a
//     match of 8 or more, the longest match of all is on it and the search is over; otherwise
//     nothing reaches 8 bytes and the 5-byte chain is tried for 5 to 7. Below that the nearest
//     4-byte match, else the nearest 3-byte one, is the answer. Data with few distinct byte
//     values (graphics, bit patterns) thus walks short chains.
//   - A walk runs from the nearest position outwards and a candidate replaces the best only when
//     strictly longer, which keeps the nearest of the longest. It stops at a match as long as
//     anything can be (256 bytes, the end of the bank, or 7 bytes on the 5-byte chain).
//   - Stretches of one repeated byte (zero fill, sparse graphics) put long runs of neighbouring
//     positions on one chain; a walk passes each stretch in one step (see walk_stretches), and
//     looks up apart the byte that can make a stretch win (see longest_after_stretch).
//   - A 2-byte match is wanted only at distances 1 to 128 and only when no literals are waiting:
//     in every other case it is not used, nor when the nearest one lies farther off. The newest
//     position of every byte pair is kept, so the nearest one is a single look-up; a position
//     whose pair is not in reach has no match at all and becomes a literal at once.
//   - Only the 3-byte chain and the pairs are kept up at every position; the other chains and
//     the stretches are brought up to date when a search needs them, so data that seldom repeats
//     pays little for them.
// Lengths 0 and 1 never produce a token, so they need no search.

namespace {

constexpr std::int32_t NO_POS = -1;
constexpr std::int32_t LONG_PREFIX = 8;
constexpr std::int32_t MIDDLE_PREFIX = 5;
constexpr std::int32_t QUAD_PREFIX = 4;
constexpr std::int32_t SHORT_PREFIX = 3;
// Twice as many heads as positions in reach keeps collisions, each a skipped chain entry, rare.
constexpr int HASH_BITS = 13;
// Links are kept for the last 4096 positions. The link of position p shares its slot with
// p + 4096, which is added only once the search has moved more than 4096 past p, when p is out
// of reach; so a link the walk follows is never overwritten.
constexpr std::int32_t LINK_MASK = DZIP_MAX_DISTANCE - 1;
// Stretch tables of banks larger than this are given back after the call.
constexpr std::int32_t KEPT_STRETCH_TABLES = 1 << 20;

// Positions with the same prefix hash, newest first: a head per hash, then a link per position.
struct Chains {
    std::array<std::int32_t, std::size_t(1) << HASH_BITS> head;
    std::array<std::int32_t, LINK_MASK + 1> link;
};

// The tables of the search, kept from call to call so that a bank costs no allocation and no
// clearing. A call stores its positions as `base` + position, and the next call starts its base
// past them, so whatever an earlier call left reads as a position before the bank, out of reach.
struct Workspace {
    std::int32_t next_base = 0;
    Chains long_chains;
    Chains middle_chains;
    Chains quad_chains;
    Chains short_chains;
    std::array<std::int32_t, 65536> last_pair; // newest position of each pair of bytes
    Chains stretch_ends; // ends of stretches of equal bytes, by the byte and the one after
    // Stretches of equal bytes: where the stretch of each position starts, where the stretch
    // starting at a position ends (set for stretch starts only), and in order the ends of the
    // stretches of 5 or more bytes (the shortest prefix walked by stretches) that another byte
    // follows.
    std::vector<std::int32_t> stretch_start;
    std::vector<std::int32_t> stretch_end;
    std::vector<std::int32_t> long_stretch_ends;

    void clear() {
        next_base = 0;
        for (Chains *chains :
             {&long_chains, &middle_chains, &quad_chains, &short_chains, &stretch_ends}) {
            chains->head.fill(NO_POS);
            chains->link.fill(NO_POS);
        }
        last_pair.fill(NO_POS);
    }
    void release_stretch_tables() {
        stretch_start = {};
        stretch_end = {};
        long_stretch_ends = {};
    }
};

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

    Workspace *work = nullptr;
    std::int32_t base = 0;                // what the tables add to a position of this bank
    std::int32_t indexed_up_to = 0;       // positions below this are on the short chain
    std::int32_t long_indexed_up_to = 0;  // and these on the long, middle and quad ones
    bool stretches_measured = false;      // only data with stretches needs them
    std::size_t stretch_ends_indexed = 0; // entries of long_stretch_ends on the stretch-end chains
};

// Takes the tables for a bank of `size` bytes and reserves its range of stored positions.
Workspace &claim_workspace(std::int32_t size, std::int32_t &base) {
    thread_local std::unique_ptr<Workspace> work;
    if (!work) {
        work = std::make_unique<Workspace>();
        work->clear();
    }
    if (work->next_base > INT32_MAX - size)
        work->clear();
    base = work->next_base;
    work->next_base += size;
    return *work;
}

// Eight bytes at p read as a little-endian number, so that the first byte is the lowest.
std::uint64_t load64(const std::uint8_t *p) {
    std::uint64_t value;
    std::memcpy(&value, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap64(value);
    return value;
}

// The bytes from p on, at most eight, as a little-endian number; missing bytes past the end of
// the bank read as 0 (they are masked off by every prefix that fits).
std::uint64_t prefix_key(const DzipState &s, std::int32_t p) {
    if (s.size - p >= 8)
        return load64(s.map + p);
    std::uint64_t key = 0;
    for (std::int32_t i = s.size - p - 1; i >= 0; --i)
        key = (key << 8) | s.map[p + i];
    return key;
}

constexpr std::uint64_t prefix_mask(std::int32_t prefix) {
    return prefix >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * prefix)) - 1;
}

std::uint32_t hash_of(std::uint64_t prefix) {
    return std::uint32_t((prefix * 0x9E3779B97F4A7C15ull) >> (64 - HASH_BITS));
}

void add(Chains &chains, std::uint32_t hash, std::int32_t stored) {
    chains.link[std::size_t(stored & LINK_MASK)] = chains.head[hash];
    chains.head[hash] = stored;
}

// The position a chain entry stands for; earlier calls' entries come out negative.
std::int32_t head_of(const DzipState &s, const Chains &chains, std::uint64_t prefix) {
    return chains.head[hash_of(prefix)] - s.base;
}
std::int32_t next_of(const DzipState &s, const Chains &chains, std::int32_t pos) {
    return chains.link[std::size_t((s.base + pos) & LINK_MASK)] - s.base;
}

// Puts every position below `pos` on the short chain and in the pair table.
void index_up_to(DzipState &s, std::int32_t pos) {
    Workspace &w = *s.work;
    std::int32_t p = s.indexed_up_to;
    const std::int32_t eight_ahead_end = std::min(pos, s.size - LONG_PREFIX + 1);
    for (; p < eight_ahead_end; ++p) {
        const std::uint64_t key = load64(s.map + p);
        const std::int32_t stored = s.base + p;
        add(w.short_chains, hash_of(key & prefix_mask(SHORT_PREFIX)), stored);
        w.last_pair[key & 0xFFFF] = stored;
    }
    for (; p < pos; ++p) {
        const std::uint64_t key = prefix_key(s, p);
        const std::int32_t stored = s.base + p;
        if (s.size - p >= SHORT_PREFIX)
            add(w.short_chains, hash_of(key & prefix_mask(SHORT_PREFIX)), stored);
        if (s.size - p >= 2)
            w.last_pair[key & 0xFFFF] = stored;
    }
    s.indexed_up_to = std::max(s.indexed_up_to, pos);
}

// Puts the positions below `pos` on the long, middle and quad chains, which only a position with
// a 3-byte match looks at: data that seldom repeats skips most of this work. Positions out of
// reach are left off, so the chains still hold every position in reach, newest first.
void index_long_up_to(DzipState &s, std::int32_t pos) {
    Workspace &w = *s.work;
    std::int32_t p = std::max(s.long_indexed_up_to, pos - DZIP_MAX_DISTANCE);
    const std::int32_t eight_ahead_end = std::min(pos, s.size - LONG_PREFIX + 1);
    for (; p < eight_ahead_end; ++p) {
        const std::uint64_t key = load64(s.map + p);
        const std::int32_t stored = s.base + p;
        add(w.long_chains, hash_of(key), stored);
        add(w.middle_chains, hash_of(key & prefix_mask(MIDDLE_PREFIX)), stored);
        add(w.quad_chains, hash_of(key & prefix_mask(QUAD_PREFIX)), stored);
    }
    for (; p < pos; ++p) {
        const std::uint64_t key = prefix_key(s, p);
        const std::int32_t stored = s.base + p;
        if (s.size - p >= MIDDLE_PREFIX)
            add(w.middle_chains, hash_of(key & prefix_mask(MIDDLE_PREFIX)), stored);
        if (s.size - p >= QUAD_PREFIX)
            add(w.quad_chains, hash_of(key & prefix_mask(QUAD_PREFIX)), stored);
    }
    s.long_indexed_up_to = std::max(s.long_indexed_up_to, pos);
}

// Finds the stretches of equal bytes in one pass without branches on the data.
void measure_stretches(DzipState &s) {
    Workspace &w = *s.work;
    const std::int32_t size = s.size;
    const std::uint8_t *map = s.map;
    w.stretch_start.resize(std::size_t(size));
    w.stretch_end.resize(std::size_t(size));
    w.long_stretch_ends.resize(std::size_t(size));
    std::int32_t *start_of = w.stretch_start.data();
    std::int32_t *end_of = w.stretch_end.data();
    std::int32_t *long_ends = w.long_stretch_ends.data();
    std::int32_t long_count = 0;
    std::int32_t start = 0;
    start_of[0] = 0;
    end_of[0] = 1;
    for (std::int32_t p = 1; p < size; ++p) {
        const std::int32_t differs = map[p] != map[p - 1];
        long_ends[long_count] = p;
        long_count += differs & std::int32_t(p - start >= MIDDLE_PREFIX);
        start = differs ? p : start;
        start_of[p] = start;
        end_of[start] = p + 1; // the last write for a stretch is its end
    }
    w.long_stretch_ends.resize(std::size_t(long_count));
    s.stretches_measured = true;
}

// How many bytes from p on equal the byte at p.
std::int32_t equal_ahead(const DzipState &s, std::int32_t p) {
    return s.work->stretch_end[std::size_t(s.work->stretch_start[std::size_t(p)])] - p;
}

void dzipOut(DzipState &s, std::uint8_t byte) { *s.mapout++ = byte; }

// Over how many bytes positions a and b agree, at most 256 and never past the end of the bank;
// b is the current position and a lies before it.
std::int32_t count_match_length(const DzipState &s, std::int32_t a, std::int32_t b) {
    const std::int32_t limit = std::min(DZIP_MAX_MATCH, s.bytes_remaining);
    std::int32_t i = 0;
    // Eight bytes at a time while eight lie in the bank; the lowest differing bit of the two
    // little-endian numbers falls in the first differing byte.
    while (s.size - (b + i) >= 8) {
        const std::uint64_t diff = load64(s.map + a + i) ^ load64(s.map + b + i);
        if (diff != 0)
            return std::min(i + std::countr_zero(diff) / 8, limit);
        i += 8;
        if (i >= limit)
            return limit;
    }
    while (i < limit && s.map[a + i] == s.map[b + i])
        ++i;
    return i;
}

// Keeps candidate `c` when it agrees with `pos` over more than `need` bytes; true when nothing
// farther can beat it.
bool try_candidate(DzipState &s, std::int32_t c, std::int32_t pos, std::int32_t need,
                   std::int32_t longest) {
    const std::int32_t length = count_match_length(s, c, pos);
    if (length <= need)
        return false;
    s.match_length = length;
    s.match_offset = c - pos;
    return length >= longest;
}

// Walks a chain outwards from `cand`, taking a candidate when it is longer than the best so far
// and at least PREFIX bytes long; stops once the best is `longest` bytes.
template <std::int32_t PREFIX>
void walk_plain(DzipState &s, const Chains &chains, std::int32_t pos, std::int32_t cand,
                std::int32_t longest) {
    const std::int32_t window_start = std::max(pos - DZIP_MAX_DISTANCE, 0);
    std::int32_t need = std::max(s.match_length, PREFIX - 1);
    for (; cand >= window_start; cand = next_of(s, chains, cand)) {
        // The byte that would make the candidate long enough rejects most of them at once.
        if (s.map[cand + need] != s.map[pos + need])
            continue;
        if (try_candidate(s, cand, pos, need, longest))
            return;
        need = std::max(need, s.match_length);
    }
}

// Puts on the stretch-end chains every stretch of 5 or more equal bytes that ends (where another
// byte follows) at or before `pos`, under the hash of its byte and the byte that follows it.
void index_stretch_ends_up_to(DzipState &s, std::int32_t pos) {
    Workspace &w = *s.work;
    std::size_t &next = s.stretch_ends_indexed;
    for (; next < w.long_stretch_ends.size() && w.long_stretch_ends[next] <= pos; ++next) {
        const std::int32_t end = w.long_stretch_ends[next];
        if (end >= pos - DZIP_MAX_DISTANCE)
            add(w.stretch_ends,
                hash_of(std::uint64_t(s.map[end - 1]) | std::uint64_t(s.map[end]) << 8),
                s.base + end);
    }
}

// The best candidate longer than r when `pos` starts with exactly r bytes z, followed by y: it
// can only be e - r for a stretch of at least r bytes z, in reach, ending at e with y at e. The
// stretch-end chain of (z, y) lists exactly those ends, nearest first.
void longest_after_stretch(DzipState &s, std::int32_t pos, std::int32_t r, std::int32_t longest) {
    index_stretch_ends_up_to(s, pos);
    const Workspace &w = *s.work;
    const std::int32_t window_start = std::max(pos - DZIP_MAX_DISTANCE, 0);
    const std::uint8_t z = s.map[pos];
    const std::uint8_t y = s.map[pos + r];
    const Chains &ends = w.stretch_ends;
    for (std::int32_t end = head_of(s, ends, std::uint64_t(z) | std::uint64_t(y) << 8);
         end - r >= window_start; end = next_of(s, ends, end)) {
        const std::int32_t c = end - r;
        if (s.map[end] != y || s.map[end - 1] != z || c < w.stretch_start[std::size_t(end - 1)])
            continue; // another pair with the same hash, or a stretch shorter than r
        if (try_candidate(s, c, pos, s.match_length, longest))
            return;
    }
}

// The same walk when `pos` starts with PREFIX or more equal bytes z. Then the chain holds every
// position of every earlier stretch of z long enough, one after the other, and a stretch is
// passed in one step: with r the number of z ahead of `pos` (at most `longest`), a position c of
// a stretch ending at e agrees with `pos` over e - c bytes when e - c < r, over r bytes when
// e - c > r, and over r or more only at c = e - r. So the one position of the stretch that can
// be best, and nearest among equals, is e - r kept within the part of the stretch in reach.
// Candidates longer than r are looked up apart, so the walk itself only ever needs r bytes.
template <std::int32_t PREFIX>
void walk_stretches(DzipState &s, const Chains &chains, std::int32_t pos, std::int32_t cand,
                    std::int32_t longest) {
    if (!s.stretches_measured)
        measure_stretches(s);
    const Workspace &w = *s.work;
    const std::int32_t window_start = std::max(pos - DZIP_MAX_DISTANCE, 0);
    const std::uint8_t z = s.map[pos];
    const std::int32_t r = equal_ahead(s, pos);
    if (r < longest) {
        longest_after_stretch(s, pos, r, longest);
        if (s.match_length >= r)
            return; // longer than r, or r already found nearer
        longest = r;
    }
    const std::int32_t equal_here = longest;
    while (cand >= window_start) {
        std::int32_t c = cand;
        if (s.map[cand] == z && equal_ahead(s, cand) >= PREFIX) {
            const std::int32_t stretch_start = w.stretch_start[std::size_t(cand)];
            const std::int32_t stretch_end = w.stretch_end[std::size_t(stretch_start)];
            c = std::clamp(stretch_end - equal_here, std::max(stretch_start, window_start), cand);
            cand = stretch_start >= window_start ? next_of(s, chains, stretch_start) : NO_POS;
        } else {
            cand = next_of(s, chains, cand);
        }
        const std::int32_t need = std::max(s.match_length, PREFIX - 1);
        if (s.map[c + need] != s.map[pos + need])
            continue;
        if (try_candidate(s, c, pos, need, longest))
            return;
    }
}

// Walks the chain of the first PREFIX bytes of `pos` (`key` holds them), if a match that long
// can be `longest`.
template <std::int32_t PREFIX>
void walk_whole_chain(DzipState &s, const Chains &chains, std::int32_t pos, std::uint64_t key,
                      std::int32_t longest) {
    if (longest < PREFIX)
        return;
    const std::uint64_t prefix = key & prefix_mask(PREFIX);
    const std::int32_t cand = head_of(s, chains, prefix);
    const bool equal_prefix =
        prefix == ((key & 0xFF) * 0x0101010101010101ull & prefix_mask(PREFIX));
    if (equal_prefix)
        walk_stretches<PREFIX>(s, chains, pos, cand, longest);
    else
        walk_plain<PREFIX>(s, chains, pos, cand, longest);
}

// The nearest position on a chain that really shares PREFIX bytes with `pos`, or NO_POS: a chain
// holds every such position and, newest first, the nearest comes first.
template <std::int32_t PREFIX>
std::int32_t nearest_on_chain(const DzipState &s, const Chains &chains, std::int32_t pos,
                              std::uint64_t key) {
    const std::int32_t window_start = std::max(pos - DZIP_MAX_DISTANCE, 0);
    for (std::int32_t cand = head_of(s, chains, key & prefix_mask(PREFIX)); cand >= window_start;
         cand = next_of(s, chains, cand))
        if (std::memcmp(s.map + cand, s.map + pos, PREFIX) == 0)
            return cand;
    return NO_POS;
}

// Finds the match at `pos`; every position before it is indexed.
void find_match(DzipState &s, std::int32_t pos) {
    s.match_length = 0;
    const Workspace &w = *s.work;
    const std::int32_t limit = std::min(DZIP_MAX_MATCH, s.bytes_remaining);
    if (limit >= SHORT_PREFIX) {
        const std::uint64_t key = prefix_key(s, pos);
        // A 3-byte match starts with a byte pair, so when the nearest pair is out of reach the
        // chain is not worth walking; in data that seldom repeats it mostly is.
        const bool pair_in_reach =
            w.last_pair[key & 0xFFFF] - s.base >= std::max(pos - DZIP_MAX_DISTANCE, 0);
        const std::int32_t nearest =
            pair_in_reach ? nearest_on_chain<SHORT_PREFIX>(s, w.short_chains, pos, key) : NO_POS;
        if (nearest != NO_POS) {
            const std::int32_t nearest_length = count_match_length(s, nearest, pos);
            if (nearest_length == limit) {
                s.match_length = nearest_length;
                s.match_offset = nearest - pos;
                return;
            }
            // Longest prefix first: a match on a chain is the best of all, since anything longer
            // shares that prefix too; no match there caps what the shorter chains can give.
            index_long_up_to(s, pos);
            walk_whole_chain<LONG_PREFIX>(s, w.long_chains, pos, key, limit);
            if (s.match_length != 0)
                return;
            walk_whole_chain<MIDDLE_PREFIX>(s, w.middle_chains, pos, key,
                                            std::min(limit, LONG_PREFIX - 1));
            if (s.match_length != 0)
                return;
            // Nothing reaches 5 bytes: the nearest 4-byte match, if any, is the best, else the
            // nearest 3-byte one.
            s.match_length = nearest_length;
            s.match_offset = nearest - pos;
            if (nearest_length < QUAD_PREFIX) {
                const std::int32_t quad = nearest_on_chain<QUAD_PREFIX>(s, w.quad_chains, pos, key);
                if (quad != NO_POS) {
                    s.match_length = QUAD_PREFIX;
                    s.match_offset = quad - pos;
                }
            }
            return;
        }
    }
    if (limit >= 2 && s.run_length == 0) {
        const std::int32_t nearest =
            w.last_pair[std::size_t(s.map[pos] | s.map[pos + 1] << 8)] - s.base;
        if (nearest >= std::max(pos - DZIP_SHORT_DISTANCE, 0)) {
            s.match_length = 2;
            s.match_offset = nearest - pos;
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

// Takes as literals the positions ahead whose first two bytes occur nowhere in reach: they have
// no match of 2 bytes or more, whatever the search. Most positions of data that does not repeat
// end here, after one table look-up, and are indexed on the way.
void add_unmatched_literals(DzipState &s) {
    index_up_to(s, s.map_pos);
    Workspace &w = *s.work;
    // Kept in locals: the table stores could otherwise alias them.
    std::int32_t pos = s.map_pos;
    std::int32_t run_start = s.run_start;
    std::int32_t run_length = s.run_length;
    while (s.size - pos >= 8) {
        const std::uint64_t key = load64(s.map + pos);
        const std::uint64_t pair = key & 0xFFFF;
        if (w.last_pair[pair] - s.base >= std::max(pos - DZIP_MAX_DISTANCE, 0))
            break;
        const std::int32_t stored = s.base + pos;
        add(w.short_chains, hash_of(key & prefix_mask(SHORT_PREFIX)), stored);
        w.last_pair[pair] = stored;
        if (run_length == 0)
            run_start = pos;
        ++run_length;
        ++pos;
        if (run_length == DZIP_MAX_RUN) {
            s.run_start = run_start;
            s.run_length = run_length;
            dump_run(s);
            run_length = 0;
        }
    }
    s.map_pos = pos;
    s.indexed_up_to = pos;
    s.bytes_remaining = s.size - pos;
    s.run_start = run_start;
    s.run_length = run_length;
}

} // namespace

std::int32_t mydzip(std::uint8_t *out, const std::uint8_t *in, std::int32_t size) {
    if (size <= 0)
        return 0;
    DzipState s;
    s.work = &claim_workspace(size, s.base);
    s.map = in;
    s.mapout = out;
    s.size = size;
    s.bytes_remaining = size;
    while (s.bytes_remaining > 0) {
        add_unmatched_literals(s);
        if (s.bytes_remaining == 0)
            break;
        find_match(s, s.map_pos);
        if (worth_a_match(s))
            dump_match(s);
        else
            add_literal(s);
    }
    dump_run(s);
    if (size > KEPT_STRETCH_TABLES)
        s.work->release_stretch_tables();
    return s.out_bytes;
}
