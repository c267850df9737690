// The name cache's buckets and chains.
#include "engine/name_cache.h"

namespace vantrix {

std::uint16_t NameCache::hash(std::string_view name) noexcept {
    unsigned value = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A byte above 127 turns negative, so its sign bits also flip the bits above its own. "AB"
        // gives 0x41 ^ 0x420 = 0x461.
        const int code = static_cast<signed char>(name[i]);
        value ^= static_cast<unsigned>(code) << (4 * (i % 4));
    }
    return static_cast<std::uint16_t>(value & 0xFFFFu);
}

LWItemID NameCache::find(std::string_view name) const noexcept {
    if (!buckets_) return nullptr;
    // Cut as insert cuts, so an overlong name still meets its entry.
    if (name.size() > kArgTextCapacity) name = name.substr(0, kArgTextCapacity);
    for (const Entry &e : buckets_[hash(name)])
        if (e.name.view() == name) return e.item;
    return nullptr;
}

void NameCache::insert(std::string_view name, LWItemID item) {
    if (name.size() > kArgTextCapacity) name = name.substr(0, kArgTextCapacity);
    if (!buckets_) buckets_ = std::make_unique<std::vector<Entry>[]>(kBuckets);
    std::vector<Entry> &chain = buckets_[hash(name)];
    for (const Entry &e : chain)
        if (e.name.view() == name) return;
    // Noted only while the chain is empty, so used_ lists each bucket once.
    if (chain.empty()) used_.push_back(hash(name));
    chain.push_back(Entry{ArgText(name), item});
    ++size_;
}

void NameCache::empty() noexcept {
    // The swap releases the chain's memory, which clear() would keep. used_ is empty while
    // buckets_ is null.
    for (std::uint16_t bucket : used_) std::vector<Entry>().swap(buckets_[bucket]);
    used_.clear();
    size_ = 0;
    resetFlag = true;
}

}  // namespace vantrix
