// Call slots: the blank record, registration with de-duplication and overflow, placeholders,
// and what freeing releases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "fake_host.h"

namespace vantrix {
namespace {

using test::FakeHost;

// Gives each test a fresh state bound to a fake host. The tests build a call record by hand, pass
// it to registerSlot, and then read the instance's slot table directly.
class CallSlotTest : public ::testing::Test {
protected:
    CallSlotTest() { host.bind(state); }
    // The capacity must be set before create, which sizes the slot table from the option. The
    // item's name, Ball, is what leads the messages about this instance.
    ExprInstance *make(int capacity) {
        state.options.slotCapacity = capacity;
        return create(state, InstanceKind::Motion, host.addItem("Ball"));
    }
    // Builds an unregistered call from a blank record, so whatever the caller does not set
    // afterwards keeps its blank value: group and component 0, the parameters UNSET, the remaining
    // arguments empty.
    static CallSlot call(int kind, const char *a0, const char *a1 = "t") {
        CallSlot r;
        blankSlot(r);
        r.kind = kind;
        r.args[0] = a0;
        r.args[1] = a1;
        return r;
    }
    // Declared before state and therefore destroyed after it, so state is bound to a living host
    // for its whole life.
    FakeHost host;
    ModuleState state;
};

TEST_F(CallSlotTest, BlankSlotIsWhatParsersStartFrom) {
    CallSlot r;
    // Fills the record with a nonzero pattern first. Without it, a field that blankSlot leaves
    // alone could pass the checks below just because it already held the right value.
    std::memset(static_cast<void *>(&r), 0x7F, sizeof r);
    blankSlot(r);
    EXPECT_EQ(r.kind, -1);
    for (double d : {r.cacheTime, r.param1, r.param2, r.value, r.aux, r.constArg, r.param3, r.param4, r.param5,
                     r.param6, r.scratch[0], r.scratch[1], r.scratch[2]})
        EXPECT_EQ(d, UNSET);
    EXPECT_EQ(r.cacheItem, nullptr);
    EXPECT_EQ(r.cacheItem2, nullptr);
    EXPECT_EQ(r.timeIsT, 0);
    EXPECT_EQ(r.group, 0);
    EXPECT_EQ(r.component, 0);
    for (const ArgText &a : r.args) EXPECT_TRUE(a.empty());
    for (SlotResource *h : r.handle) EXPECT_EQ(h, nullptr);
    for (SlotResource *b : r.buffer) EXPECT_EQ(b, nullptr);
}

TEST_F(CallSlotTest, EqualCallsShareOneSlot) {
    // Each case changes one field of a registered call; `shared` tells whether it is the same call.
    struct Case {
        const char *what;
        std::function<void(CallSlot &)> change;
        bool shared;
    } cases[] = {
        {"nothing", [](CallSlot &) {}, true},
        {"kind", [](CallSlot &r) { r.kind = 23; }, false},
        {"group", [](CallSlot &r) { r.group = 5; }, false},
        {"component", [](CallSlot &r) { r.component = 1; }, false},
        {"first argument", [](CallSlot &r) { r.args[0] = "Other"; }, false},
        {"time argument", [](CallSlot &r) { r.args[1] = "t+1"; }, false},
        {"fifth argument", [](CallSlot &r) { r.args[4] = "x"; }, false},
        {"param1", [](CallSlot &r) { r.param1 = 1.0; }, false},
        {"param2", [](CallSlot &r) { r.param2 = 1.0; }, false},
        {"constArg", [](CallSlot &r) { r.constArg = 2.0; }, false},
        {"param6", [](CallSlot &r) { r.param6 = 0.5; }, false},
        // Fields that are not part of a call's identity.
        {"timeIsT", [](CallSlot &r) { r.timeIsT = 1; }, true},
        {"cached value", [](CallSlot &r) { r.value = 9.0; r.cacheTime = 1.0; }, true},
        {"aux", [](CallSlot &r) { r.aux = 9.0; }, true},
    };
    // Every case gets its own state and instance, so the first call always lands in slot 0. An
    // equal second call then returns 0 and leaves the count at 1; a different one returns 1 and
    // raises it to 2.
    for (const Case &c : cases) {
        ModuleState s;
        host.bind(s);
        ExprInstance *inst = create(s, InstanceKind::Motion, nullptr);
        CallSlot first = call(0, "Null");
        first.group = 1;
        ASSERT_EQ(registerSlot(s, *inst, first), 0);
        CallSlot second = first;
        c.change(second);
        EXPECT_EQ(registerSlot(s, *inst, second), c.shared ? 0 : 1) << c.what;
        EXPECT_EQ(inst->slotCount, c.shared ? 1 : 2) << c.what;
    }
}

TEST_F(CallSlotTest, RegistrationCopiesTheCallAndResetsTheCache) {
    ExprInstance *inst = make(8);
    CallSlot stale = call(0, "Old");
    stale.value = 5.0;
    // Slot 0 is dirtied directly, without raising slotCount, so the registration below still picks
    // it. This is the situation after freeSlots, which keeps the old records in the table.
    inst->slots[0] = stale;
    // An invented id that is only compared, not used to look up an item.
    inst->slots[0].cacheItem = inst->slots[0].cacheItem2 = reinterpret_cast<LWItemID>(std::uintptr_t{0x10000009});

    CallSlot r = call(22, "Box", "t");
    r.group = 8;
    r.component = 2;
    r.timeIsT = 1;
    r.param1 = 1;
    r.param2 = 2;
    r.constArg = 3;
    r.param3 = 4;
    r.param4 = 5;
    r.param5 = 6;
    r.param6 = 7;
    // A cached field set in the incoming call must not travel into the table: the slot shows UNSET
    // for it below.
    r.aux = 99;
    ASSERT_EQ(registerSlot(state, *inst, r), 0);
    const CallSlot &s = inst->slots[0];
    EXPECT_EQ(s.kind, 22);
    EXPECT_EQ(s.args[0].view(), "Box");
    EXPECT_EQ(s.args[1].view(), "t");
    EXPECT_EQ(s.group, 8);
    EXPECT_EQ(s.component, 2);
    EXPECT_EQ(s.timeIsT, 1);
    // The seven parameters were given the values 1 to 7, which add up to 28.
    EXPECT_EQ(s.param1 + s.param2 + s.constArg + s.param3 + s.param4 + s.param5 + s.param6, 28.0);
    EXPECT_EQ(s.cacheTime, UNSET);
    EXPECT_EQ(s.value, UNSET);
    EXPECT_EQ(s.aux, UNSET);
    EXPECT_EQ(s.scratch[1], UNSET);
    EXPECT_EQ(s.cacheItem, nullptr);
    EXPECT_EQ(s.cacheItem2, nullptr);
}

TEST_F(CallSlotTest, OverflowFailsAndIsShownOnceUntilErrorsAreRestarted) {
    ExprInstance *inst = make(2);
    EXPECT_EQ(registerSlot(state, *inst, call(0, "A")), 0);
    EXPECT_EQ(registerSlot(state, *inst, call(0, "B")), 1);
    EXPECT_EQ(registerSlot(state, *inst, call(0, "A")), 0);  // an equal call still fits
    // C finds no equal call and no free slot. D fails in the same way but adds no message, because
    // the first overflow switched reportErrors off.
    EXPECT_EQ(registerSlot(state, *inst, call(0, "C")), -1);
    EXPECT_EQ(registerSlot(state, *inst, call(0, "D")), -1);
    // Failed registrations do not raise the count, so it stays a valid bound for the table.
    EXPECT_EQ(inst->slotCount, 2);
    const std::string overflow =
        "Ball | Internal Error - optimizer overflow! Please change the setting in vtxopts.cfg to a higher value";
    EXPECT_EQ(test::messageLines(host), (std::vector<std::string>{overflow}));
    EXPECT_EQ(state.reportErrors, 0);
    state.reportErrors = 1;  // the Layout command that restarts errors
    EXPECT_EQ(registerSlot(state, *inst, call(0, "E")), -1);
    EXPECT_EQ(test::messageLines(host), (std::vector<std::string>{overflow, overflow}));
}

TEST_F(CallSlotTest, TheLargestCapacityNamesSlot999) {
    ExprInstance *inst = make(5000);
    // The requested 5000 is limited to 1000, which keeps the highest index at 999, the last one a
    // three-digit placeholder can name.
    ASSERT_EQ(inst->slots.capacity(), 1000);
    // The names all differ, so no call shares a slot and the returned indexes run without gaps.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(registerSlot(state, *inst, call(0, std::to_string(i).c_str())), i);
    EXPECT_EQ(registerSlot(state, *inst, call(0, "one more")), -1);
    EXPECT_EQ(placeholderText(inst->slotCount - 1).view(), "%999");
}

// An index outside 0 to 999 gives an empty text instead of a wrong number. That includes -1, the
// result of a failed registration.
TEST(Placeholder, ThreeDigitsWithLeadingZeros) {
    struct Case {
        int index;
        const char *text;
    } cases[] = {{0, "%000"}, {7, "%007"}, {9, "%009"}, {10, "%010"}, {42, "%042"},
                 {99, "%099"}, {100, "%100"}, {123, "%123"}, {999, "%999"}, {1000, ""}, {-1, ""}};
    for (const Case &c : cases) EXPECT_EQ(placeholderText(c.index).view(), c.text) << c.index;
}

// A resource that counts how often it is destroyed.
struct Counted {
    SlotResource base{[](SlotResource *self) { ++reinterpret_cast<Counted *>(self)->destroyed; }};
    int destroyed = 0;
};

TEST_F(CallSlotTest, FreeSlotsReleasesOwnedResourcesOnceAndForgetsItems) {
    for (InstanceKind kind : {InstanceKind::Motion, InstanceKind::Morph}) {
        state.options.slotCapacity = 4;
        ExprInstance *inst = create(state, kind, nullptr);
        Counted handles[2], buffers[2], beyond;
        registerSlot(state, *inst, call(75, "Obj", "1"));
        registerSlot(state, *inst, call(0, "Box"));
        const auto item = reinterpret_cast<LWItemID>(std::uintptr_t{0x10000002});
        inst->slots[0].handle[0] = &handles[0].base;
        inst->slots[0].handle[1] = &handles[1].base;
        inst->slots[0].buffer[0] = &buffers[0].base;
        inst->slots[1].buffer[1] = &buffers[1].base;
        // Two calls are registered, so index 2 lies past slotCount and freeSlots must not touch
        // it.
        inst->slots[2].handle[0] = &beyond.base;  // not a used slot
        inst->slots[1].cacheItem = inst->slots[1].cacheItem2 = item;
        inst->compiled = 1;

        freeSlots(*inst);
        EXPECT_EQ(inst->compiled, 0);
        EXPECT_EQ(inst->slotCount, 0);
        for (Counted *c : {&handles[0], &handles[1], &buffers[0], &buffers[1]}) EXPECT_EQ(c->destroyed, 1);
        EXPECT_EQ(beyond.destroyed, 0);
        EXPECT_EQ(inst->slots[0].handle[0], nullptr);
        EXPECT_EQ(inst->slots[1].buffer[1], nullptr);
        // Morph slots keep their resolved items; the other kinds resolve again.
        EXPECT_EQ(inst->slots[1].cacheItem, kind == InstanceKind::Morph ? item : nullptr);
        EXPECT_EQ(inst->slots[0].kind, 75);  // the records stay
        // A second call finds no used slots and cleared pointers, so nothing is destroyed twice.
        freeSlots(*inst);
        EXPECT_EQ(handles[0].destroyed, 1);
        // beyond ends with this iteration while the instance may live on, so the table must not
        // keep its address.
        inst->slots[2].handle[0] = nullptr;
    }
}

TEST_F(CallSlotTest, ResetSlotCacheCoversTheWholeTable) {
    ExprInstance *inst = make(6);
    // No call is registered here, so slotCount is 0. The reset therefore has to go by the size of
    // the table, not by the count.
    for (CallSlot &s : inst->slots.all()) s.cacheTime = s.value = 1.0;
    resetSlotCache(*inst);
    for (const CallSlot &s : inst->slots.all()) {
        EXPECT_EQ(s.cacheTime, UNSET);
        EXPECT_EQ(s.value, UNSET);
    }
}

}  // namespace
}  // namespace vantrix
