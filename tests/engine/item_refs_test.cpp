// Item references: kinship keywords and their case rules, VTX, LIKEME, ACTIVECAM, the name
// lookup with its scan order, the slot caches, the last-name memo and the name cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/item_refs.h"
#include "fake_host.h"

namespace vantrix {
namespace {

using test::FakeHost;

// Resolves reference texts against a small scene and compares the item found with the expected
// one. A slot that already holds an item answers at once; otherwise keywords work from the
// instance's item, and plain names go through the state's memo and name cache before the host is
// scanned. The order in which the constructor adds items matters, since neighbours, siblings,
// prefix matches and name scans follow it. Making an instance empties the name cache, so the tests
// of caching resolve repeatedly from one instance.
class ItemRefsTest : public ::testing::Test {
protected:
    ItemRefsTest() {
        host.bind(state);
        cam = host.addItem("Camera", LWI_CAMERA);
        sharedCam = host.addItem("Shared", LWI_CAMERA);
        // The two rigs have children with like names: Hand_L occurs in both, and Arm begins Arm,
        // Arm (2) and Arm_B. Which item a prefix finds therefore depends on the hierarchy searched
        // and on the order within it.
        rig = host.addItem("Rig");
        handL = host.addItem("Hand_L", LWI_OBJECT, rig);
        arm = host.addItem("Arm", LWI_OBJECT, rig);
        armClone = host.addItem("Arm (2)", LWI_OBJECT, rig);
        rig2 = host.addItem("Rig2");
        hand2 = host.addItem("Hand_L", LWI_OBJECT, rig2);
        armB = host.addItem("Arm_B", LWI_OBJECT, rig2);
        // Has the same name as a camera, so a lookup shows which type is scanned first.
        sharedObj = host.addItem("Shared");
        box = host.addItem("Box");
        skel = host.addItem("Skel");
        // B1 and B3 hang from Skel and B2 from B1. B2 thus lies between two siblings in bone order
        // without being a sibling of either.
        b1 = host.addItem("B1", LWI_BONE, skel);
        b2 = host.addItem("B2", LWI_BONE, b1);
        b3 = host.addItem("B3", LWI_BONE, skel);
        light = host.addItem("Light", LWI_LIGHT);
        spot = host.addItem("Spot", LWI_LIGHT);
    }
    static CallSlot freshSlot() {
        CallSlot slot;
        // A new text needs a blank slot, because a slot that holds an item returns it whatever the
        // text says.
        blankSlot(slot);
        return slot;
    }
    // Resolves with a fresh slot from an instance driving `item`.
    LWItemID from(LWItemID item, const std::string &text, InstanceKind kind = InstanceKind::Motion) {
        // The new instance also empties the name cache and its memo, so no answer carries over
        // from an earlier call.
        ExprInstance *inst = create(state, kind, item);
        CallSlot slot = freshSlot();
        return resolveItemRef(state, *inst, slot, text);
    }
    std::string nameOf(LWItemID item) {
        // std::string cannot be built from null, so a null item and an item without a name both
        // read as (none).
        const char *n = item ? state.host.itemInfo->name(item) : nullptr;
        return n ? n : "(none)";
    }

