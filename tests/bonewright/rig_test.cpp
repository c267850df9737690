/*
 * Exercises the rig builder and the generic's entry point against a fake Layout held in memory,
 * with no host program. Tests fill the fake with a biped, call buildRig or runBonewright, then
 * read back the items, the recorded command list and the messages. Followers take their settings
 * from a shared preset at the moment they are applied, so a hook on ApplyServer copies that preset
 * for each item before the next follower changes it. Scripted answers and missing services must be
 * set on the fake before the call, since the panel opens and closes within it.
 */
#include "bonewright/module_state.h"
#include "bonewright/rig.h"
#include "biped.h"
#include "rig_fixture.h"

#include <gmock/gmock.h>

#include <map>

using namespace bonewright;
using namespace bwtest;
using ::testing::ElementsAre;

namespace {

class Rig : public RigFixture {
protected:
    // Records the preset each follower is applied with, by the name of the item it goes on.
    void SetUp() override {
        RigFixture::SetUp();
        // Stands in for the host applying the plugin. The rig must have selected the target item
        // first, as the follower goes to the first selected one; with an empty selection, at(0)
        // throws and the test fails.
        layout.effects["ApplyServer"] = [this](const std::string &arg) {
            EXPECT_EQ(arg, "ItemMotionHandler Trailwright");
            // Stores a copy, not a reference, because the same preset is refilled for the next
            // follower. A second follower on one item would overwrite the first entry.
            followers[layout.item(layout.selection.at(0))->name] = preset;
            return true;
        };
    }
    // Throws on an unknown name, so a failed test reports which item is absent instead of
    // dereferencing null.
    FakeItem &at(const std::string &name) {
        FakeItem *it = layout.byName(name);
        if (!it) throw std::runtime_error("no item " + name);
        return *it;
    }
    LWItemID id(const std::string &name) { return at(name).id; }
    // Returns a readable word for an item without a parent, so that the top of the hierarchy can
    // stand in the same table as the other pairs.
    std::string parentName(const std::string &name) {
        FakeItem *p = layout.item(at(name).parent);
        return p ? p->name : "(none)";
    }
    std::map<std::string, FollowerSettings> followers;
};

// The four commands that follow the selection of the mesh and come before the bones are checked.
// An incomplete biped gets exactly these.
const std::vector<std::string> kConversion = {"SkelegonsToBones", "SubPatchLevel 3 3", "SubdivisionOrder 5",
                                              "RedrawNow"};

}  // namespace

TEST_F(Rig, CompleteBipedGetsPrefixedNullsAndUnprefixedAuxBones) {
    const LWItemID mesh = addBiped(layout);
    ASSERT_EQ(buildRig(host, mesh, "Rig_"), RigResult::Rigged);
    for (const char *n : {"Rig_Master", "Rig_Root", "Rig_LowerSpine", "Rig_UpperSpine", "Rig_Pelvis", "Rig_L_Foot",
                          "Rig_L_Toes", "Rig_L_Ball", "Rig_L_Ankle", "Rig_L_Knee", "Rig_R_Foot", "Rig_R_Toes",
                          "Rig_R_Ball", "Rig_R_Ankle", "Rig_R_Knee", "Rig_L_Elbow", "Rig_L_Hand", "Rig_R_Elbow",
                          "Rig_R_Hand", "Rig_Head", "Rig_L_Eye", "Rig_R_Eye"}) {
        ASSERT_NE(layout.byName(n), nullptr) << n;
        EXPECT_EQ(at(n).type, LWI_OBJECT) << n;
    }
    for (const char *n : {"B_PelvisAux", "B_L_Knee", "B_L_ToesAux", "B_L_HeelAux", "B_R_Knee", "B_L_Elbow",
                          "B_R_Elbow", "B_HeadAux", "B_EyesAux", "B_L_EyeAux", "B_R_EyeAux"}) {
        ASSERT_NE(layout.byName(n), nullptr) << n;
        EXPECT_EQ(at(n).type, LWI_BONE) << n;
        EXPECT_EQ(at(n).object, mesh) << n;
        // The auxiliary bones are helpers, so all of them are hidden; 0 is the hidden state.
        EXPECT_EQ(at(n).visibility, 0) << n;
    }
    int prefixed = 0;
    // rfind with position 0 can match at the start alone, so this counts names that begin with the
    // prefix.
    for (const FakeItem &it : layout.items()) prefixed += it.name.rfind("Rig_", 0) == 0;
    // The sum is 2 for master and root, 3 for spine and pelvis, 5 for each leg, 2 for each arm and
    // 3 for head and eyes. It equals the length of the list above, so an unlisted item with the
    // prefix would also fail here.
    EXPECT_EQ(prefixed, 22);  // no bone carries the prefix
    // The rig changes the selection all the way through, and must end by selecting the mesh again.
    EXPECT_EQ(layout.commands.back(), sel(mesh));
    EXPECT_THAT(std::vector<std::string>(layout.commands.begin(), layout.commands.begin() + 5),
                ElementsAre(sel(mesh), "SkelegonsToBones", "SubPatchLevel 3 3", "SubdivisionOrder 5", "RedrawNow"));
    EXPECT_TRUE(layout.messages.empty());
}

