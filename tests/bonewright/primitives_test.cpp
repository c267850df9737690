/*
 * Pins down the exact command texts each rig primitive sends, and their order. Every test builds a
 * few items in the fake layout, calls a primitive through the bound host, then compares the
 * recorded commands and the item state those commands left behind. Many Layout commands are
 * toggles, so much of the checking is that a primitive reads the present state first and stays
 * silent when nothing differs. Where one test makes several calls, the command log is cleared
 * between those that are checked separately.
 */
#include "rig_fixture.h"

#include <gmock/gmock.h>

using namespace bonewright;
using namespace bwtest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Strings = std::vector<std::string>;

namespace {

// Gives each test one mesh with two bones. Creating items directly in the fake records no command,
// so the log is still empty when a test body starts.
class Primitives : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        mesh = layout.addObject("Mesh");
        a = layout.addBone(mesh, "B_A");
        b = layout.addBone(mesh, "B_B");
    }
    LWItemID mesh = nullptr, a = nullptr, b = nullptr;
};

}  // namespace

// A null item must stop each primitive before its first command, including the SelectItem that
// would otherwise come first. The two functions that make bones answer null as well.
TEST_F(Primitives, NothingHappensForNoItem) {
    select(host, nullptr);
    parent(host, nullptr, a);
    setUp(host, nullptr, {9, true, true, 7, 7});
    goal(host, nullptr, a, 100);
    controllers(host, nullptr, true, true, true);
    follow(host, nullptr, FollowerSettings{});
    unaffected(host, nullptr);
    EXPECT_EQ(addChildBone(host, nullptr, "B_X"), nullptr);
    EXPECT_EQ(cloneBone(host, nullptr, "B_X"), nullptr);
    EXPECT_TRUE(layout.commands.empty());
}

TEST_F(Primitives, SelectAndParentWriteIdsInLowerCaseHex) {
    const LWItemID big = layout.addBone(mesh, "B_Big");  // 40000003
    // The id is overwritten in the fake's own item because the ids it hands out here hold digits
    // only and could not show the case of the letters. From here on the bone is found under the
    // new id, not under big.
    layout.item(big)->id = idOf(0x4abcdef0);
    select(host, idOf(0x4abcdef0));
    parent(host, a, mesh);
    parent(host, a, nullptr);  // 0 removes the parent
    EXPECT_THAT(layout.commands, ElementsAre("SelectItem 4abcdef0", "SelectItem 40000000", "ParentItem 10000000",
                                             "RefreshNow", "SelectItem 40000000", "ParentItem 0", "RefreshNow"));
    EXPECT_EQ(layout.item(a)->parent, nullptr);
}

TEST_F(Primitives, ParentInPlaceTogglesOnlyWhenItDiffers) {
    struct Case {
        bool before, wanted;
        int toggles;
    };
    // ParentInPlace is a toggle, so sending it when the state already fits would turn it the wrong
    // way. The four rows cover each pairing of present and wanted state; only the two that differ
    // may send it.
    for (const Case c : {Case{false, true, 1}, Case{true, true, 0}, Case{true, false, 1}, Case{false, false, 0}}) {
        layout.parentInPlace = c.before;
        layout.clearCommands();
        parentInPlace(host, c.wanted);
        EXPECT_EQ(layout.count("ParentInPlace"), c.toggles) << c.before << c.wanted;
        EXPECT_EQ(layout.parentInPlace, c.wanted);
    }
}

