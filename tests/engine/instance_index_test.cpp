// The instance index answers what a walk of the list would: live instances, the largest id,
// the instances driving an item in list order, and parent-instance links that never outlive
// their instance; and an instance costs only the texts and slots it uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fake_host.h"

namespace vantrix {
namespace {

using test::FakeHost;

class InstanceIndexTest : public ::testing::Test {
protected:
    InstanceIndexTest() { host.bind(state); }
    ExprInstance *make(LWItemID item) { return create(state, InstanceKind::Motion, item); }
    // What a walk of the list finds: the instances driving `item`, in list order.
    std::vector<ExprInstance *> walkDriving(LWItemID item) const {
        std::vector<ExprInstance *> out;
        for (ExprInstance *i = state.instances; i; i = i->next)
            if (i->itemId == item) out.push_back(i);
        return out;
    }
    std::vector<ExprInstance *> indexDriving(LWItemID item) const {
        const auto found = state.instanceIndex.driving(item);
        return {found.begin(), found.end()};
    }
    // The same through a memo kept from one lookup to the next, as a slot keeps it.
    std::vector<ExprInstance *> memoDriving(LWItemID item, DrivingMemo &memo) const {
        const auto found = state.instanceIndex.driving(item, memo);
        return {found.begin(), found.end()};
    }
    // The largest id plus 1 as the list says it, the head's marker counting as 0.
    int walkNextId() const {
        if (!state.instances) return 1;
        int largest = 0;
        bool first = true;
        for (const ExprInstance *i = state.instances; i; i = i->next) {
            const int id = i == state.instances && i->instanceId == kUnreadInstanceId ? 0 : int(i->instanceId);
            if (first || id > largest) largest = id;
            first = false;
        }
        return largest + 1;
    }