TEST_F(Rig, HierarchyGoalsAndIkFlags) {
    const LWItemID mesh = addBiped(layout);
    ASSERT_EQ(buildRig(host, mesh, "Rig_"), RigResult::Rigged);
    const std::pair<const char *, const char *> parents[] = {
        {"Rig_Master", "(none)"},      {"Rig_Root", "Rig_Master"},     {"Biped", "Rig_Root"},
        {"B_Root", "Biped"},           {"B_Spine1", "B_Root"},         {"B_Spine3", "B_Spine2"},
        {"Rig_LowerSpine", "B_Spine1"}, {"Rig_UpperSpine", "B_Spine2"}, {"B_PelvisAux", "B_Root"},
        {"Rig_Pelvis", "B_Root"},      {"B_L_Pelvis", "B_PelvisAux"},  {"B_L_Knee", "B_L_Pelvis"},
        {"B_L_Thigh", "B_L_Knee"},     {"B_L_Calf", "B_L_Thigh"},      {"B_L_Foot", "B_L_Calf"},
        {"B_L_Toes", "B_L_Foot"},      {"B_L_Heel", "B_L_Foot"},       {"Rig_L_Foot", "Rig_Master"},
        {"Rig_L_Toes", "Rig_L_Foot"},  {"Rig_L_Ball", "Rig_L_Toes"},   {"Rig_L_Ankle", "Rig_L_Ball"},
        {"Rig_L_Knee", "B_PelvisAux"}, {"B_R_Shoulder", "B_Spine3"},   {"B_R_Elbow", "B_R_Shoulder"},
        {"B_R_Bicep", "B_R_Elbow"},    {"B_R_Hand", "B_R_Forearm2"},   {"Rig_R_Elbow", "B_R_Shoulder"},
        {"Rig_R_Hand", "Rig_Master"},  {"B_R_Thumb1", "B_R_Hand"},     {"B_R_Pinky3", "B_R_Pinky2"},
        {"B_Neck", "B_Spine3"},        {"B_Head", "B_Neck"},           {"B_HeadAux", "B_Head"},
        {"Rig_Head", "Rig_Master"},    {"B_L_Eye", "B_EyesAux"},       {"Rig_L_Eye", "Rig_Head"},
        {"B_L_EyeAux", "B_L_Eye"},
    };
    // Each pair names the child first. Parents are compared by name, so a failure prints the wrong
    // parent rather than an item id.
    for (auto [child, parentItem] : parents) EXPECT_EQ(parentName(child), parentItem) << child;

    const std::pair<const char *, const char *> goals[] = {
        {"B_L_Foot", "Rig_L_Ankle"}, {"B_L_Toes", "Rig_L_Toes"}, {"B_R_Hand", "Rig_R_Hand"},
        {"B_HeadAux", "Rig_Head"},   {"B_R_EyeAux", "Rig_R_Eye"},
    };
    for (auto [bone, g] : goals) EXPECT_EQ(at(bone).goal, id(g)) << bone;

    // Hands, feet, toes and head also take over the orientation of their goal. The eyes just aim
    // at theirs, so they have the full-time flag alone.
    const unsigned both = LWITEMF_FULLTIME_IK | LWITEMF_GOAL_ORIENT;
    for (const char *n : {"B_L_Hand", "B_R_Hand", "B_L_Foot", "B_R_Toes", "B_HeadAux"}) EXPECT_EQ(at(n).ikFlags, both) << n;
    for (const char *n : {"B_L_EyeAux", "B_R_EyeAux"}) EXPECT_EQ(at(n).ikFlags, unsigned(LWITEMF_FULLTIME_IK)) << n;
    // The two toes. "GoalStrength 1" is also how "GoalStrength 100" begins, so the count has to
    // compare whole commands; matching by prefix would give 9.
    EXPECT_EQ(layout.count("GoalStrength 1"), 2);
    EXPECT_EQ(layout.count("GoalStrength 100"), 7);  // feet, hands, head, eyes
}

