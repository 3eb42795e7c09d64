// A hash index from names to table records. Open addressing with linear probing over a
// power-of-two array: a look-up touches one or two adjacent slots instead of walking nodes,
// which keeps symbol look-ups flat however large the program grows. The keys are views of
// strings that live as long as the index (the string pool).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

template <class T> struct NameIndex {
    struct Slot {
        std::uint32_t hash = 0;
        std::string_view key;
        T *value = nullptr;  // empty slot when absent
    };
    std::vector<Slot> slots = std::vector<Slot>(256);
    std::size_t used = 0;

    static std::uint32_t hash_of(std::string_view key) {
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (char c : key)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }

    T *find(std::string_view key) const {
        std::uint32_t h = hash_of(key);
        std::size_t mask = slots.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot &s = slots[i];
            if (!s.value)
                return nullptr;
            if (s.hash == h && s.key == key)
                return s.value;
        }
    }

    // The key must not be present yet.
    void insert(std::string_view key, T *value) {
        if ((used + 1) * 2 > slots.size())
            grow();
        place(Slot{hash_of(key), key, value});
        ++used;
    }

private:
    void place(const Slot &slot) {
        std::size_t mask = slots.size() - 1;
        std::size_t i = slot.hash & mask;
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
