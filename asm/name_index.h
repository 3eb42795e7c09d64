// A hash index from names to table records. Open addressing with linear probing over a
// power-of-two array: a look-up touches one or two adjacent slots instead of walking nodes,
// which keeps symbol look-ups flat however large the program grows. A slot holds only the key's
// hash and the number of its entry, 8 bytes, so that the probed array stays small and dense
// (a large program's look-ups are dominated by cache misses); the keys and records are in
// `entries`, in the order inserted. The keys are views of strings that live as long as the
// index (the string pool).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// Up to 16 bytes of a name in two zero-filled words, the first byte lowest. Loaded in at most two
// overlapping pieces of the width the length allows, never reading outside the name: no loop
// over its characters. For one length, different names give different words.
struct NameWords {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
};

inline NameWords load_name_words(const char *p, std::size_t n) {
    static_assert(std::endian::native == std::endian::little);
    NameWords w;
    if (n >= 8) {
        std::memcpy(&w.low, p, 8);
        if (n > 8) {
            std::uint64_t last;
            std::memcpy(&last, p + n - 8, 8);
            w.high = last >> (8 * (16 - n));
        }
    } else if (n >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        w.low = first | static_cast<std::uint64_t>(last) << (8 * (n - 4));
    } else if (n > 0) {
        w.low = static_cast<unsigned char>(p[0]);
        if (n > 1)
            w.low |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[1])) << 8;
        if (n > 2)
            w.low |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[2])) << 16;
    }
    return w;
}

template <class T> struct NameIndex {
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0; // 1 + the entry's position; 0: empty slot
    };
    struct Entry {
        std::string_view key;
        T *value;
    };
    std::vector<Slot> slots = std::vector<Slot>(256);
    std::vector<Entry> entries;

    // Eight bytes at a time, the last 16 or fewer as load_name_words gives them. A product
    // carries a byte only upwards: each step folds the top half down before the next, so that
    // every byte reaches the low bits that choose the slot.
    static std::uint32_t hash_of(std::string_view key) {
        const char *p = key.data();
        std::size_t n = key.size();
        std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
        for (; n > 16; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xC2B2AE3D27D4EB4Full;
        }
        const NameWords w = load_name_words(p, n);
        h = (h ^ (h >> 32) ^ w.low) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 32) ^ w.high) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    static bool same_name(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        if (a.size() > 16)
            return std::memcmp(a.data(), b.data(), a.size()) == 0;
        const NameWords x = load_name_words(a.data(), a.size());
        const NameWords y = load_name_words(b.data(), b.size());
        return x.low == y.low && x.high == y.high;
    }

    T *find(std::string_view key) const {
        std::uint32_t h = hash_of(key);
        std::size_t mask = slots.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot &s = slots[i];
            if (s.entry == 0)
                return nullptr;
            if (s.hash == h) {
                const Entry &e = entries[s.entry - 1];
                if (same_name(e.key, key))
                    return e.value;
            }
        }
    }

    // The key must not be present yet.
    void insert(std::string_view key, T *value) {
        if ((entries.size() + 1) * 2 > slots.size())
            grow();
        entries.push_back(Entry{key, value});
        place(Slot{hash_of(key), static_cast<std::uint32_t>(entries.size())});
    }

    bool empty() const { return entries.empty(); }
    void clear() {
        slots.assign(256, Slot{});
        entries.clear();
    }

private:
    void place(const Slot &slot) {
        std::size_t mask = slots.size() - 1;
        std::size_t i = slot.hash & mask;
        while (slots[i].entry != 0)
            i = (i + 1) & mask;
        slots[i] = slot;
    }

    void grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot &s : old)
            if (s.entry != 0)
                place(s);
    }
};

// An index for short names (the mnemonics, at most `MAX_CHARS` characters): a name is packed
// into two zero-filled 64-bit words, so that hashing it and comparing it with a slot take a few
// instructions. Every statement looks up its first name here in each pass.
template <class T> struct ShortNameIndex {
    static constexpr std::size_t MAX_CHARS = 16;
    struct Slot {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::size_t length = 0;
        T *value = nullptr; // empty slot when absent
    };
    std::vector<Slot> slots = std::vector<Slot>(1024);
    std::size_t used = 0;

    // Names longer than MAX_CHARS are never present. With `fold`, A-Z in the key are looked up
    // as a-z (for tables whose keys are stored folded).
    T *find(std::string_view key, bool fold = false) const {
        if (key.size() > MAX_CHARS)
            return nullptr;
        Slot probe = packed(key, fold);
        std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash_of(probe) & mask;; i = (i + 1) & mask) {
            const Slot &s = slots[i];
            if (!s.value)
                return nullptr;
            if (s.low == probe.low && s.high == probe.high && s.length == probe.length)
                return s.value;
        }
    }

    // The key must not be present yet and must fit; a longer key is not stored.
    void insert(std::string_view key, T *value) {
        if (key.size() > MAX_CHARS)
            return;
        if ((used + 1) * 2 > slots.size())
            grow();
        Slot slot = packed(key, false);
        slot.value = value;
        place(slot);
        ++used;
    }

private:
    static Slot packed(std::string_view key, bool fold) {
        const NameWords w =
            load_name_words(key.data(), key.size() < MAX_CHARS ? key.size() : MAX_CHARS);
        Slot s;
        s.low = fold ? folded(w.low) : w.low;
        s.high = fold ? folded(w.high) : w.high;
        s.length = key.size();
        return s;
    }

    // A-Z to a-z in all eight bytes at once; every other byte, bit 7 set or not, unchanged. Each
    // byte's low seven bits plus a constant stays below 0x100, so no carry crosses bytes.
    static std::uint64_t folded(std::uint64_t word) {
        constexpr std::uint64_t ONES = 0x0101010101010101ull;
        const std::uint64_t low_seven = word & (0x7F * ONES);
        const std::uint64_t above_z = low_seven + (0x7F - 'Z') * ONES; // bit 7: above 'Z'
        const std::uint64_t from_a = low_seven + (0x80 - 'A') * ONES;  // bit 7: 'A' or above
        const std::uint64_t capital = (from_a & ~above_z & ~word) & (0x80 * ONES);
        return word | (capital >> 2);
    }

    static std::size_t hash_of(const Slot &s) {
        std::uint64_t h = (s.low * 0x9E3779B97F4A7C15ull) ^ (s.high + s.length);
        h *= 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(h >> 32);
    }

    void place(const Slot &slot) {
        std::size_t mask = slots.size() - 1;
        std::size_t i = hash_of(slot) & mask;
        while (slots[i].value)
            i = (i + 1) & mask;
        slots[i] = slot;
    }

    void grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot &s : old)
            if (s.value)
                place(s);
    }
};