TEST_F(Rig, LocksColoursAndRestPositions) {
    const LWItemID mesh = addBiped(layout);
    ASSERT_EQ(buildRig(host, mesh, "Rig_"), RigResult::Rigged);
    struct Expect {
        const char *name;
        int colour;
        bool locked;
        unsigned move, rotate;
        int vis;
    };
    // Masks add 1 for the first axis, 2 for the second and 4 for the third, so rotation 5 leaves
    // pitch free, 3 leaves bank free and 4 leaves heading and pitch free. In these rows left items
    // have colour 9, right ones 11 and central ones 10, apart from the master and the mesh.
    // Controls show at 6, ordinary bones at 1 and hidden helpers at 0, among them the ankle null.
    const Expect expect[] = {
        {"Rig_Master", 13, false, 0, 0, 6}, {"Biped", 12, false, 7, 7, 6},     {"Rig_Root", 10, false, 0, 0, 6},
        {"B_Spine2", 10, true, 7, 7, 1},    {"Rig_UpperSpine", 10, false, 7, 0, 6}, {"B_PelvisAux", 10, true, 7, 7, 0},
        {"B_L_Thigh", 9, true, 7, 7, 1},    {"Rig_L_Knee", 9, false, 7, 3, 6}, {"Rig_R_Ball", 11, false, 7, 5, 6},
        {"Rig_R_Toes", 11, false, 7, 4, 6}, {"Rig_L_Ankle", 9, true, 7, 7, 0}, {"Rig_R_Elbow", 11, false, 7, 0, 6},
        {"B_L_Thumb1", 9, false, 7, 0, 1},  {"B_L_Index1", 9, false, 7, 4, 1}, {"B_L_Index3", 9, false, 7, 5, 1},
        {"Rig_Head", 10, false, 0, 0, 6},   {"Rig_R_Eye", 11, false, 0, 7, 6}, {"B_R_EyeAux", 11, true, 7, 7, 0},
    };
    for (const Expect &e : expect) {
        const FakeItem &it = at(e.name);
        EXPECT_EQ(it.colour, e.colour) << e.name;
        EXPECT_EQ(it.locked, e.locked) << e.name;
        EXPECT_EQ(it.moveLocks, e.move) << e.name;
        EXPECT_EQ(it.rotateLocks, e.rotate) << e.name;
        EXPECT_EQ(it.visibility, e.vis) << e.name;
    }
    // The 13 auxiliary bones are one for the pelvis, four on each side for knee, toes, heel and
    // elbow, two for head and eyes, and one behind each eye. A new auxiliary bone changes this
    // number and the BoneActive count below.
    const int bones = static_cast<int>(bipedBoneNames().size()) + 13;
    // Every bone, converted or added, has its rest position recorded exactly once, including those
    // that the rig otherwise leaves alone.
    EXPECT_EQ(layout.count("RecordRestPosition"), bones);
    EXPECT_EQ(layout.count("BoneActive"), 13);  // exactly the hidden auxiliary bones
    EXPECT_EQ(layout.count("HController 4"), 2 + 2 + 1 + 2);  // knees, biceps, head, eyes
    EXPECT_EQ(layout.count("UnaffectedByIK"), 4 + 1 + 4 + 2);  // pelvis and foot, spine, hand and elbow, neck and eyes
}

