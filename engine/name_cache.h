// The module-wide cache of resolved item names: 65536 buckets chosen by the names' 16-bit hash,
// each a chain of (name, item). The item references fill and search it; the instance life and
// the handlers empty it whenever the item set may have changed.
#ifndef VANTRIX_ENGINE_NAME_CACHE_H
#define VANTRIX_ENGINE_NAME_CACHE_H

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/constants.h"
#include "lwhost/types.h"

namespace vantrix {

class NameCache {
public:
    static constexpr std::size_t kBuckets = 65536;

    struct Entry {
        ArgText name;  // at most 191 characters of the name, as typed
        LWItemID item = nullptr;
    };

    // XOR over the characters (as signed bytes) shifted left by 0, 4, 8, 12 bits by position
    // modulo 4, kept to 16 bits.
    static std::uint16_t hash(std::string_view name) noexcept;

    // The item entered under exactly this name (case-sensitive), or null.
    LWItemID find(std::string_view name) const noexcept;
    // Enters a name at the end of its bucket's chain; a name already there keeps its item.
    void insert(std::string_view name, LWItemID item);
    // Frees every chain and sets the reset flag (the next lookup forgets the last-name memo).
    void empty() noexcept;
    std::size_t size() const noexcept { return size_; }

    ArgText lastName;               // last-name memo
    LWItemID lastResult = nullptr;
    bool resetFlag = false;

private:
    // Allocated on the first insert, so a module that never resolves a name pays nothing, and
    // kept afterwards: emptying frees only the chains listed in used_.
    std::unique_ptr<std::vector<Entry>[]> buckets_;
    std::vector<std::uint16_t> used_;
    std::size_t size_ = 0;
};

}  // namespace vantrix

#endif
