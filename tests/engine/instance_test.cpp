// Instance life: ids, defaults, copy, destroy and the shared lists, ProfScript lines, templates.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_host.h"

namespace vantrix {
namespace {

using test::FakeHost;

// Checks what create, initialise, copy and destroy leave behind in an instance and in the
// ModuleState that lists it. The fixture binds a fresh state to a fresh FakeHost, and tests make
// instances through create, then read fields and list links directly. Ids, slot capacity, template
// contents and the shared envelope, slider and texture lists depend on that state, so tests set up
// the state first and look at it again after the call.
class InstanceTest : public ::testing::Test {
protected:
    // create takes the host pointers for a new instance from the state, so the state has to be
    // bound before the first make().
    InstanceTest() { host.bind(state); }
    // Each call adds a host item of its own, so two instances made here drive different items
    // until a copy changes that.
    ExprInstance *make(InstanceKind kind = InstanceKind::Motion) { return create(state, kind, host.addItem("Null")); }
    ExprInstance *withId(int id) {
        for (ExprInstance *i = state.instances; i; i = i->next)
            if (i->instanceId == id) return i;
        return nullptr;
    }
    // Ids from the head of the list onwards, so three creations in a row read back as 3, 2, 1.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const ExprInstance *i = state.instances; i; i = i->next) out.push_back(i->instanceId);
        return out;
    }

