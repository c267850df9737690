// A set of addresses for the registry of live groups, channels and envelopes: open addressing
// with linear probing on the address itself, so that objects allocated one after another land
// in neighbouring slots. Scenes of many items insert and erase millions of addresses, where a
// node-based set spends most of its time allocating and missing the cache. Addresses further
// apart than the table spans would fold onto the same slots; each such span is turned by its
// own scrambled offset, which keeps the runs short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lwsim {

class PointerSet {
public:
    bool insert(const void *p) {
        if (!p) return false;
        if ((size_ + 1) * 4 > slots_.size() * 3) grow();
        size_t i = home(p);
        while (slots_[i]) {
            if (slots_[i] == p) return false;
            i = (i + 1) & mask();
        }
        slots_[i] = p;
        ++size_;
        return true;
    }

    size_t erase(const void *p) {
        if (!p || slots_.empty()) return 0;
        size_t i = home(p);
        while (slots_[i] != p) {
            if (!slots_[i]) return 0;
            i = (i + 1) & mask();
        }
        // Backward shift: move later members of the run into the hole when their home allows.
        for (size_t j = (i + 1) & mask(); slots_[j]; j = (j + 1) & mask()) {
            const size_t k = home(slots_[j]);
            const bool movable = i <= j ? (k <= i || k > j) : (k <= i && k > j);
            if (movable) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = nullptr;
        --size_;
        return 1;
    }

    size_t count(const void *p) const {
        if (!p || slots_.empty()) return 0;
        for (size_t i = home(p);; i = (i + 1) & mask()) {
            if (slots_[i] == p) return 1;
            if (!slots_[i]) return 0;
        }
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void reserve(size_t n) {
        while (n * 4 > slots_.size() * 3) grow();
    }

private:
    size_t mask() const { return slots_.size() - 1; }
    size_t home(const void *p) const {
        const auto a = uint64_t(reinterpret_cast<uintptr_t>(p));
        const uint64_t span = a >> (4 + bits_);
        return size_t((a >> 4) + ((span * 0x9E3779B97F4A7C15ull) >> (64 - bits_))) & mask();
    }
    void grow() {
        // Four times the slots: a set that grows to millions moves its members fewer times.
        std::vector<const void *> old(slots_.empty() ? 16 : slots_.size() * 4, nullptr);
        old.swap(slots_);
        bits_ = 0;
        while ((size_t(1) << bits_) < slots_.size()) ++bits_;
        size_ = 0;
        for (const void *p : old)
            if (p) insert(p);
    }

    std::vector<const void *> slots_;
    size_t size_ = 0;
    int bits_ = 0;  // slots_.size() is 1 << bits_
};

}  // namespace lwsim