// Checks the fixed frame of commands around the optional ones: pivot and key first, then lock,
// visibility and colour, then the move toggles and the rotate toggles. Lock masks use bit 1 for X
// or heading, 2 for Y or pitch and 4 for Z or bank. The toggles sent are the bits in which present
// and wanted masks differ.
TEST_F(Primitives, SetUpLocksAndTogglesOnlyWhatDiffers) {
    struct Case {
        const char *what;
        bool bone, locked;
        unsigned move, rotate;
        SetUpValues s;
        Strings between;  // after CreateKey 0, up to and including the colour
        Strings moveToggles, rotateToggles;
    };
    // The values in braces are colour, shown, locked, move mask and rotate mask. In the third row
    // the move mask goes from 5 to 7, which differs in bit 2 and gives EnableYP alone; the rotate
    // mask goes from 0 to 3 and gives EnableXH and EnableYP. Shown means visibility 1 for a bone
    // but 6 for an object.
    const Case cases[] = {
        {"locked bone stays locked", true, true, 7, 7, {9, true, true, 7, 7}, {"ItemVisibility 1", "ItemColor 9"}, {}, {}},
        {"unlocked bone gets locked, hidden", true, false, 7, 7, {11, false, true, 0, 7},
         {"@select", "ItemLock", "ItemVisibility 0", "ItemColor 11"}, {"EnableXH", "EnableYP", "EnableZB"}, {}},
        {"object shows textured, masks", false, false, 5, 0, {12, true, false, 7, 3},
         {"ItemVisibility 6", "ItemColor 12"}, {"EnableYP"}, {"EnableXH", "EnableYP"}},
        {"locked object is unlocked", false, true, 0, 4, {13, true, false, 0, 0},
         {"@select", "ItemLock", "ItemVisibility 6", "ItemColor 13"}, {}, {"EnableZB"}},
    };
    for (const Case &c : cases) {
        const LWItemID x = c.bone ? layout.addBone(mesh, "B_X") : layout.addObject("X");
        // The pointer is taken after the item is added, because the items live in a vector and
        // adding one can move them. A new item per row also keeps the locks of one row out of the
        // next.
        FakeItem *it = layout.item(x);
        it->locked = c.locked;
        it->moveLocks = c.move;
        it->rotateLocks = c.rotate;
        layout.clearCommands();
        setUp(host, x, c.s);
        Strings expected = {sel(x), "RecordPivotRotation", "CreateKey 0"};
        // The id of the item is not known when the table is written, so @select marks where its
        // SelectItem belongs.
        for (const std::string &s : c.between) expected.push_back(s == "@select" ? sel(x) : s);
        expected.push_back(sel(x));
        // The Enable commands have the same names for moving and rotating and act on the tool
        // chosen last, so each group must follow its own tool command.
        expected.push_back("MoveTool");
        expected.insert(expected.end(), c.moveToggles.begin(), c.moveToggles.end());
        expected.push_back("RotateTool");
        expected.insert(expected.end(), c.rotateToggles.begin(), c.rotateToggles.end());
        EXPECT_THAT(layout.commands, ElementsAreArray(expected)) << c.what;
        EXPECT_EQ(it->locked, c.s.lock) << c.what;
        EXPECT_EQ(it->moveLocks, c.s.moveLocks) << c.what;
        EXPECT_EQ(it->rotateLocks, c.s.rotateLocks) << c.what;
    }
}

TEST_F(Primitives, AddNullMovesToItsPlaceThenKeepsItUnderItsParent) {
    // Starting with the mode on forces both switches: off, so that parenting to the bone a carries
    // the null to the bone's place, then on, so that the move under b leaves it there.
    layout.parentInPlace = true;
    const LWItemID created = addNull(host, a, "Rig_Knee", b);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(layout.item(created)->name, "Rig_Knee");
    EXPECT_EQ(layout.item(created)->parent, b);
    EXPECT_TRUE(layout.parentInPlace);
    const std::string n = sel(created);
    EXPECT_THAT(layout.commands,
                ElementsAre(sel(b), "AddNull Rig_Knee", "RefreshNow", "ParentInPlace", n, "ParentItem " + hex(a),
                            "RefreshNow", "ParentInPlace", n, "ParentItem " + hex(b), "RefreshNow"));
}

TEST_F(Primitives, AddNullWithoutParentEndsUnparented) {
    const LWItemID created = addNull(host, mesh, "Master", nullptr);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(layout.item(created)->parent, nullptr);
    // Without a parent there is nothing to select first, so AddNull opens the list. The null still
    // visits the mesh once to take its place and is then released with ParentItem 0.
    EXPECT_EQ(layout.commands.front(), "AddNull Master");
    EXPECT_EQ(layout.commands.back(), "RefreshNow");
    EXPECT_EQ(layout.count("ParentItem 0"), 1);
    EXPECT_EQ(layout.count("ParentItem " + hex(mesh)), 1);
}

TEST_F(Primitives, ChildAndCloneBones) {
    const LWItemID child = addChildBone(host, a, "B_AAux");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(layout.item(child)->parent, a);
    EXPECT_THAT(layout.commands, ElementsAre(sel(a), "AddChildBone B_AAux", "RefreshNow", "BoneRestLength 0.001"));
    layout.clearCommands();
    // Clone leaves the copy selected, so Rename and BoneRestLength need no id and act on the copy.
    // The source must keep its name.
    const LWItemID clone = cloneBone(host, b, "B_Knee");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(layout.item(clone)->name, "B_Knee");
    EXPECT_EQ(layout.item(b)->name, "B_B");
    EXPECT_THAT(layout.commands,
                ElementsAre(sel(b), "Clone 1", "RefreshNow", "Rename B_Knee", "BoneRestLength 0.001"));
}

