// Names to numbers in one flat table (open addressing with linear probing): lists of
// hundreds of thousands of names are looked up without a node per name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace ordinex {

class NameTable {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Room for `expected` names before the table grows. The names must outlive the table.
    explicit NameTable(size_t expected = 0) { resize(capacityFor(expected)); }

    // The number stored for `name`, or npos.
    size_t find(std::string_view name) const {
        const uint64_t hash = hashOf(name);
        const uint32_t tag = static_cast<uint32_t>(hash >> 32);
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot &slot = slots_[i];
            if (slot.value == kEmpty) return npos;
            if (slot.tag == tag && slot.key == name) return slot.value;
        }
    }

    // Stores `value` (below 2^32 - 1) for `name` unless the name is there already; returns
    // the stored number.
    size_t insert(std::string_view name, size_t value) {
        if (!fits(count_ + 1, slots_.size())) grow();
        const uint64_t hash = hashOf(name);
        const uint32_t tag = static_cast<uint32_t>(hash >> 32);
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot &slot = slots_[i];
            if (slot.value == kEmpty) {
                slot = Slot{name, static_cast<uint32_t>(value), tag};
                ++count_;
                return value;
            }
            if (slot.tag == tag && slot.key == name) return slot.value;
        }
    }

    size_t size() const { return count_; }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    // 24 bytes: the table of a large list stays small enough to be cleared and probed fast.
    struct Slot {
        std::string_view key;
        uint32_t value = kEmpty;
        uint32_t tag = 0;  // the upper half of the name's hash; the lower half picks the slot
    };

    static uint64_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

    // At most 70 % of the slots in use.
    static bool fits(size_t count, size_t capacity) { return 10 * count <= 7 * capacity; }

    static size_t capacityFor(size_t expected) {
        size_t capacity = 16;
        while (!fits(expected + 1, capacity)) capacity *= 2;
        return capacity;
    }

    void resize(size_t capacity) {
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        count_ = 0;
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        resize(old.size() * 2);
        for (const Slot &slot : old)
            if (slot.value != kEmpty) insert(slot.key, slot.value);
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace ordinex
