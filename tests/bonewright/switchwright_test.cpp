/*
 * Switches a biped's arms between FK and IK on a fake layout and judges the result by the lock and
 * IK fields of the items and by the commands the layout recorded. Most tests call switchArms
 * directly with one mode for the left arm and one for the right; the last goes through
 * runSwitchwright and answers its panel by control label. The layout keeps its state between
 * calls, so a later step starts from what the earlier switch left, and the command list is cleared
 * wherever just the new commands matter.
 */
#include "bonewright/module_state.h"
#include "bonewright/switchwright.h"
#include "biped.h"
#include "rig_fixture.h"

#include <gmock/gmock.h>

using namespace bonewright;
using namespace bwtest;

namespace {

class Switch : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        mesh = addBiped(layout);
        for (const char *side : {"B_L_", "B_R_"}) {
            const std::string s = side;
            // As the rig leaves an arm: bones locked, the hand on a goal with full-time IK.
            for (const char *part : {"Bicep", "Forearm1"}) {
                FakeItem *it = layout.byName(s + part);
                it->locked = true;
                // One lock bit per axis: 7 = 1 + 2 + 4 locks all three. The 5 = 1 + 4 expected on
                // the forearm in FK leaves the middle bit clear.
                it->moveLocks = it->rotateLocks = 7;
            }
            FakeItem *hand = layout.byName(s + "Hand");
            hand->goal = layout.addObject("Goal");
            hand->ikFlags = LWITEMF_FULLTIME_IK | LWITEMF_GOAL_ORIENT;
        }
    }
    FakeItem &at(const std::string &n) { return *layout.byName(n); }
    // Selections are left out of the sum, because the mesh is selected even when no arm changes.
    int toggles() const {
        int n = 0;
        for (const char *t : {"ItemLock", "EnableXH", "EnableYP", "EnableZB", "FullTimeIK"}) n += layout.count(t);
        return n;
    }
    LWItemID mesh = nullptr;
};

}  // namespace

TEST_F(Switch, NoChangeIssuesOnlyTheFinalSelection) {
    switchArms(host, mesh, kNoChange, kNoChange);
    EXPECT_THAT(layout.commands, ::testing::ElementsAre(sel(mesh)));
}

TEST_F(Switch, FkFreesTheArmAndIkLocksItAgain) {
    switchArms(host, mesh, kFK, kNoChange);
    EXPECT_FALSE(at("B_L_Bicep").locked);
    EXPECT_EQ(at("B_L_Bicep").moveLocks, 7u);
    EXPECT_EQ(at("B_L_Bicep").rotateLocks, 0u);
    EXPECT_FALSE(at("B_L_Forearm1").locked);
    EXPECT_EQ(at("B_L_Forearm1").rotateLocks, 5u);  // only the pitch turns
    // Comparing the whole flag word shows that full-time IK went off and the goal orientation flag
    // survived.
    EXPECT_EQ(at("B_L_Hand").ikFlags, unsigned(LWITEMF_GOAL_ORIENT));
    EXPECT_TRUE(at("B_R_Bicep").locked);  // the right arm was left alone
    EXPECT_EQ(at("B_R_Hand").ikFlags & LWITEMF_FULLTIME_IK, unsigned(LWITEMF_FULLTIME_IK));
    EXPECT_EQ(layout.commands.back(), sel(mesh));

    layout.clearCommands();
    // The left arm is in FK and the right still in IK here, so one call covers both directions.
    switchArms(host, mesh, kIK, kFK);
    EXPECT_TRUE(at("B_L_Bicep").locked);
    EXPECT_EQ(at("B_L_Bicep").rotateLocks, 7u);
    EXPECT_EQ(at("B_L_Forearm1").rotateLocks, 7u);
    EXPECT_EQ(at("B_L_Hand").ikFlags & LWITEMF_FULLTIME_IK, unsigned(LWITEMF_FULLTIME_IK));
    EXPECT_FALSE(at("B_R_Bicep").locked);
}

TEST_F(Switch, IkTwiceTogglesNothingTheSecondTime) {
    switchArms(host, mesh, kFK, kFK);
    layout.clearCommands();
    switchArms(host, mesh, kIK, kIK);
    // Without this check, a switch that did nothing at all would pass the zero expected below.
    EXPECT_GT(toggles(), 0);
    layout.clearCommands();
    switchArms(host, mesh, kIK, kIK);
    EXPECT_EQ(toggles(), 0);
    EXPECT_EQ(layout.countPrefix("CreateKey"), 0);  // switching never keys the arm
}

TEST_F(Switch, ArmWithoutForearmIsLeftUnchanged) {
    FakeLayout local;
    // The copied host gets the second layout's command access, so the commands land in local and
    // not in the fixture's layout.
    RigHost h = host;
    h.generic = local.generic();
    const LWItemID m = addBiped(local, {"B_L_Forearm1"});
    switchArms(h, m, kFK, kFK);
    // One missing bone rules out the whole left arm, so not even its bicep is selected, while the
    // right arm is still switched.
    EXPECT_EQ(local.count("SelectItem " + FakeLayout::hexOf(local.byName("B_L_Bicep")->id)), 0);
    EXPECT_GT(local.count("SelectItem " + FakeLayout::hexOf(local.byName("B_R_Bicep")->id)), 0);
    EXPECT_EQ(local.commands.back(), "SelectItem " + FakeLayout::hexOf(m));
}

TEST_F(Switch, PanelRemembersTheMesh) {
    ModuleState state;
    layout.itemAnswers["Mesh"] = mesh;
    layout.intAnswers["Left Arm"] = kFK;
    layout.intAnswers["Right Arm"] = kNoChange;
    EXPECT_EQ(runSwitchwright(state, 2, FakeLayout::global(), layout.generic()), AFUNC_OK);
    FakeLayout::Panel *p = layout.lastPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title, "Switchwright");
    EXPECT_EQ(p->width, 200);
    EXPECT_EQ(p->height, 140);
    FakeLayout::Control *left = p->find("Left Arm");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->kind, LWPANCTL_CHOICE);
    EXPECT_STREQ(left->desc.choice.items[1], "      FK");
    EXPECT_STREQ(left->desc.choice.items[2], "      IK");
    EXPECT_EQ(p->find("Right Arm")->y, 66);
    EXPECT_FALSE(at("B_L_Bicep").locked);
    EXPECT_TRUE(at("B_R_Bicep").locked);
    EXPECT_EQ(state.lastSwitchMesh, mesh);

    // Next time the mesh is preset; cancelling changes nothing.
    layout.itemAnswers.clear();
    layout.panelOk = false;
    layout.clearCommands();
    EXPECT_EQ(runSwitchwright(state, 2, FakeLayout::global(), layout.generic()), AFUNC_OK);
    // The scripted answers were cleared, so this mesh can only come from the state that the first
    // run left behind.
    EXPECT_EQ(layout.lastPanel()->find("Mesh")->item, mesh);
    EXPECT_TRUE(layout.commands.empty());
    ASSERT_FALSE(layout.messages.empty());
    EXPECT_EQ(layout.messages.back().line1, "No mesh selected");
    EXPECT_EQ(runSwitchwright(state, 1, FakeLayout::global(), layout.generic()), AFUNC_BADVERSION);
    layout.missing = {LWBONEINFO3_GLOBAL};
    EXPECT_EQ(runSwitchwright(state, 2, FakeLayout::global(), layout.generic()), AFUNC_BADGLOBAL);
}