TEST_F(Primitives, CloneThatSelectsNothingNewRenamesNothing) {
    // The replaced effect leaves the selection on b. If cloneBone did not notice that, the Rename
    // after it would hit the source bone.
    layout.effects["Clone"] = [](const std::string &) { return false; };
    EXPECT_EQ(cloneBone(host, b, "B_Knee"), nullptr);
    EXPECT_EQ(layout.item(b)->name, "B_B");
    EXPECT_EQ(layout.countPrefix("Rename"), 0);
    EXPECT_EQ(layout.countPrefix("BoneRestLength"), 0);
    ASSERT_EQ(layout.messages.size(), 1u);
    EXPECT_EQ(layout.messages[0].line1, "Assertion Failed");
    EXPECT_NE(layout.messages[0].line2.find(" File: "), std::string::npos);
}

TEST_F(Primitives, GoalSetsStrengthAndTurnsIkFlagsOff) {
    // All three flags start on. Setting the goal has to switch off full-time IK and orientation
    // matching but leave the reach flag as it was.
    layout.item(a)->ikFlags = LWITEMF_FULLTIME_IK | LWITEMF_GOAL_ORIENT | LWITEMF_REACH_GOAL;
    goal(host, a, b, 100);
    EXPECT_THAT(layout.commands, ElementsAre(sel(a), "GoalItem " + hex(b), "GoalStrength 100", sel(a), "FullTimeIK",
                                             sel(a), "MatchGoalOrientation"));
    EXPECT_EQ(layout.item(a)->ikFlags, unsigned(LWITEMF_REACH_GOAL));
    layout.clearCommands();
    // The same goal again finds both flags already off, so no toggle follows. The strength is
    // written in its short form, 0.5 here and 100 above.
    goal(host, a, b, 0.5);
    EXPECT_THAT(layout.commands, ElementsAre(sel(a), "GoalItem " + hex(b), "GoalStrength 0.5"));
}

TEST_F(Primitives, EnsureFlagOnlyForItemsWithAGoal) {
    ensureFlag(host, a, kFullTimeIK, true);
    EXPECT_TRUE(layout.commands.empty());
    layout.item(a)->goal = b;
    struct Case {
        IkFlag flag;
        bool on;
        const char *toggle;
    };
    // The rows share one bone and run in order, so each starts from the flags the last one left.
    // The second row asks for what the first has just set and must send nothing.
    for (const Case c : {Case{kFullTimeIK, true, "FullTimeIK"}, Case{kFullTimeIK, true, nullptr},
                         Case{kMatchGoalOrientation, true, "MatchGoalOrientation"},
                         Case{kKeepGoalWithinReach, true, "KeepGoalWithinReach"}, Case{kFullTimeIK, false, "FullTimeIK"}}) {
        layout.clearCommands();
        ensureFlag(host, a, c.flag, c.on);
        if (c.toggle)
            EXPECT_THAT(layout.commands, ElementsAre(sel(a), c.toggle));
        else
            EXPECT_TRUE(layout.commands.empty());
        EXPECT_EQ((layout.item(a)->ikFlags & c.flag) != 0, c.on);
    }
}

TEST_F(Primitives, ControllersUnaffectedAndFollow) {
    // The false in the middle leaves out pitch, so there is no PController command, and the bone
    // is selected once for both others.
    controllers(host, a, true, false, true);
    unaffected(host, b);
    const double fa[3] = {0, 0, 0.5}, fb[3] = {0, 0, 0};
    follow(host, a, followSettings(b, nullptr, true, false, false, true, fa, fb));
    EXPECT_THAT(layout.commands, ElementsAre(sel(a), "HController 4", "BController 4", sel(b), "UnaffectedByIK",
                                             sel(a), "ApplyServer ItemMotionHandler Trailwright"));
    // ApplyServer carries only the class and server names. The settings travel through the preset
    // the host points to, where a new follower can pick them up.
    EXPECT_EQ(preset.sourceA, b);
    EXPECT_EQ(preset.sourceB, nullptr);
    EXPECT_EQ(preset.afterIK, 1);
    EXPECT_EQ(preset.enable[2], 1);
    EXPECT_EQ(preset.enable[0], 0);
    EXPECT_DOUBLE_EQ(preset.factorsA[2], 0.5);
}