TEST_F(Rig, FollowersCarryTheirPresets) {
    const LWItemID mesh = addBiped(layout);
    ASSERT_EQ(buildRig(host, mesh, "Rig_"), RigResult::Rigged);
    EXPECT_EQ(followers.size(), 15u);
    // Together with the map's size this shows that no item got two followers: a repeated item
    // would give 15 commands but fewer than 15 entries.
    EXPECT_EQ(layout.count("ApplyServer ItemMotionHandler Trailwright"), 15);
    // The fields h, p and bank say which rotation channels the follower drives; fa and fb are the
    // factors for source A and source B on those channels.
    struct Expect {
        const char *item, *a, *b;
        int afterIK, h, p, bank;
        double fa[3], fb[3];
    };
    // Rig_R_Elbow is shared between two bones: its bank goes to B_R_Elbow, its heading and pitch
    // to B_R_Shoulder. The hand's bank is spread along the forearm, so a bank of 0.4 adds 0.2 to
    // B_L_Forearm2 and 0.1 to B_L_Forearm1. The forearms are also the rows here that follow after
    // inverse kinematics.
    const Expect expect[] = {
        {"B_Spine1", "Rig_LowerSpine", nullptr, 0, 1, 1, 1, {1, 1, 1}, {0, 0, 0}},
        {"B_Spine2", "Rig_LowerSpine", "Rig_UpperSpine", 0, 1, 1, 1, {0.8, 0.8, 0.8}, {0.8, 0.8, 0.8}},
        {"B_Spine3", "Rig_LowerSpine", "Rig_UpperSpine", 0, 1, 1, 1, {0.2, 0.2, 0.2}, {0.2, 0.2, 0.2}},
        {"B_PelvisAux", "Rig_Pelvis", nullptr, 0, 1, 1, 1, {1, 1, 1}, {0, 0, 0}},
        {"B_R_Knee", "Rig_R_Knee", nullptr, 0, 0, 0, 1, {0, 0, 1}, {0, 0, 0}},
        {"B_L_Forearm2", "Rig_L_Hand", nullptr, 1, 0, 0, 1, {0, 0, 0.5}, {0, 0, 0}},
        {"B_L_Forearm1", "Rig_L_Hand", nullptr, 1, 0, 0, 1, {0, 0, 0.25}, {0, 0, 0}},
        {"B_R_Elbow", "Rig_R_Elbow", nullptr, 0, 0, 0, 1, {0, 0, 1}, {0, 0, 0}},
        {"B_R_Shoulder", "Rig_R_Elbow", nullptr, 0, 1, 1, 0, {1, 1, 0}, {0, 0, 0}},
        {"B_Neck", "Rig_Head", nullptr, 0, 1, 1, 1, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Expect &e : expect) {
        // Must come before the lookup below, since operator[] would silently add default settings
        // for an item that has no follower.
        ASSERT_TRUE(followers.count(e.item)) << e.item;
        const FollowerSettings &s = followers[e.item];
        EXPECT_EQ(s.sourceA, id(e.a)) << e.item;
        // A follower with one source must have the second cleared. As the preset is reused, a
        // source left from an earlier follower would show up here.
        EXPECT_EQ(s.sourceB, e.b ? id(e.b) : nullptr) << e.item;
        EXPECT_EQ(s.afterIK, e.afterIK) << e.item;
        EXPECT_EQ(s.enable[0], e.h) << e.item;
        EXPECT_EQ(s.enable[1], e.p) << e.item;
        EXPECT_EQ(s.enable[2], e.bank) << e.item;
        for (int i = 0; i < 3; ++i) {
            // Channels that are switched off must have a factor of zero as well, so both the flags
            // and the factors are compared.
            EXPECT_DOUBLE_EQ(s.factorsA[i], e.fa[i]) << e.item << i;
            EXPECT_DOUBLE_EQ(s.factorsB[i], e.fb[i]) << e.item << i;
        }
    }
}

TEST_F(Rig, MissingHeelStopsAfterTheConversion) {
    const LWItemID mesh = addBiped(layout, {"B_L_Heel"});
    // Counted after the biped is in the scene, so the later comparison shows that the rig added
    // neither a null nor a bone.
    const size_t itemsBefore = layout.items().size();
    EXPECT_EQ(buildRig(host, mesh, "Rig_"), RigResult::BonesIncomplete);
    std::vector<std::string> expected = {sel(mesh)};
    expected.insert(expected.end(), kConversion.begin(), kConversion.end());
    // Compares the whole list, so a single command issued after the failed check would fail the
    // test.
    EXPECT_EQ(layout.commands, expected);
    EXPECT_EQ(layout.items().size(), itemsBefore);
    ASSERT_EQ(layout.messages.size(), 1u);
    EXPECT_EQ(layout.messages[0].kind, "error");
    EXPECT_EQ(layout.messages[0].line1, "Bones not complete, rigging aborted");
}

// Takes the names from the rig's own list, so a bone added to kRequiredBones is covered without a
// change here.
TEST_F(Rig, EveryRequiredBoneIsChecked) {
    for (const char *missing : kRequiredBones) {
        FakeLayout local;  // a fresh scene per case
        RigHost h = host;
        // The copied host has its services bound again once the new scene exists, and takes its
        // generic from that scene, so that the commands land in `local` and not in the fixture's
        // layout.
        ASSERT_EQ(bindRigServices(FakeLayout::global(), h.svc, nullptr), 0);
        h.generic = local.generic();
        const LWItemID mesh = addBiped(local, {missing});
        EXPECT_EQ(buildRig(h, mesh, ""), RigResult::BonesIncomplete) << missing;
        // Selecting the mesh plus the four conversion commands makes five, whichever bone is
        // missing.
        EXPECT_EQ(local.commands.size(), 5u) << missing;
    }
}

TEST_F(Rig, FingersWithMissingSegments) {
    // Starts with all 30 finger segments missing, 2 sides by 5 fingers by 3 segments, then takes
    // six out of the set again. What remains is a left index with segments 1 and 2, a right thumb
    // with 2 and 3, and a right ring finger with 1 and 3.
    std::set<std::string> without;
    for (const char *s : {"L_", "R_"})
        for (const char *f : {"Thumb", "Index", "Middle", "Ring", "Pinky"})
            for (int seg = 1; seg <= 3; ++seg) without.insert(std::string("B_") + s + f + std::to_string(seg));
    without.erase("B_L_Index1");
    without.erase("B_L_Index2");
    without.erase("B_R_Thumb2");  // a finger without its first segment
    without.erase("B_R_Thumb3");
    without.erase("B_R_Ring1");  // segment 3 without segment 2 is left alone
    without.erase("B_R_Ring3");
    const LWItemID mesh = addBiped(layout, without);
    ASSERT_EQ(buildRig(host, mesh, "Rig_"), RigResult::Rigged);
    EXPECT_EQ(parentName("B_L_Index1"), "B_L_Hand");
    EXPECT_EQ(parentName("B_L_Index2"), "B_L_Index1");
    // The second segment bends in pitch alone, while the first also keeps its heading free with
    // mask 4.
    EXPECT_EQ(at("B_L_Index2").rotateLocks, 5u);
    EXPECT_EQ(at("B_L_Index1").rotateLocks, 4u);
    EXPECT_EQ(parentName("B_R_Ring1"), "B_R_Hand");
    // A finger is followed from its first segment until one is missing. Segments beyond the gap
    // keep the parent and colour they had before the rig.
    for (const char *untouched : {"B_R_Thumb2", "B_R_Thumb3", "B_R_Ring3"}) {
        EXPECT_EQ(parentName(untouched), "Biped") << untouched;
        EXPECT_EQ(at(untouched).colour, 0) << untouched;
        EXPECT_EQ(layout.count("SelectItem " + hex(id(untouched))), 1) << untouched;  // only the rest position
    }
}

TEST_F(Rig, WithoutNeckOrHeadTheHeadIsLeftOutWithAWarning) {
    // Either bone alone is enough to drop the whole head part. With B_Head missing, for instance,
    // a neck that is present still gets no head control.
    for (const char *missing : {"B_Neck", "B_Head"}) {
        FakeLayout local;
        RigHost h = host;
        ASSERT_EQ(bindRigServices(FakeLayout::global(), h.svc, nullptr), 0);
        h.generic = local.generic();
        const LWItemID mesh = addBiped(local, {missing});
        ASSERT_EQ(buildRig(h, mesh, "Rig_"), RigResult::Rigged) << missing;
        EXPECT_EQ(local.byName("Rig_Head"), nullptr) << missing;
        EXPECT_EQ(local.byName("B_HeadAux"), nullptr) << missing;
        // The eye controls hang on the head null, so they are left out along with it.
        EXPECT_EQ(local.byName("Rig_L_Eye"), nullptr) << missing;
        // The arms must still be built: a missing head shortens the rig but does not abort it,
        // unlike a missing required bone.
        ASSERT_NE(local.byName("Rig_R_Hand"), nullptr) << missing;
        ASSERT_EQ(local.messages.size(), 1u) << missing;
        EXPECT_EQ(local.messages[0].kind, "warning");
        // The rig still reaches its last step, which selects the mesh again.
        EXPECT_EQ(local.commands.back(), "SelectItem " + FakeLayout::hexOf(mesh));
    }
}

TEST_F(Rig, PrefixIsBoundedAndKeepsNoControlCharacters) {
    // Control characters are dropped rather than replaced, so the text on either side of them
    // joins up.
    EXPECT_EQ(cleanPrefix("Rig\n_\r\t"), "Rig_");
    EXPECT_EQ(cleanPrefix(std::string(400, 'p')).size(), kMaxPrefix);
    const LWItemID mesh = addBiped(layout);
    // The prefix becomes part of command text, where a line break could split one command into
    // two. Here the breaks vanish and the rest, space included, stays as plain name text:
    // "ASelectItem 0" followed by "Master".
    ASSERT_EQ(buildRig(host, mesh, "A\nSelectItem 0\n"), RigResult::Rigged);
    EXPECT_NE(layout.byName("ASelectItem 0Master"), nullptr);
    for (const std::string &c : layout.commands) EXPECT_EQ(c.find('\n'), std::string::npos) << c;
}

// The generic's run: version, services, the panel and its answers.
class RigRun : public Rig {
protected:
    // Outlives the call to runBonewright, so a test can look at the preset that the run left
    // behind.
    ModuleState state;
};

TEST_F(RigRun, PanelAnswersDriveTheRig) {
    const LWItemID mesh = addBiped(layout);
    // The answers are found by the control's label and must be in place before the run, because
    // the panel blocks until it is closed.
    layout.itemAnswers["Mesh"] = mesh;
    layout.textAnswers["Prefix"] = "Rig_";
    EXPECT_EQ(runBonewright(state, 2, FakeLayout::global(), layout.generic()), AFUNC_OK);
    // The fake keeps its record of a panel after the generic destroys it, so the layout of the
    // controls can be checked once the run is over.
    FakeLayout::Panel *p = layout.lastPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title, "Bonewright");
    EXPECT_EQ(p->width, 200);
    EXPECT_EQ(p->height, 100);
    EXPECT_EQ(p->openFlags, PANF_BLOCKING | PANF_CANCEL);
    ASSERT_NE(p->find("Mesh"), nullptr);
    EXPECT_EQ(p->find("Mesh")->kind, LWPANCTL_ITEM);
    EXPECT_EQ(p->find("Mesh")->desc.lwitem.itemType, LWI_OBJECT);
    EXPECT_EQ(p->find("Mesh")->x, 20);
    EXPECT_EQ(p->find("Mesh")->y, 10);
    ASSERT_NE(p->find("Prefix"), nullptr);
    EXPECT_EQ(p->find("Prefix")->kind, LWPANCTL_EDIT);
    EXPECT_EQ(p->find("Prefix")->desc.string.width, 20);
    EXPECT_EQ(p->find("Prefix")->y, 38);
    // The generic owns the panel it creates and has to destroy it before returning.
    EXPECT_TRUE(layout.destroyedPanels.count(p));
    EXPECT_NE(layout.byName("Rig_Master"), nullptr);
    // The preset keeps the last follower's settings for instances made later by hand.
    EXPECT_EQ(state.preset.sourceA, id("Rig_Head"));
}

