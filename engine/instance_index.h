// What a walk of the module's instance list would answer, kept as instances come, go and
// change: which instances live, the ids they hold, the instances that drive each item (in
// list order) and, per instance, the instances that name it as their parent instance. Fields
// of ExprInstance that these answers depend on are `Watched`: writing them keeps the index up
// to date, so callers (and tests) still assign them like plain fields.
#ifndef VANTRIX_ENGINE_INSTANCE_INDEX_H
#define VANTRIX_ENGINE_INSTANCE_INDEX_H

#include <cstdint>
#include <map>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lwhost/types.h"

namespace vantrix {

struct ExprInstance;

// A field of an instance that tells its owner when it changes. Reads as the plain value;
// assigning a different value calls `Changed` with the owner and the value before.
template <typename T, void (*Changed)(ExprInstance &owner, T before)>
class Watched {
public:
    explicit Watched(ExprInstance *owner) noexcept : owner_(owner) {}
    Watched(const Watched &) = delete;
    Watched &operator=(const Watched &other) { return *this = other.value_; }
    Watched &operator=(T value) {
        const T before = value_;
        value_ = value;
        if (before != value) Changed(*owner_, before);
        return *this;
    }
    operator T() const noexcept { return value_; }
    T operator->() const noexcept requires std::is_pointer_v<T> { return value_; }

private:
    T value_{};
    ExprInstance *owner_;
};

// A caller's memo of one item's driving instances: good while the index is at `version`.
struct DrivingMemo {
    LWItemID item = nullptr;
    std::uint64_t version = 0;  // 0: nothing looked up
    std::span<ExprInstance *const> instances;
};

class InstanceIndex {
public:
    // Called by create and destroy, around linking into and out of the list.
    void add(ExprInstance &inst);
    void remove(ExprInstance &inst) noexcept;
    // The instance moved to the head of the list.
    void movedToHead(ExprInstance &inst);

    bool holds(const ExprInstance *inst) const noexcept { return live_.count(inst) != 0; }
    // The largest instanceId of the listed instances; INT_MIN when none is listed.
    int largestId() const noexcept;
    // The listed instances whose itemId is `item`, in list order.
    std::span<ExprInstance *const> driving(LWItemID item) const noexcept;
    // The same through the caller's memo, looked up again only after the index changed.
    std::span<ExprInstance *const> driving(LWItemID item, DrivingMemo &memo) const noexcept {
        if (memo.version != version_ || memo.item != item) memo = {item, version_, driving(item)};
        return memo.instances;
    }

    // From the watched fields.
    void idChanged(int before, int now);
    void itemChanged(ExprInstance &inst, LWItemID before);

private:
    void insertByItem(ExprInstance &inst);
    void eraseByItem(ExprInstance &inst, LWItemID item) noexcept;

    std::unordered_set<const ExprInstance *> live_;
    std::map<int, int> idCounts_;  // id -> how many listed instances hold it
    std::unordered_map<LWItemID, std::vector<ExprInstance *>> byItem_;
    std::uint64_t lastStamp_ = 0;  // list order: a larger stamp stands nearer the head
    std::uint64_t version_ = 1;    // counts the changes of byItem_
};

// Hooks of the watched fields of ExprInstance.
void instanceIdChanged(ExprInstance &inst, int before);
void itemIdChanged(ExprInstance &inst, LWItemID before);
void parentInstanceChanged(ExprInstance &inst, ExprInstance *before);

}  // namespace vantrix

#endif