    FakeHost host;
    ModuleState state;
};

TEST_F(InstanceIndexTest, DrivingInstancesFollowTheListThroughMovesItemChangesAndDestroys) {
    const LWItemID a = host.addItem("A"), b = host.addItem("B");
    DrivingMemo memoA, memoB;
    ExprInstance *first = make(a);
    EXPECT_EQ(memoDriving(a, memoA), walkDriving(a));
    ExprInstance *second = make(b);
    ExprInstance *third = make(a);
    ExprInstance *fourth = make(a);
    EXPECT_EQ(indexDriving(a), walkDriving(a));
    EXPECT_EQ(memoDriving(a, memoA), walkDriving(a));
    EXPECT_EQ(memoDriving(b, memoB), walkDriving(b));
    moveToHead(state, *first);  // as the interface does
    EXPECT_EQ(state.instances, first);
    EXPECT_EQ(indexDriving(a), walkDriving(a));
    EXPECT_EQ(memoDriving(a, memoA), walkDriving(a));
    second->itemId = a;  // the host handed the handler another item
    third->itemId = b;
    EXPECT_EQ(indexDriving(a), walkDriving(a));
    EXPECT_EQ(indexDriving(b), walkDriving(b));
    EXPECT_EQ(memoDriving(a, memoA), walkDriving(a));
    EXPECT_EQ(memoDriving(b, memoB), walkDriving(b));
    EXPECT_EQ(memoDriving(b, memoA), walkDriving(b));  // a memo asked about another item looks again
    destroy(state, fourth);
    EXPECT_EQ(indexDriving(a), walkDriving(a));
    EXPECT_EQ(memoDriving(a, memoA), walkDriving(a));
    EXPECT_EQ(indexDriving(a).size(), 2u);
    EXPECT_FALSE(isListed(state, fourth));
    EXPECT_TRUE(isListed(state, first));
}

TEST_F(InstanceIndexTest, EvaluatedMotionInstanceIsTheFirstInListOrderThatQualifies) {
    const LWItemID item = host.addItem("A");
    ExprInstance *older = make(item);
    ExprInstance *newer = make(item);
    for (ExprInstance *i : {older, newer}) {
        i->compiled = 1;
        i->lastTime = 0.5;
    }
    EXPECT_EQ(evaluatedMotionInstance(state, item, 0.5), newer);  // newest first
    newer->disabled = 1;
    EXPECT_EQ(evaluatedMotionInstance(state, item, 0.5), older);
    newer->disabled = 0;
    newer->lastTime = 1.0;
    EXPECT_EQ(evaluatedMotionInstance(state, item, 0.5), older);
    moveToHead(state, *older);
    newer->lastTime = 0.5;
    EXPECT_EQ(evaluatedMotionInstance(state, item, 0.5), older);
    older->compiled = 0;
    EXPECT_EQ(evaluatedMotionInstance(state, item, 0.5), newer);
    EXPECT_EQ(evaluatedMotionInstance(state, host.addItem("Other"), 0.5), nullptr);
}

TEST_F(InstanceIndexTest, NextIdMatchesTheListAsIdsAreWrittenAndInstancesGo) {
    std::vector<ExprInstance *> made;
    for (int k = 0; k < 6; ++k) made.push_back(make(nullptr));
    const int writes[][2] = {{0, 40}, {5, kUnreadInstanceId}, {3, -7}, {5, 2}, {0, 1}, {2, 99}, {5, kUnreadInstanceId}};
    for (const auto &w : writes) {
        made[std::size_t(w[0])]->instanceId = w[1];
        EXPECT_EQ(nextInstanceId(state), walkNextId()) << "after writing " << w[1];
    }
    for (int k : {2, 5, 0}) {
        destroy(state, made[std::size_t(k)]);
        EXPECT_EQ(nextInstanceId(state), walkNextId()) << "after destroying " << k;
    }
    made[1]->instanceId = kUnreadInstanceId;  // alone below 0 apart from the head
    made[3]->instanceId = -3;
    made[4]->instanceId = -9;
    moveToHead(state, *made[1]);
    EXPECT_EQ(nextInstanceId(state), walkNextId());
    EXPECT_EQ(nextInstanceId(state), 1);
}

TEST_F(InstanceIndexTest, ParentLinksAreClearedWhicheverSideGoesFirst) {
    ExprInstance *parent = make(nullptr);
    ExprInstance *child = make(nullptr);
    ExprInstance *other = make(nullptr);
    child->parentInstance = parent;
    other->parentInstance = parent;
    other->parentInstance = child;  // relinked: the old parent no longer holds it
    destroy(state, parent);
    EXPECT_EQ(child->parentInstance, nullptr);
    EXPECT_EQ(other->parentInstance, child);
    destroy(state, other);  // the child outlives a dependant that went first
    EXPECT_TRUE(child->childInstances.empty());
}

TEST_F(InstanceIndexTest, AnInstanceMakesOnlyTheSlotsAndTextsItUses) {
    ExprInstance *inst = make(host.addItem("A"));
    EXPECT_EQ(inst->slots.capacity(), kDefaultSlotCapacity);
    EXPECT_EQ(inst->slots.made(), 0);
    inst->slots[5].value = 2.0;  // reaching a slot makes its chunk, reset as resetSlotCache leaves it
    EXPECT_EQ(inst->slots.made(), SlotTable::kChunkSlots * (5 / SlotTable::kChunkSlots + 1));
    EXPECT_EQ(inst->slots[4].cacheTime, UNSET);
    EXPECT_EQ(inst->slots[4].value, UNSET);
    CallSlot *kept = &inst->slots[0];
    inst->slots[kDefaultSlotCapacity - 1].value = 1.0;
    EXPECT_EQ(kept, &inst->slots[0]);  // slots never move
    EXPECT_LT(sizeof(ExprInstance), 4096u);
    EXPECT_TRUE(inst->channelText[0].empty());
    inst->channelText[0] = std::string(700, 'x');
    EXPECT_EQ(inst->channelText[0].size(), kExprTextCapacity);  // cut at capacity as before
}

}  // namespace
}  // namespace vantrix
