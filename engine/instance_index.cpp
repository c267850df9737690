// The instance index: live instances, their ids, the instances driving each item in list
// order, and the parent-instance links, each kept in step with the list.
#include "engine/instance_index.h"

#include <algorithm>
#include <climits>

#include "engine/instance.h"

namespace vantrix {

void InstanceIndex::add(ExprInstance &inst) {
    live_.insert(&inst);
    ++idCounts_[inst.instanceId];
    // The stamp comes before insertByItem, which places the instance by it. While index is null,
    // writes to the watched fields reach no index, so the id is counted once, above.
    inst.listStamp = ++lastStamp_;
    inst.index = this;
    insertByItem(inst);
}

void InstanceIndex::remove(ExprInstance &inst) noexcept {
    if (inst.index != this) return;
    // itemId must still name the bucket the instance is filed under. Once index is cleared below,
    // a second remove returns at once and later writes to watched fields leave the index alone.
    eraseByItem(inst, inst.itemId);
    const auto id = idCounts_.find(inst.instanceId);
    if (id != idCounts_.end() && --id->second == 0) idCounts_.erase(id);
    live_.erase(&inst);
    inst.index = nullptr;
}

void InstanceIndex::movedToHead(ExprInstance &inst) {
    if (inst.index != this) return;
    eraseByItem(inst, inst.itemId);
    inst.listStamp = ++lastStamp_;
    insertByItem(inst);
}

// Ids are dropped when their count falls to zero, so the map's last key is still held.
int InstanceIndex::largestId() const noexcept { return idCounts_.empty() ? INT_MIN : idCounts_.rbegin()->first; }

std::span<ExprInstance *const> InstanceIndex::driving(LWItemID item) const noexcept {
    const auto found = byItem_.find(item);
    if (found == byItem_.end()) return {};
    // The span views the bucket itself, so it holds only until that bucket changes.
    return found->second;
}

void InstanceIndex::idChanged(int before, int now) {
    const auto old = idCounts_.find(before);
    if (old != idCounts_.end() && --old->second == 0) idCounts_.erase(old);
    ++idCounts_[now];
}

void InstanceIndex::itemChanged(ExprInstance &inst, LWItemID before) {
    // inst.itemId already holds the new item, so the old bucket is found through before. The stamp
    // stays, which keeps the instance's list position within the new bucket.
    eraseByItem(inst, before);
    insertByItem(inst);
}

// Keeps each item's instances newest-stamped first, as the list holds them.
void InstanceIndex::insertByItem(ExprInstance &inst) {
    ++version_;
    std::vector<ExprInstance *> &bucket = byItem_[inst.itemId];
    // With stamps 9, 5, 2 in the bucket, an instance stamped 7 goes in before 5; a fresh stamp
    // goes to the front.
    const auto at = std::find_if(bucket.begin(), bucket.end(),
                                 [&](const ExprInstance *other) { return other->listStamp < inst.listStamp; });
    bucket.insert(at, &inst);
}

void InstanceIndex::eraseByItem(ExprInstance &inst, LWItemID item) noexcept {
    ++version_;
    const auto found = byItem_.find(item);
    if (found == byItem_.end()) return;
    std::vector<ExprInstance *> &bucket = found->second;
    bucket.erase(std::remove(bucket.begin(), bucket.end(), &inst), bucket.end());
    if (bucket.empty()) byItem_.erase(found);
}

void instanceIdChanged(ExprInstance &inst, int before) {
    if (inst.index) inst.index->idChanged(before, inst.instanceId);
}

void itemIdChanged(ExprInstance &inst, LWItemID before) {
    if (inst.index) inst.index->itemChanged(inst, before);
}

void parentInstanceChanged(ExprInstance &inst, ExprInstance *before) {
    // Needs no index. Children stand in the order they were linked, not in list order.
    if (before) {
        std::vector<ExprInstance *> &children = before->childInstances;
        children.erase(std::remove(children.begin(), children.end(), &inst), children.end());
    }
    if (ExprInstance *now = inst.parentInstance) now->childInstances.push_back(&inst);
}

}  // namespace vantrix