    // Members are destroyed in reverse order, so the state goes first while the host it is bound
    // to still exists. Keep this order.
    FakeHost host;
    ModuleState state;
};

// The next id is the largest live id plus 1: a gap below it stays open, but a freed top id is
// handed out again. Destroying 2 out of 1, 2, 3 leaves 3 as the largest and gives 4; destroying 3
// and 2 leaves 1 and gives 2; an empty list starts again at 1.
TEST_F(InstanceTest, IdsAfterCreateAndDestroy) {
    struct Case {
        std::vector<int> destroyed;  // after creating 1, 2, 3
        int next;
    } cases[] = {
        {{3}, 3}, {{2}, 4}, {{1}, 4}, {{3, 2}, 2}, {{1, 2, 3}, 1},
    };
    for (const Case &c : cases) {
        // Each case needs its own state, because survivors of one case would raise the ids of the
        // next.
        ModuleState s;
        host.bind(s);
        for (int expected = 1; expected <= 3; ++expected) {
            ExprInstance *inst = create(s, InstanceKind::Motion, nullptr);
            ASSERT_NE(inst, nullptr);
            EXPECT_EQ(inst->instanceId, expected);
        }
        for (int id : c.destroyed) {
            ExprInstance *victim = nullptr;
            // The walk runs to the end of the list before destroy is called, so no link is read
            // from a freed instance.
            for (ExprInstance *i = s.instances; i; i = i->next)
                if (i->instanceId == id) victim = i;
            ASSERT_EQ(destroy(s, victim), 1);
        }
        EXPECT_EQ(create(s, InstanceKind::Motion, nullptr)->instanceId, c.next) << "after destroying " << c.destroyed.size();
    }
}

TEST_F(InstanceTest, UnreadMarkerAtTheHeadCountsAsZero) {
    ExprInstance *a = make();
    EXPECT_EQ(nextInstanceId(state), 2);
    a->instanceId = kUnreadInstanceId;  // alone in the list and heading it
    EXPECT_EQ(nextInstanceId(state), 1);
    a->instanceId = 4;
    // create numbers this one 5 and the test overwrites that with 1. The oldest instance then
    // holds the largest id, 4, and the marker at the head adds nothing, so the answer is 4 + 1 =
    // 5.
    make()->instanceId = 1;
    ExprInstance *loading = make();
    loading->instanceId = kUnreadInstanceId;
    EXPECT_EQ(nextInstanceId(state), 5);
}

TEST_F(InstanceTest, ListIsNewestFirstAndDestroyUnlinks) {
    ExprInstance *a = make();
    ExprInstance *b = make();
    ExprInstance *c = make();
    EXPECT_EQ(ids(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(c->next, b);
    EXPECT_EQ(a->previous, b);
    // Links a to the instance about to go, so destroy has to clear a link held by another instance
    // as well as join the neighbours.
    a->parentInstance = b;
    EXPECT_EQ(destroy(state, b), 1);
    EXPECT_EQ(ids(), (std::vector<int>{3, 1}));
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->previous, c);
    EXPECT_EQ(a->parentInstance, nullptr);  // never left pointing at a freed instance
    // b is already freed here, so destroy may look for the pointer in the list but must not read
    // through it.
    EXPECT_EQ(destroy(state, b), 0);        // no longer in the list: nothing is freed twice
    EXPECT_EQ(destroy(state, nullptr), 0);
}

TEST_F(InstanceTest, FreshInstanceDefaults) {
    // Lowered first, so that the check at the end proves create raised it.
    state.nameCache.resetFlag = false;
    LWItemID item = host.addItem("Ball");
    ExprInstance *inst = create(state, InstanceKind::Channel, item);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->kind, InstanceKind::Channel);
    EXPECT_EQ(inst->itemId, item);
    EXPECT_EQ(inst->linkId, 0);
    EXPECT_EQ(inst->hostVersion, 4);
    EXPECT_NE(inst->createdStamp, 0);
    for (double limit : inst->limits) EXPECT_EQ(limit, UNSET);
    EXPECT_EQ(inst->lastTime, UNSET);
    EXPECT_EQ(inst->cacheTime, UNSET);
    for (double w : inst->workValues) EXPECT_EQ(w, UNSET);
    EXPECT_EQ(inst->targetCursor, -1);
    EXPECT_EQ(inst->matchCursor, -1);
    EXPECT_EQ(inst->moveVecCursor, -1);
    EXPECT_EQ(inst->compiled, 0);
    EXPECT_EQ(inst->slotCount, 0);
    EXPECT_EQ(inst->slots.capacity(), kDefaultSlotCapacity);
    for (const CallSlot &slot : inst->slots.all()) {
        EXPECT_EQ(slot.cacheTime, UNSET);
        EXPECT_EQ(slot.value, UNSET);
    }
    for (int k = 0; k < kChannelCount; ++k) {
        // The pointers aim at this instance's own arrays. A plain member-by-member copy would
        // leave them aimed at the source's values.
        EXPECT_EQ(inst->channelValuePtr[k], &inst->channelValues[k]);
        EXPECT_EQ(inst->hostValuePtr[k], &inst->hostValues[k]);
    }
    for (int k = 0; k < kVariableCount; ++k) EXPECT_EQ(inst->variableValuePtr[k], &inst->variableValues[k]);
    EXPECT_EQ(inst->host.expressEval, state.host.expressEval);
    EXPECT_EQ(inst->host.itemInfo, state.host.itemInfo);
    EXPECT_EQ(inst->profScript[0], nullptr);
    EXPECT_EQ(inst->parentInstance, nullptr);
    EXPECT_TRUE(inst->channelText[0].empty());
    EXPECT_TRUE(state.nameCache.resetFlag);
}

TEST_F(InstanceTest, SlotCapacityIsHeldToWhatPlaceholdersCanName) {
    // The capacity is the request held between 1 and 1000: 1001 and 50000 both give 1000, 0 and -5
    // both give 1, and requests in between pass unchanged.
    struct Case {
        int requested, capacity;
    } cases[] = {{2, 2}, {128, 128}, {999, 999}, {1000, 1000}, {1001, 1000}, {50000, 1000}, {0, 1}, {-5, 1}};
    for (const Case &c : cases) {
        state.options.slotCapacity = c.requested;
        EXPECT_EQ(make()->slots.capacity(), c.capacity) << c.requested;
    }
    state.options.slotCapacity = 3;
    ExprInstance *kept = make();
    state.options.slotCapacity = 300;
    EXPECT_EQ(kept->slots.capacity(), 3);  // instances keep the capacity they were made with
    EXPECT_EQ(make()->slots.capacity(), 300);
}

TEST_F(InstanceTest, CopyCarriesTextsAndOptionsAndKeepsTheTargetsOwn) {
    ExprInstance *from = make();
    ExprInstance *to = make();
    // The index is part of each text, so an entry copied to the wrong place fails the comparison.
    for (int k = 0; k < kChannelCount; ++k) from->channelText[k] = "channel " + std::to_string(k);
    for (int k = 0; k < kVariableCount; ++k) from->variableText[k] = "variable " + std::to_string(k);
    for (int k = 0; k < kCommentCount; ++k) from->comments[k] = "comment " + std::to_string(k);
    for (int k = 0; k < kLimitCount; ++k) from->limits[k] = k * 1.5;
    from->specialText = "TARGET(Box,t);";
    from->linkId = 7;
    from->useDegrees = 1;
    from->exwc = 1;
    from->rotContinuity = 1;
    from->evalPP = 3;
    from->afterIK = 1;
    from->mode = 5;
    // mode and disabled get other values in the target below, which lets the checks tell a kept
    // value from a copied one.
    from->disabled = 1;
    from->slotCount = 2;
    // Both sides start out compiled with a slot count, so the zeroes found afterwards come from
    // copy. The source is reset too, although its texts stay the same.
    from->compiled = 1;

    const int toId = to->instanceId;
    to->mode = 2;
    to->disabled = 0;
    to->createdStamp = 1234;
    ASSERT_NE(allocProfScript(*to), nullptr);
    *to->profScript[3] = "keep me";
    to->compiled = 1;
    to->slotCount = 1;

    ASSERT_EQ(copy(state, *to, *from), 1);
    for (int k = 0; k < kChannelCount; ++k) EXPECT_EQ(to->channelText[k].view(), from->channelText[k].view());
    for (int k = 0; k < kVariableCount; ++k) EXPECT_EQ(to->variableText[k].view(), from->variableText[k].view());
    for (int k = 0; k < kCommentCount; ++k) EXPECT_EQ(to->comments[k].view(), from->comments[k].view());
    for (int k = 0; k < kLimitCount; ++k) EXPECT_EQ(to->limits[k], k * 1.5);
    EXPECT_EQ(to->specialText.view(), "TARGET(Box,t);");
    EXPECT_EQ(to->itemId, from->itemId);
    EXPECT_EQ(to->linkId, 7);
    EXPECT_EQ(to->useDegrees, 1);
    EXPECT_EQ(to->exwc, 1);
    EXPECT_EQ(to->rotContinuity, 1);
    EXPECT_EQ(to->evalPP, 3);
    EXPECT_EQ(to->afterIK, 1);
    // What stays the target's own.
    EXPECT_EQ(to->instanceId, toId);
    EXPECT_EQ(to->mode, 2);
    EXPECT_EQ(to->disabled, 0);
    EXPECT_EQ(to->createdStamp, 1234);
    ASSERT_NE(to->profScript[3], nullptr);
    EXPECT_EQ(to->profScript[3]->view(), "keep me");
    // Both recompile.
    EXPECT_EQ(to->compiled, 0);
    EXPECT_EQ(to->slotCount, 0);
    EXPECT_EQ(from->compiled, 0);
    EXPECT_EQ(from->slotCount, 0);
}

// The target's kind decides. The same source leaves a Morph at 0 and gives a Motion 1, so the
// second copy also shows that the source still had the option set.
TEST_F(InstanceTest, CopyIntoAMorphLeavesAfterIK) {
    ExprInstance *from = make();
    ExprInstance *to = make(InstanceKind::Morph);
    from->afterIK = 1;
    copy(state, *to, *from);
    EXPECT_EQ(to->afterIK, 0);
    ExprInstance *toMotion = make();
    copy(state, *toMotion, *from);
    EXPECT_EQ(toMotion->afterIK, 1);
}

// A null item in the source means there is nothing to hand over, so the target is not cleared. A
// source that has an item does replace the target's.
TEST_F(InstanceTest, CopyFromAnInstanceWithoutItemKeepsTheTargetsItem) {
    ExprInstance *from = create(state, InstanceKind::Motion, nullptr);
    ExprInstance *to = make();
    LWItemID own = to->itemId;
    copy(state, *to, *from);
    EXPECT_EQ(to->itemId, own);
}

TEST_F(InstanceTest, InitialiseClearsOptionsAndFullAlsoDisabledAndDegrees) {
    ExprInstance *inst = make();
    for (bool full : {false, true}) {
        // Set again in each pass, so zeroes left by the partial pass cannot satisfy the checks of
        // the full one.
        inst->disabled = inst->useDegrees = inst->evalPP = inst->exwc = inst->rotContinuity = 1;
        inst->limits[4] = 3.0;
        inst->compiled = 1;
        state.nameCache.resetFlag = false;
        initialise(state, *inst, inst->itemId, full);
        EXPECT_EQ(inst->disabled, full ? 0 : 1);
        EXPECT_EQ(inst->useDegrees, full ? 0 : 1);
        EXPECT_EQ(inst->evalPP, 0);
        EXPECT_EQ(inst->exwc, 0);
        EXPECT_EQ(inst->rotContinuity, 0);
        EXPECT_EQ(inst->limits[4], UNSET);
        EXPECT_EQ(inst->compiled, 0);
        EXPECT_TRUE(state.nameCache.resetFlag);
    }
}

TEST_F(InstanceTest, ProfScriptBlockIsOneZeroFilledAllocation) {
    ExprInstance *inst = make();
    ProfScriptBlock *block = allocProfScript(*inst);
    ASSERT_NE(block, nullptr);
    const char *base = reinterpret_cast<const char *>(block);
    for (int k = 0; k < kProfScriptLines; ++k) {
        EXPECT_EQ(reinterpret_cast<const char *>(inst->profScript[k]) - base, 384 * k);
        EXPECT_TRUE(inst->profScript[k]->empty());
    }
    for (std::size_t i = 0; i < sizeof *block; ++i) ASSERT_EQ(base[i], 0);
    *inst->profScript[9] = std::string(500, 'z');
    EXPECT_EQ(inst->profScript[9]->size(), kScriptLineCapacity);
    // A second call that cleared or replaced the block would lose the long text just written,
    // which the size check below would show.
    EXPECT_EQ(allocProfScript(*inst), block);  // once only: the lines stay
    EXPECT_EQ(inst->profScript[9]->size(), kScriptLineCapacity);
}

TEST_F(InstanceTest, DestroyingTheLastInstanceEmptiesTheSharedLists) {
    // Static, so that the captureless lambdas below can count in them. They outlive the test body,
    // hence the reset to 0 before use.
    static int texturesDestroyed = 0, editorsClosed = 0;
    texturesDestroyed = editorsClosed = 0;
    state.textureHooks.destroyTexture = [](ModuleState &, LWTextureID) { ++texturesDestroyed; };
    state.textureHooks.closeEditor = [](ModuleState &) { ++editorsClosed; };
    // The handles are made-up numbers, fit for comparing but not for dereferencing.
    auto env = [](std::uintptr_t n) { return reinterpret_cast<LWEnvelopeID>(n); };
    auto panel = reinterpret_cast<LWPanelID>(std::uintptr_t{0x77});

    ExprInstance *a = make();
    ExprInstance *b = make();
    state.envelopes.resize(2);
    state.envelopes[0].envelope = env(0x11);
    state.envelopes[1].envelope = env(0x12);
    state.sliders.push_back({panel, env(0x21)});
    state.textures.resize(3);
    // The three entries share one handle, yet three destructions are expected: one per entry,
    // without merging equal handles.
    for (SharedTexture &t : state.textures) t.texture = reinterpret_cast<LWTextureID>(std::uintptr_t{0x31});

    destroy(state, a);  // not the last: the lists stay
    EXPECT_EQ(state.envelopes.size(), 2u);
    EXPECT_EQ(state.sliders.size(), 1u);
    EXPECT_EQ(state.textures.size(), 3u);
    EXPECT_TRUE(host.destroyedEnvelopes.empty());

    destroy(state, b);
    EXPECT_TRUE(state.envelopes.empty());
    EXPECT_TRUE(state.sliders.empty());
    EXPECT_TRUE(state.textures.empty());
    // The order is part of the check: the shared envelopes go first, 0x11 then 0x12, and the
    // slider's envelope 0x21 follows.
    EXPECT_EQ(host.destroyedEnvelopes, (std::vector<LWEnvelopeID>{env(0x11), env(0x12), env(0x21)}));
    EXPECT_EQ(host.destroyedPanels, (std::vector<LWPanelID>{panel}));
    EXPECT_EQ(texturesDestroyed, 3);
    EXPECT_EQ(editorsClosed, 1);
    EXPECT_EQ(state.instances, nullptr);
}

TEST_F(InstanceTest, ActiveTemplateFillsNewInstances) {
    state.copyBuffer.templateActive = true;
    // Only this limit is given, so limits[0] has to come through as UNSET and not as 0.
    state.copyBuffer.limits[1] = 10.0;
    state.copyBuffer.useDegrees = 1;
    // Nothing here calls allocProfScript, so create itself has to allocate the lines before it
    // fills them from the buffer.
    state.copyBuffer.hasScript = true;
    state.copyBuffer.script[2] = "SCRIPT LINE";
    ExprInstance *inst = make();
    EXPECT_EQ(inst->channelText[CH_ZS].view(), "//insert ZS channel expression here");
    // Index 17 is R because the variables are lettered from A at 0.
    EXPECT_EQ(inst->variableText[17].view(), "//insert R variable expression here");
    EXPECT_EQ(inst->specialText.view(), "//insert 'special' functions here");
    EXPECT_EQ(inst->limits[1], 10.0);
    EXPECT_EQ(inst->limits[0], UNSET);
    EXPECT_EQ(inst->useDegrees, 1);
    ASSERT_NE(inst->profScript[2], nullptr);
    EXPECT_EQ(inst->profScript[2]->view(), "SCRIPT LINE");

    // Clearing this one flag stops the filling, even though the buffer still holds its limit and
    // script.
    state.copyBuffer.templateActive = false;
    EXPECT_TRUE(make()->channelText[CH_X].empty());
}

}  // namespace
}  // namespace vantrix
