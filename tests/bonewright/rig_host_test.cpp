// The bonewright module loaded by the simulated host (dlopen), run on a skelegon biped built in
// code, with every command going through the Layout command interpreter into the scene
// model: the resulting rig, the skeleton without B_L_Heel, fingers with missing segments and
// the followers driving the bones.
#include "biped_object.h"
#include "lwhost/items.h"
#include "lwhost/module.h"
#include "lwsim/commands/layout_commands.h"
#include "lwsim/services/scene_services.h"
#include "lwsim/ui/ui_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

using lwsim::Event;
using lwsim::EventKind;
using lwsim::Item;

// Sets up a simulated host with the real module loaded and a scene holding one object, then lets
// tests run a server and inspect the scene and the event log. The command interpreter holds on to
// the host and the scene, so it is declared after them and destroyed before them. The body pointer
// belongs to the scene.
class RigHost : public ::testing::Test {
protected:
    void SetUp() override {
        const char *bin = std::getenv("LW_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        std::string error;
        ASSERT_TRUE(host.modules().loadFile(std::string(bin) + "/bonewright.p", error)) << error;
        lwsim::installUiServices(host);
        lwsim::installSceneServices(host, scene);
        body = scene.addObject("Objects/Biped.lwo");
    }

    // Runs Bonewright on the biped without the named skelegons; returns the activation status.
    int rig(const std::set<std::string> &without = {}, const std::string &prefix = "Rig_") {
        // The interpreter asks this callback for the mesh, so the object's file name need not
        // exist on disk. The set is captured by value because the callback stays installed after
        // rig returns.
        commands.setMeshSource([without](const Item &, std::string &) {
            return std::optional<lwsim::lwo::Mesh>(bwtest::bipedMesh(without));
        });
        // The panel is modal and opens inside the activation, so the answers must be queued
        // beforehand, with the confirming Ok last.
        host.user().push({lwsim::UserAction::Kind::Set, "Mesh", "Biped"});
        host.user().push({lwsim::UserAction::Kind::Set, "Prefix", prefix});
        host.user().push({lwsim::UserAction::Kind::Ok, "", ""});
        const lwsim::Server *server = host.modules().find(LWLAYOUTGENERIC_CLASS, "Bonewright");
        // A missing server gives -1, which cannot pass for AFUNC_OK in the callers' checks.
        if (!server) return -1;
        return host.activateAnyVersion(*server, lwsim::kNewestGenericVersion, 2, commands.generic());
    }

    // An accepted command has an empty answer; any text in it is the interpreter's complaint.
    // Other kinds of event are passed over.
    std::vector<Event> failedCommands() {
        std::vector<Event> out;
        for (const Event &e : host.log().events())
            if (e.kind == EventKind::Command && !e.answer.empty()) out.push_back(e);
        return out;
    }
    bool shown(EventKind kind, const std::string &line1) {
        for (const Event &e : host.log().events())
            if (e.kind == kind && e.line1 == line1) return true;
        return false;
    }
    size_t commandCount() {
        size_t n = 0;
        for (const Event &e : host.log().events()) n += e.kind == EventKind::Command;
        return n;
    }
    Item *item(const std::string &name) const { return scene.findByName(name); }
    // Gives an empty string both for an item without a parent and for one that does not exist, so
    // a test that needs to tell these apart has to look up the item first.
    std::string parentOf(const std::string &name) const {
        Item *i = item(name);
        return i && i->parent() ? i->parent()->name() : "";
    }
    // Counts only handlers of this server, and gives 0 for an item that does not exist.
    size_t followers(const std::string &name) const {
        Item *i = item(name);
        size_t n = 0;
        if (i)
            for (const auto &h : i->motionHandlers()) n += h->serverName() == "Trailwright";
        return n;
    }
    // Replaces whatever the rig keyed on the channel with a single key at time 0, the time at
    // which these tests sample the scene. Channels 0 to 2 are position, 3 to 5 heading, pitch and
    // bank.
    static void key(Item *item, int channel, double value) {
        item->motionChannel(channel).envelope().clearKeys();
        item->motionChannel(channel).envelope().addKey(0.0, value);
    }

    lwsim::Host host;
    lwsim::Scene scene;
    lwsim::commands::LayoutCommands commands{host, scene};
    Item *body = nullptr;
};

TEST_F(RigHost, TheBipedRigsWithEveryCommandAccepted) {
    ASSERT_EQ(rig(), AFUNC_OK);
    // Prints each refused command with its argument and answer, so one run shows all of them and
    // not only the first.
    for (const Event &e : failedCommands()) ADD_FAILURE() << e.title << " " << e.line1 << " -> " << e.answer;
    EXPECT_FALSE(shown(EventKind::Error, "Bones not complete, rigging aborted"));
    EXPECT_FALSE(shown(EventKind::Error, "Assertion Failed"));

    // The table follows the chains through the bones the rig itself adds. B_PelvisAux and B_R_Knee
    // are not in the source skeleton, yet the leg must now run from pelvis to knee to thigh
    // through them.
    const struct {
        const char *item, *parent;
    } links[] = {
        {"Biped", "Rig_Root"},         {"Rig_Root", "Rig_Master"},    {"B_Root", "Biped"},
        {"B_Spine2", "B_Spine1"},      {"Rig_UpperSpine", "B_Spine2"}, {"Rig_Pelvis", "B_Root"},
        {"B_R_Pelvis", "B_PelvisAux"}, {"B_R_Knee", "B_R_Pelvis"},    {"B_R_Thigh", "B_R_Knee"},
        {"B_R_Toes", "B_R_Foot"},      {"Rig_R_Toes", "Rig_R_Foot"},  {"Rig_R_Ball", "Rig_R_Toes"},
        {"B_L_Elbow", "B_L_Shoulder"}, {"Rig_L_Elbow", "B_L_Shoulder"}, {"Rig_L_Hand", "Rig_Master"},
        {"B_L_Thumb1", "B_L_Hand"},    {"B_L_Thumb2", "B_L_Thumb1"},  {"B_Neck", "B_Spine3"},
        {"B_HeadAux", "B_Head"},       {"B_EyesAux", "B_Head"},       {"B_R_Eye", "B_EyesAux"},
        {"Rig_Head", "Rig_Master"},    {"Rig_R_Eye", "Rig_Head"},
    };
    for (const auto &l : links) EXPECT_EQ(parentOf(l.item), l.parent) << l.item;
    ASSERT_NE(item("Rig_Master"), nullptr);
    EXPECT_EQ(item("Rig_Master")->parent(), nullptr);
    // The expected colours are 9 on the left side, 11 on the right and 10 along the middle, with
    // 13 for the master null and 12 for the mesh.
    EXPECT_EQ(item("Rig_Master")->color(), 13);
    EXPECT_EQ(body->color(), 12);
    EXPECT_EQ(item("B_L_Thigh")->color(), 9);
    EXPECT_EQ(item("Rig_R_Knee")->color(), 11);
    EXPECT_EQ(item("B_Spine1")->color(), 10);

    // Goals, IK flags and controllers.
    Item *foot = item("B_L_Foot");
    ASSERT_NE(foot->goal(), nullptr);
    EXPECT_EQ(foot->goal()->name(), "Rig_L_Ankle");
    EXPECT_DOUBLE_EQ(foot->goalStrength(), 100.0);
    EXPECT_EQ(foot->ikFlags() & (LWITEMF_FULLTIME_IK | LWITEMF_GOAL_ORIENT),
              unsigned(LWITEMF_FULLTIME_IK | LWITEMF_GOAL_ORIENT));
    EXPECT_NE(foot->ikFlags() & LWITEMF_UNAFFECT_BY_IK, 0u);
    // Both bits are masked but only one is expected, so the check also fails if orientation
    // matching is on for the eye.
    EXPECT_EQ(item("B_L_EyeAux")->ikFlags() & (LWITEMF_FULLTIME_IK | LWITEMF_GOAL_ORIENT),
              unsigned(LWITEMF_FULLTIME_IK));
    // The indices are heading, pitch and bank. The thigh's heading keeps 0, while the other two
    // hold the 4 that the controller commands write.
    EXPECT_EQ(item("B_L_Thigh")->controller(0), 0);
    EXPECT_EQ(item("B_L_Thigh")->controller(1), 4);
    EXPECT_EQ(item("B_L_Thigh")->controller(2), 4);
    EXPECT_EQ(item("B_R_Bicep")->controller(0), 4);

    // Locks, visibility, rest state.
    EXPECT_TRUE(item("B_Spine3")->locked());
    EXPECT_FALSE(item("Rig_Pelvis")->locked());
    // 5 is 1 + 4: heading and bank are locked, and pitch stays free to roll the foot.
    EXPECT_EQ(item("Rig_L_Ball")->rotateLocks(), 5u);
    EXPECT_EQ(item("Rig_L_Foot")->lockedChannels(), 0u);
    // The helper bone is hidden and inactive, and keeps the tiny rest length that is set when a
    // child bone is added.
    EXPECT_EQ(item("B_PelvisAux")->visibility(), 0);
    EXPECT_FALSE(item("B_PelvisAux")->bone().active);
    EXPECT_DOUBLE_EQ(item("B_PelvisAux")->bone().restLength, 0.001);
    EXPECT_EQ(item("Rig_Head")->visibility(), 6);
    EXPECT_TRUE(item("B_Head")->bone().active);

    // Followers: spine 3, pelvis 1, knees 2, arms 4 a side, neck 1.
    size_t all = 0;
    for (const auto &b : body->bones()) all += followers(b->name());
    EXPECT_EQ(all, 15u);
    for (const char *name : {"B_Spine1", "B_Spine2", "B_Spine3", "B_PelvisAux", "B_L_Knee", "B_R_Forearm1",
                             "B_R_Forearm2", "B_R_Elbow", "B_R_Shoulder", "B_Neck"})
        EXPECT_EQ(followers(name), 1u) << name;
    // Each instance got the preset of its own ApplyServer: the forearm follows the hand null,
    // after IK, and the shoulder the elbow null.
    Item *fore2 = item("B_L_Forearm2");
    ASSERT_EQ(fore2->motionHandlers().size(), 1u);
    EXPECT_EQ(fore2->motionHandlers()[0]->flags(), unsigned(LWIMF_AFTERIK));
    EXPECT_STREQ(fore2->motionHandlers()[0]->describe(), "Trailwright Rig_L_Hand (none)");
    EXPECT_STREQ(item("B_L_Shoulder")->motionHandlers()[0]->describe(), "Trailwright Rig_L_Elbow (none)");
    EXPECT_STREQ(item("B_Spine2")->motionHandlers()[0]->describe(),
                 "Trailwright Rig_LowerSpine Rig_UpperSpine");
    // The run must end with the mesh as the only selected item, not the last bone it worked on.
    EXPECT_EQ(scene.interface().selection, std::vector<Item *>{body});
}

// Every null lands where its bone is and every bone stays where its skelegon was, through
// all the parenting in place, pivot recording and followers.
TEST_F(RigHost, NullsSitOnTheirBonesAndBonesKeepTheirPlaces) {
    // Shifted before the rig runs, so that a null placed by mesh coordinates in place of world
    // ones would be off by 2 along x.
    key(body, 0, 2.0);  // the mesh stands at x = 2
    ASSERT_EQ(rig(), AFUNC_OK);
    struct Place {
        const char *item;
        lwsim::Vec3 at;  // in the mesh's frame
    };
    // The thigh and the knee above it share one point, since the added knee bone starts where the
    // thigh does. The auxiliary bones are listed too, because they are created and then moved
    // under other parents.
    const Place places[] = {
        {"Rig_Master", {0, 0, 0}},          {"Rig_Root", {0, 1.0, 0}},          {"Rig_LowerSpine", {0, 1.2, 0}},
        {"Rig_UpperSpine", {0, 1.35, 0}},   {"Rig_Pelvis", {0, 1.05, 0}},       {"Rig_L_Ankle", {0.1, 0.1, 0}},
        {"Rig_L_Ball", {0.1, 0.03, 0.1}},   {"Rig_L_Toes", {0.1, 0.02, 0.18}},  {"Rig_L_Foot", {0.1, 0.02, -0.05}},
        {"Rig_R_Knee", {-0.1, 0.95, 0}},    {"Rig_R_Elbow", {-0.18, 1.45, 0}},  {"Rig_R_Hand", {-0.7, 1.45, 0}},
        {"Rig_Head", {0, 1.8, 0}},          {"Rig_L_Eye", {0.03, 1.7, 0.1}},    {"B_L_Thigh", {0.1, 0.95, 0}},
        {"B_L_Knee", {0.1, 0.95, 0}},       {"B_L_Calf", {0.1, 0.52, 0.02}},    {"B_R_Toes", {-0.1, 0.03, 0.1}},
        {"B_L_Hand", {0.7, 1.45, 0}},       {"B_R_Pinky3", {-0.83, 1.45, -0.032}}, {"B_Head", {0, 1.6, 0}},
        {"B_HeadAux", {0, 1.8, 0}},         {"B_PelvisAux", {0, 1.05, 0}},      {"B_Spine3", {0, 1.35, 0}},
    };
    for (const Place &p : places) {
        Item *i = item(p.item);
        ASSERT_NE(i, nullptr) << p.item;
        // World positions are compared, so the result does not depend on which parent an item
        // ended up with. Only x carries the shift: Rig_L_Ankle is expected at 0.1 + 2.0 = 2.1.
        const lwsim::Vec3 w = scene.param(i, LWIP_W_POSITION, 0.0);
        EXPECT_NEAR(w[0], p.at[0] + 2.0, 1e-5) << p.item;
        EXPECT_NEAR(w[1], p.at[1], 1e-5) << p.item;
        EXPECT_NEAR(w[2], p.at[2], 1e-5) << p.item;
    }
}

TEST_F(RigHost, FollowersDriveTheBones) {
    ASSERT_EQ(rig(), AFUNC_OK);
    Item *fore2 = item("B_R_Forearm2"), *hand = item("Rig_R_Hand");
    // Read before the hand is turned, as the value the forearm has to keep.
    const double heading = scene.motion(fore2, 0).rotation[0];
    key(hand, 5, 0.8);
    // The heading key is there to be ignored. The forearm may take over bank only, at half
    // strength: 0.5 × 0.8 = 0.4.
    key(hand, 3, 0.3);
    const lwsim::Motion m = scene.motion(fore2, 0);
    EXPECT_NEAR(m.rotation[2], 0.4, 1e-12);      // half the hand's bank
    EXPECT_NEAR(m.rotation[0], heading, 1e-12);  // heading as keyed
    key(item("Rig_LowerSpine"), 4, 0.5);
    key(item("Rig_UpperSpine"), 4, -0.25);
    // The top spine bone adds a fifth of each null's pitch, so 0.5 and -0.25 give 0.2 × 0.25 =
    // 0.05. The opposite signs show that both sources count.
    EXPECT_NEAR(scene.motion(item("B_Spine3"), 0).rotation[1], 0.2 * (0.5 - 0.25), 1e-12);
}

TEST_F(RigHost, WithoutAHeelNothingChangesAfterTheConversion) {
    // The activation still reports AFUNC_OK; the user learns of the abort from the error message
    // alone.
    ASSERT_EQ(rig({"B_L_Heel"}), AFUNC_OK);
    EXPECT_TRUE(shown(EventKind::Error, "Bones not complete, rigging aborted"));
    EXPECT_FALSE(body->bones().empty());
    EXPECT_EQ(item("B_L_Heel"), nullptr);
    // One null, one helper bone and one added knee stand for the things the rig would have made.
    // None may exist, so the completeness check has to come before the first of them is created.
    for (const char *gone : {"Rig_Master", "B_PelvisAux", "B_L_Knee"}) EXPECT_EQ(item(gone), nullptr) << gone;
    EXPECT_EQ(body->parent(), nullptr);
    for (const auto &b : body->bones()) EXPECT_TRUE(b->motionHandlers().empty()) << b->name();
    EXPECT_EQ(body->object().subdivisionOrder, 5);  // the conversion step ran
    // Stopping is the module's own decision, so no command may have been refused on the way.
    EXPECT_TRUE(failedCommands().empty());
}

TEST_F(RigHost, FingersWithMissingSegments) {
    // Left index keeps two segments; the left middle finger has no first segment.
    ASSERT_EQ(rig({"B_L_Index3", "B_L_Middle1"}), AFUNC_OK);
    EXPECT_TRUE(failedCommands().empty());
    EXPECT_EQ(parentOf("B_L_Index1"), "B_L_Hand");
    EXPECT_EQ(parentOf("B_L_Index2"), "B_L_Index1");
    EXPECT_EQ(item("B_L_Index2")->color(), 9);
    EXPECT_EQ(item("B_L_Index2")->rotateLocks(), 5u);
    // Segments 2 and 3 of the skipped finger stay as converted.
    EXPECT_EQ(parentOf("B_L_Middle3"), "B_L_Middle2");
    // Equal colours alone would also hold if both segments had been rigged, so the next check
    // rules out the left side's 9.
    EXPECT_EQ(item("B_L_Middle2")->color(), item("B_L_Middle3")->color());
    EXPECT_NE(item("B_L_Middle2")->color(), 9);
    // The ring finger comes after the skipped one and must still be attached, so a gap ends only
    // its own finger.
    EXPECT_EQ(parentOf("B_L_Ring1"), "B_L_Hand");
}

TEST_F(RigHost, WithoutTheHeadTheRestIsRigged) {
    ASSERT_EQ(rig({"B_Head"}), AFUNC_OK);
    EXPECT_TRUE(failedCommands().empty());
    // A missing head brings a warning and not an error: the head null, its helper bone and the eye
    // null are left out, but the arms are still completed.
    EXPECT_TRUE(shown(EventKind::Warning, "B_Neck or B_Head missing"));
    EXPECT_EQ(item("Rig_Head"), nullptr);
    EXPECT_EQ(item("B_HeadAux"), nullptr);
    EXPECT_EQ(item("Rig_L_Eye"), nullptr);
    EXPECT_EQ(parentOf("B_R_Hand"), "B_R_Forearm2");
    ASSERT_NE(item("Rig_R_Hand"), nullptr);
}

TEST_F(RigHost, SwitchwrightToIkTwiceTogglesNothingTheSecondTime) {
    ASSERT_EQ(rig(), AFUNC_OK);
    const lwsim::Server *server = host.modules().find(LWLAYOUTGENERIC_CLASS, "Switchwright");
    ASSERT_NE(server, nullptr);
    // Runs the switcher on the left arm in the given mode and returns the names of the commands
    // that changed something. Each call queues its own answers, since the panel uses them up.
    auto switchLeft = [&](const char *mode) {
        host.user().push({lwsim::UserAction::Kind::Set, "Mesh", "Biped"});
        host.user().push({lwsim::UserAction::Kind::Set, "Left Arm", mode});
        host.user().push({lwsim::UserAction::Kind::Ok, "", ""});
        // The log still holds the rig run and earlier switches, so only events past this mark
        // belong to the present call.
        const size_t before = host.log().events().size();
        EXPECT_EQ(host.activateAnyVersion(*server, lwsim::kNewestGenericVersion, 2, commands.generic()), AFUNC_OK);
        std::vector<std::string> toggles;
        const auto &events = host.log().events();
        for (size_t i = before; i < events.size(); ++i) {
            const Event &e = events[i];
            if (e.kind != EventKind::Command) continue;
            EXPECT_EQ(e.answer, "") << e.title;
            // Selecting an item or a tool changes no item, and the switcher may do so just to look
            // at the state. What remains are the commands that would alter the arm.
            if (e.title != "SelectItem" && e.title != "MoveTool" && e.title != "RotateTool") toggles.push_back(e.title);
        }
        return toggles;
    };
    // The rig leaves the arm locked with full-time IK on the hand: FK frees it.
    const auto fk = switchLeft("FK");
    EXPECT_FALSE(fk.empty());
    EXPECT_FALSE(item("B_L_Bicep")->locked());
    EXPECT_EQ(item("B_L_Bicep")->rotateLocks(), 0u);
    // The first forearm bone keeps heading and bank locked even in FK, so that it bends in pitch
    // alone. IK locks all three, giving 7.
    EXPECT_EQ(item("B_L_Forearm1")->rotateLocks(), 5u);
    EXPECT_EQ(item("B_L_Hand")->ikFlags() & LWITEMF_FULLTIME_IK, 0u);
    const auto ik = switchLeft("IK");
    EXPECT_FALSE(ik.empty());
    EXPECT_TRUE(item("B_L_Bicep")->locked());
    EXPECT_EQ(item("B_L_Forearm1")->rotateLocks(), 7u);
    EXPECT_NE(item("B_L_Hand")->ikFlags() & LWITEMF_FULLTIME_IK, 0u);
    // The arm is already in IK here. As the lock and IK commands are toggles, sending any of them
    // again would undo the state just checked.
    EXPECT_TRUE(switchLeft("IK").empty());
    EXPECT_EQ(item("B_R_Bicep")->rotateLocks(), 7u);  // the right arm was never touched
}

TEST_F(RigHost, CancelIssuesNoCommand) {
    // Cancel is the only queued answer, so the panel closes without a mesh chosen. That ends in an
    // info message and an OK status.
    host.user().push({lwsim::UserAction::Kind::Cancel, "", ""});
    const lwsim::Server *server = host.modules().find(LWLAYOUTGENERIC_CLASS, "Bonewright");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(host.activateAnyVersion(*server, lwsim::kNewestGenericVersion, 2, commands.generic()), AFUNC_OK);
    EXPECT_TRUE(shown(EventKind::Info, "No mesh selected"));
    // The whole log is counted, so this also covers commands sent before the panel opened.
    EXPECT_EQ(commandCount(), 0u);
}

}  // namespace