TEST_F(RigRun, CancelOrNoMeshOrNoPanel) {
    addBiped(layout);
    struct Case {
        bool ok, refuse;
        const char *kind, *message;
    };
    // In turn: the panel is cancelled, the panel is accepted with no mesh chosen, and the panel
    // cannot be created at all. The first two end with the same message.
    for (const Case c : {Case{false, false, "info", "No mesh selected"}, Case{true, false, "info", "No mesh selected"},
                         Case{true, true, "error", "Couldn't create panel"}}) {
        layout.panelOk = c.ok;
        layout.refusePanels = c.refuse;
        // The three cases share one layout, so messages and commands must be emptied for the
        // counts to belong to the current case.
        layout.messages.clear();
        layout.clearCommands();
        // Ending without a rig is not an error for the host: even a failed panel gives AFUNC_OK,
        // and the user learns the reason from the message.
        EXPECT_EQ(runBonewright(state, 2, FakeLayout::global(), layout.generic()), AFUNC_OK);
        ASSERT_EQ(layout.messages.size(), 1u);
        EXPECT_EQ(layout.messages[0].kind, c.kind);
        EXPECT_EQ(layout.messages[0].line1, c.message);
        EXPECT_TRUE(layout.commands.empty());
    }
}

TEST_F(RigRun, VersionLocalAndServices) {
    // Version 2 is the one used in the successful runs; with 3 the generic declines before doing
    // anything else.
    EXPECT_EQ(runBonewright(state, 3, FakeLayout::global(), layout.generic()), AFUNC_BADVERSION);
    EXPECT_EQ(runBonewright(state, 2, FakeLayout::global(), nullptr), AFUNC_BADLOCAL);
    for (const char *service : {LWMESSAGEFUNCS2_GLOBAL, LWPANELFUNCS_GLOBAL, LWITEMINFO3_GLOBAL, LWBONEINFO3_GLOBAL,
                                LWINTERFACEINFO3_GLOBAL}) {
        // Assigning replaces the previous set, so exactly one service is missing in each round.
        layout.missing = {service};
        layout.messages.clear();
        EXPECT_EQ(runBonewright(state, 2, FakeLayout::global(), layout.generic()), AFUNC_BADGLOBAL) << service;
        // All services are fetched before the panel is created, so a failure leaves nothing to
        // clean up.
        EXPECT_TRUE(layout.panels.empty()) << service;
        // Without the message service there is no means of telling the user, so the return code is
        // the sole sign. For the other services the message names the one that is missing.
        if (std::string(service) == LWMESSAGEFUNCS2_GLOBAL) {
            EXPECT_TRUE(layout.messages.empty());
        } else {
            ASSERT_EQ(layout.messages.size(), 1u) << service;
            EXPECT_EQ(layout.messages[0].line1, "Bad Global");
            EXPECT_EQ(layout.messages[0].line2, service);
        }
    }
}