    FakeHost host;
    ModuleState state;
    LWItemID cam, sharedCam, rig, handL, arm, armClone, rig2, hand2, armB, sharedObj, box, skel, b1, b2, b3, light,
        spot;
};

TEST_F(ItemRefsTest, KinshipKeywords) {
    // PREV and NEXT step through items of one type and cross hierarchies: Box is followed by Skel.
    // The SIB forms also need the same parent, so B1 goes to B3 past B2, and Arm (2) has no next
    // sibling although Rig2 follows it. An item without a parent is its own ROOT but has no
    // PARENT. SELF, PARENT and ROOT also match in the other cases tried here.
    struct Case {
        LWItemID base;
        const char *text;
        LWItemID expected;
    } cases[] = {
        {box, "SELF", box},         {box, "self", box},        {box, "Self", box},
        {handL, "PARENT", rig},     {rig, "parent", nullptr},  {b2, "Parent", b1},
        {handL, "ROOT", rig},       {rig, "ROOT", rig},        {b2, "root", skel},
        {rig, "PREV", nullptr},     {handL, "PREV", rig},      {box, "NEXT", skel},
        {skel, "NEXT", nullptr},    {cam, "NEXT", sharedCam},  {spot, "PREV", light},
        {b1, "PREV", nullptr},      {b2, "PREV", b1},          {b1, "NEXT", b2},
        {b3, "NEXT", nullptr},  // bones count among their own object's bones
        {handL, "PREVSIB", nullptr}, {handL, "NEXTSIB", arm},  {armClone, "NEXTSIB", nullptr},
        {arm, "PREVSIB", handL},    {b1, "NEXTSIB", b3},       {b2, "PREVSIB", nullptr},
        {rig, "PREVSIB", nullptr},  {rig2, "PREVSIB", armClone}, {box, "NEXTSIB", skel},  // no parent: as PREV, NEXT
        {box, "prev", nullptr},     {box, "Next", nullptr},    {box, "nextsib", nullptr},  // exact case only
        {box, " SELF", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameOf(from(c.base, c.text)), nameOf(c.expected)) << nameOf(c.base) << " " << c.text;
}

// The host names no item before another: PREV of every item of a long list must not walk the
// list from its start each time (that made loading a scene quadratic in its items).
TEST_F(ItemRefsTest, PrevOfEveryItemOfALongListCostsAFewHostCallsEach) {
    constexpr int kCount = 2000;
    std::vector<LWItemID> nulls;
    for (int i = 0; i < kCount; ++i) nulls.push_back(host.addItem("N" + std::to_string(i)));
    // Read after the items are added, so that only the lookups are counted.
    const int before = host.itemQueries;
    // Starts at 1 because the item before the first of these is Skel, which is not in the vector.
    for (int i = 1; i < kCount; ++i) ASSERT_EQ(from(nulls[size_t(i)], "PREV"), nulls[size_t(i - 1)]) << i;
    // The bound is 4 * 2000 = 8000 calls. Walking from the start for each item would take about
    // 2000 * 2000 / 2 = 2,000,000.
    EXPECT_LT(host.itemQueries - before, 4 * kCount);  // a walk of the list and a check per item
}

// What PREV remembered of the list is checked against the host at every use.
TEST_F(ItemRefsTest, PrevFollowsTheHostsListWhenItChanges) {
    // The low 28 bits of a fake handle hold the item's position counted from 1, so subtracting 1
    // gives its index in host.items.
    FakeHost::Item &boxEntry = host.items[(reinterpret_cast<std::uintptr_t>(box) & 0x0FFFFFFF) - 1];
    EXPECT_EQ(nameOf(from(skel, "PREV")), "Box");
    // The order remembered by the lookup above still has Box before Skel. Trusting it would return
    // a light as the previous object.
    boxEntry.type = LWI_LIGHT;  // Box leaves the objects
    EXPECT_EQ(nameOf(from(skel, "PREV")), "Shared");
    EXPECT_EQ(nameOf(from(rig, "PREV")), "(none)");
    boxEntry.type = LWI_OBJECT;
    EXPECT_EQ(nameOf(from(skel, "PREV")), "Box");
    EXPECT_EQ(nameOf(from(box, "PREV")), "Shared");
}

TEST_F(ItemRefsTest, ChannelInstancesTakeTheOwnerOfTheirChannelAsBase) {
    LWChanGroupID boxGroup = host.addGroup("Box", nullptr);
    // Sub has no item of its own, so finding the owner of the channel Deep means climbing to the
    // parent group, which belongs to Box.
    LWChanGroupID sub = host.addGroup("Sub", boxGroup);
    host.setItemGroup(box, boxGroup);
    LWChanGroupID boneGroup = host.addGroup("B2", nullptr);
    host.setItemGroup(b2, boneGroup);
    LWChanGroupID lonely = host.addGroup("Envelopes", nullptr);
    // A Channel instance keeps its channel handle in itemId, so the kind given to create decides
    // how that handle is read.
    auto channelOf = [](LWChannelID c) { return reinterpret_cast<LWItemID>(c); };
    const LWItemID positionX = channelOf(host.addChannel("Position.X", boxGroup));
    const LWItemID deep = channelOf(host.addChannel("Deep", sub));
    const LWItemID boneChannel = channelOf(host.addChannel("Rotation.H", boneGroup));
    const LWItemID custom = channelOf(host.addChannel("Slider", lonely));
    // Keywords start from the owner, so PREV on the bone's channel gives B1, the bone before B2.
    // Without an owner even SELF gives nothing.
    struct Case {
        LWItemID channel;
        const char *text;
        LWItemID expected;
    } cases[] = {
        {positionX, "SELF", box},   {deep, "SELF", box},      {positionX, "PARENT", nullptr},
        {boneChannel, "SELF", b2},  {boneChannel, "ROOT", skel}, {boneChannel, "PREV", b1},
        {custom, "SELF", nullptr},  {custom, "ROOT", nullptr}, {custom, "Box", box},  // names need no owner
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameOf(from(c.channel, c.text, InstanceKind::Channel)), nameOf(c.expected)) << c.text;

    ExprInstance *inst = create(state, InstanceKind::Channel, positionX);
    EXPECT_EQ(findChannelOwner(*inst), box);
    // The search leaves its cursor on the owner it found. When no owner is found, as with the
    // custom channel below, the cursor holds the channel handle itself.
    EXPECT_EQ(inst->refCursor, box);
    inst->itemId = boneChannel;  // the handler was handed another channel
    EXPECT_EQ(findChannelOwner(*inst), b2);
    inst->itemId = custom;
    EXPECT_EQ(findChannelOwner(*inst), nullptr);
    EXPECT_EQ(inst->refCursor, custom);
    // A Motion instance holds an item and not a channel, so it has no channel owner to find.
    EXPECT_EQ(findChannelOwner(*create(state, InstanceKind::Motion, box)), nullptr);
}

TEST_F(ItemRefsTest, VtxFindsTheItemOfTheSameHierarchyOnly) {
    // The text in brackets is a prefix, matched without regard to case against the items under the
    // same root, and the first match in host order wins. From Arm, Arm itself comes before Arm
    // (2); from Arm_B the same text gives Arm_B. Bones count as well, so B2 reaches B3 through
    // Skel.
    struct Case {
        LWItemID base;
        const char *text;
        LWItemID expected;
    } cases[] = {
        {arm, "VTX(Hand)", handL},   {armB, "VTX(Hand)", hand2},  {rig2, "VTX(hand)", hand2},
        {arm, "VTX(Arm)", arm},      {armB, "VTX(Arm)", armB},    {arm, "VTX(Nope)", nullptr},
        {box, "VTX(Hand)", nullptr}, {b2, "VTX(B3)", b3},         {arm, "vtx(Hand)", nullptr},  // exact case
        {arm, "VTX", rig},           // no prefix: the first item of the hierarchy
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameOf(from(c.base, c.text)), nameOf(c.expected)) << nameOf(c.base) << " " << c.text;
}

TEST_F(ItemRefsTest, LikeMeFindsTheItemNamedLikeItsOwnInAnotherHierarchy) {
    // The bracketed text is itself resolved as a reference and must give a root; the item's own
    // name then serves as the prefix in that root's hierarchy. Arm (2) is cut to Arm, which begins
    // Arm_B under Rig2. Box finds nothing there, as no name in Rig2 begins with Box.
    struct Case {
        LWItemID base;
        const char *text;
        LWItemID expected;
    } cases[] = {
        {handL, "LIKEME(Rig2)", hand2},   {armClone, "LIKEME(Rig2)", armB},  // the clone suffix is cut
        {hand2, "LIKEME(Rig)", handL},    {handL, "LIKEME(ROOT)", handL},
        {handL, "LIKEME(Nope)", nullptr}, {box, "LIKEME(Rig2)", nullptr},
        {handL, "LIKEME(VTX(Hand))", nullptr},  // Hand_L is no root: nothing has it as topmost
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameOf(from(c.base, c.text)), nameOf(c.expected)) << nameOf(c.base) << " " << c.text;
}

TEST_F(ItemRefsTest, LikeMeInASecondArgumentDoesNotReadTheFirstArgumentsItem) {
    ExprInstance *inst = create(state, InstanceKind::Motion, handL);
    CallSlot slot = freshSlot();
    ASSERT_EQ(resolveItemRef(state, *inst, slot, "Box"), box);
    // Resolving the inner Rig2 must not pick up Box from the slot's first cache. The search would
    // then run in Box's hierarchy, which has no Hand_L.
    EXPECT_EQ(resolveItemRef2(state, *inst, slot, "LIKEME(Rig2)"), hand2);
    EXPECT_EQ(slot.cacheItem, box);
    EXPECT_EQ(slot.cacheItem2, hand2);
}

TEST_F(ItemRefsTest, ActiveCamIsTheRenderCamera) {
    host.renderCamera = sharedCam;
    EXPECT_EQ(from(box, "ACTIVECAM"), sharedCam);
    EXPECT_EQ(from(box, "activeCam"), sharedCam);
    // Without a render camera the result is null; the first camera in the scene does not stand in
    // for it.
    host.renderCamera = nullptr;
    EXPECT_EQ(from(box, "ACTIVECAM"), nullptr);
}

TEST_F(ItemRefsTest, NamesIgnoreCaseAndAreScannedCamerasObjectsBonesLights) {
    // A plain name must match in full apart from case: a trailing space makes it another name.
    // Shared is both a camera and an object, and the camera wins.
    struct Case {
        const char *text;
        LWItemID expected;
    } cases[] = {
        {"Box", box},       {"box", box},         {"BOX", box},     {"Shared", sharedCam},  // cameras first
        {"Hand_L", handL},  {"B3", b3},           {"b2", b2},       {"Spot", spot},
        {"Camera", cam},    {"Nope", nullptr},    {"", nullptr},    {"Box ", nullptr},
    };
    for (const Case &c : cases) EXPECT_EQ(nameOf(from(box, c.text)), nameOf(c.expected)) << c.text;
}

TEST_F(ItemRefsTest, TheNameCacheKeepsTheNameAsTyped) {
    // One instance serves the whole test, since creating another would empty the cache under test.
    ExprInstance *inst = create(state, InstanceKind::Motion, box);
    auto resolve = [&](const char *text) {
        CallSlot slot = freshSlot();
        return resolveItemRef(state, *inst, slot, text);
    };
    EXPECT_EQ(resolve("arm"), arm);  // found by the scan, cached as "arm"
    // Without this step the memo would still hold arm, and the lookup after the renaming would not
    // show that the cache answered.
    EXPECT_EQ(resolve("Box"), box);  // the memo moves on
    host.renameItem(arm, "Limb");
    const int scans = host.itemQueries;
    EXPECT_EQ(resolve("arm"), arm);  // from the cache: no scan
    EXPECT_EQ(host.itemQueries, scans);
    // The memo has just answered for arm, so this also shows that the memo tells the two spellings
    // apart.
    EXPECT_EQ(resolve("ARM"), nullptr);  // not cached under this case: the scan finds nothing
    EXPECT_GT(host.itemQueries, scans);
    EXPECT_EQ(resolve("limb"), arm);
}

TEST_F(ItemRefsTest, EmptyingTheCacheAlsoForgetsTheMemo) {
    ExprInstance *inst = create(state, InstanceKind::Motion, handL);
    CallSlot slot = freshSlot();
    ASSERT_EQ(resolveItemRef(state, *inst, slot, "Box"), box);
    EXPECT_EQ(state.nameCache.lastName, "Box");
    EXPECT_EQ(state.nameCache.lastResult, box);
    // After the renaming only a remembered answer could still lead from Box to this item.
    host.renameItem(box, "Crate");
    create(state, InstanceKind::Motion, rig);  // a new instance empties the cache
    EXPECT_EQ(state.nameCache.size(), 0u);
    // The first slot holds the item and would return it without a lookup, so a new slot is needed.
    CallSlot again = freshSlot();
    EXPECT_EQ(resolveItemRef(state, *inst, again, "Box"), nullptr);
    // The lookup has acted on the raised flag and lowered it, so later lookups can fill the cache
    // again.
    EXPECT_FALSE(state.nameCache.resetFlag);
}

TEST_F(ItemRefsTest, APrefixSearchLeavesTheMemoAlone) {
    ExprInstance *inst = create(state, InstanceKind::Motion, arm);
    auto resolve = [&](const char *text) {
        CallSlot slot = freshSlot();
        return resolveItemRef(state, *inst, slot, text);
    };
    EXPECT_EQ(resolve("Box"), box);
    EXPECT_EQ(resolve("VTX(Hand)"), handL);
    EXPECT_EQ(state.nameCache.lastName, "Box");
    // No item is called exactly Hand. Had the VTX search stored its prefix in the memo or the
    // cache, this would return Hand_L.
    EXPECT_EQ(resolve("Hand"), nullptr);  // a plain name, not the prefix's result
    EXPECT_EQ(resolve("LIKEME(Rig2)"), armB);
    // LIKEME has just searched with the prefix Arm and found Arm_B; the plain name must still give
    // Arm.
    EXPECT_EQ(resolve("Arm"), arm);
}

TEST_F(ItemRefsTest, SlotCachesAreKeptPerArgument) {
    ExprInstance *inst = create(state, InstanceKind::Motion, box);
    CallSlot slot = freshSlot();
    EXPECT_EQ(resolveItemRef(state, *inst, slot, "Light"), light);
    EXPECT_EQ(slot.cacheItem, light);
    EXPECT_EQ(slot.cacheItem2, nullptr);
    EXPECT_EQ(resolveItemRef2(state, *inst, slot, "Spot"), spot);
    EXPECT_EQ(slot.cacheItem, light);
    EXPECT_EQ(slot.cacheItem2, spot);
    host.renameItem(light, "Lamp");
    // With the item renamed and the cache emptied, the slot is the only place left that can supply
    // the light.
    state.nameCache.empty();
    EXPECT_EQ(resolveItemRef(state, *inst, slot, "Light"), light);  // the slot's item comes first
    // The text is not compared with the one that filled the slot, so a slot must serve a single
    // argument text until it is blanked.
    EXPECT_EQ(resolveItemRef(state, *inst, slot, "anything"), light);
    CallSlot unresolved = freshSlot();
    EXPECT_EQ(resolveItemRef(state, *inst, unresolved, "Nope"), nullptr);
    // A failed lookup leaves the slot as a blank one is, so nothing marks the name as already
    // tried.
    EXPECT_EQ(unresolved.cacheItem, nullptr);
}

TEST_F(ItemRefsTest, NamesOfAnyLengthAreSafe) {
    const std::string longName(300, 'q');
    const LWItemID longItem = host.addItem(longName);
    const LWItemID exact = host.addItem(std::string(191, 'w'));
    // Comparison covers the whole name, so 191 characters do not match a name of 300 that begins
    // with them.
    EXPECT_EQ(from(box, longName.substr(0, 191)), nullptr);  // an argument holds 191 characters
    EXPECT_EQ(from(box, std::string(191, 'W')), exact);
    EXPECT_EQ(from(box, std::string(5000, 'w')), exact);  // cut to 191 like an argument
    EXPECT_NE(longItem, nullptr);
    // The string has five characters, with a NUL after Box. Stopping at the NUL would wrongly find
    // Box.
    EXPECT_EQ(from(box, std::string("Box\0x", 5)), nullptr);
}

TEST(NameCache, HashOfThePart) {
    // The values fit an XOR of the characters, each shifted left by 4 times its position modulo 4
    // and kept to 16 bits. AB gives 0x41 ^ 0x420 = 0x461 = 1121. Characters count as signed, so
    // 0xff is -1 and gives 65535.
    struct Case {
        const char *name;
        unsigned hash;
    } cases[] = {
        {"", 0}, {"A", 65}, {"AB", 1121}, {"\xff", 65535}, {"abcde", 9508}, {"Null", 43806}, {"Hand_L", 11463},
        {"\xe9t\xe9", 4521},
    };
    for (const Case &c : cases) EXPECT_EQ(NameCache::hash(c.name), c.hash) << c.name;
}

TEST(NameCache, ChainsHoldNamesOfTheSameBucket) {
    NameCache cache;
    // The first and fifth characters get the same shift, so two equal ones cancel out. Both names
    // are left with the hash of bcd in the middle, which puts them in one bucket.
    ASSERT_EQ(NameCache::hash("AbcdA"), NameCache::hash("BbcdB"));
    const auto one = reinterpret_cast<LWItemID>(0x10000001), two = reinterpret_cast<LWItemID>(0x10000002);
    cache.insert("AbcdA", one);
    cache.insert("BbcdB", two);
    cache.insert("AbcdA", two);  // an entered name keeps its item
    EXPECT_EQ(cache.find("AbcdA"), one);
    EXPECT_EQ(cache.find("BbcdB"), two);
    // Names are compared with their case, unlike in the scan of the host.
    EXPECT_EQ(cache.find("abcda"), nullptr);
    // The third insert added nothing, so the size counts distinct names and not calls.
    EXPECT_EQ(cache.size(), 2u);
    cache.empty();
    EXPECT_EQ(cache.find("AbcdA"), nullptr);
    EXPECT_TRUE(cache.resetFlag);
}

}  // namespace
}  // namespace vantrix
