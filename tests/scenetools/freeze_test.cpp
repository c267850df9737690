// The freeze tool over the simulated Layout: keys every N frames holding what the expressions
// gave, the frozen instances leaving the items to their keys, the panel's checks and
// warnings, and the frozen mark kept by the instance text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scenetools/freeze.h"
#include "vantrix_session.h"

namespace vantrix::test {
namespace {

constexpr const char *kFreeze = "*VTX:Freeze_Vtx_Motion";

// The answers that pick one item and close the panel with OK.
std::string pickAndOk(const std::string &item, const std::string &before = "") {
    return before + "press Pick item\nset Item = " + item + "\nok\nok\n";
}

class Freeze : public ::testing::Test {
protected:
    void SetUp() override { setEndFrame(20); }

    void setEndFrame(int end) {
        lwsim::SceneSettings s = vx.scene().settings();
        s.lastFrame = end;
        s.framesPerSecond = 30;
        vx.scene().setSettings(s);
    }
    int freeze(const std::string &answers) {
        EXPECT_FALSE(vx.host().user().load(answers).has_value());
        std::string error;
        return vx.layout().runGeneric(kFreeze, nullptr, error);
    }
    static std::vector<lwsim::Key> keys(lwsim::Item &item, int channel) {
        return item.motionChannel(channel).envelope().keys();
    }
    // The nine channel values at a frame, through the handlers.
    std::vector<double> live(lwsim::Item &item, double frame) {
        const lwsim::Motion m = vx.motionAt(item, frame);
        return {m.position[0], m.position[1], m.position[2], m.rotation[0], m.rotation[1],
                m.rotation[2], m.scaling[0],  m.scaling[1],  m.scaling[2]};
    }
    bool logHas(const std::string &text) {
        for (const lwsim::Event &e : vx.host().log().events())
            if ((e.line1 + " | " + e.line2).find(text) != std::string::npos) return true;
        return false;
    }

    VantrixSession vx;
    lwsim::Item *ball = vx.scene().addNull("Ball");
};

const std::vector<std::string> kMoving = {"VER=2", "X=t*10", "Y=sin(t*3)", "H=t", "XS=1+t", "EndofData"};

// The keys sit at the frames divisible by the step from 0 to the end frame and hold what the
// expressions gave there; a step below 1 counts as 1.
TEST_F(Freeze, KeysSitEveryNFramesFromZeroToTheEndFrameAndHoldTheLiveValues) {
    struct Case {
        int step, end;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {5, 20, {0, 5, 10, 15, 20}}, {0, 3, {0, 1, 2, 3}},  {-4, 2, {0, 1, 2}},
        {5, 22, {0, 5, 10, 15, 20}}, {1, 0, {0}},           {7, 6, {0}},
    };
    for (const Case &c : cases) {
        VantrixSession session;
        lwsim::SceneSettings s = session.scene().settings();
        s.lastFrame = c.end;
        session.scene().setSettings(s);
        lwsim::Item *item = session.scene().addNull("Ball");
        lwsim::HandlerAttachment *h = session.attach(*item, kMoving);
        std::vector<std::vector<double>> expected;
        for (int f : c.frames) {
            const lwsim::Motion m = session.motionAt(*item, f);
            expected.push_back({m.position[0], m.position[1], m.rotation[0], m.scaling[0]});
        }
        ASSERT_FALSE(session.host().user()
                         .load(pickAndOk("Ball", "set Number of frames between each keyframe = " +
                                                     std::to_string(c.step) + "\n"))
                         .has_value());
        std::string error;
        ASSERT_EQ(session.layout().runGeneric(kFreeze, nullptr, error), AFUNC_OK) << error;
        const int channels[] = {CH_X, CH_Y, CH_H, CH_XS};
        for (int k = 0; k < 4; ++k) {
            const auto &got = item->motionChannel(channels[k]).envelope().keys();
            ASSERT_EQ(got.size(), c.frames.size()) << "step " << c.step << " end " << c.end;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_DOUBLE_EQ(got[i].time, c.frames[i] / 30.0);
                EXPECT_NEAR(got[i].value, expected[i][size_t(k)], 1e-12) << "frame " << c.frames[i];
            }
        }
        EXPECT_EQ(VantrixSession::instance(*h).frozen, 1);
    }
}

// Once frozen the instance no longer changes the item: new keys move it.
TEST_F(Freeze, AFrozenInstanceLeavesTheItemToItsKeys) {
    lwsim::HandlerAttachment *h = vx.attach(*ball, kMoving);
    EXPECT_NEAR(live(*ball, 6)[CH_X], 2.0, 1e-12);
    ASSERT_EQ(freeze(pickAndOk("Ball")), AFUNC_OK);
    EXPECT_EQ(VantrixSession::instance(*h).frozen, 1);
    keyChannel(*ball, CH_X, {{0.0, 7.0}});
    EXPECT_DOUBLE_EQ(live(*ball, 6)[CH_X], 7.0);
}

TEST_F(Freeze, WithoutAPickedItemNothingIsWritten) {
    lwsim::HandlerAttachment *h = vx.attach(*ball, kMoving);
    setChannel(*ball, CH_X, 3.0);
    ASSERT_EQ(freeze("ok\n"), AFUNC_OK);
    EXPECT_TRUE(logHas("You didn't select anything to freeze!"));
    EXPECT_EQ(keys(*ball, CH_X).size(), 1u);
    EXPECT_EQ(VantrixSession::instance(*h).frozen, 0);
}

// Cancelling the panel or either warning leaves the scene as it was.
TEST_F(Freeze, CancellingThePanelOrAWarningLeavesTheSceneUnchanged) {
    struct Case {
        const char *what;
        int end;
        const char *answers;
        int warningsOpened;
    };
    const Case cases[] = {
        {"main panel cancelled", 20, "set #1 = Capture Entire Scene\ncancel\n", 0},
        {"first warning cancelled", 20, "set #1 = Capture Entire Scene\nok\ncancel\n", 1},
        {"second warning cancelled (end frame 60)", 60, "set #1 = Capture Entire Scene\nok\nok\ncancel\n", 2},
    };
    for (const Case &c : cases) {
        VantrixSession session;
        lwsim::SceneSettings s = session.scene().settings();
        s.lastFrame = c.end;
        session.scene().setSettings(s);
        lwsim::Item *item = session.scene().addNull("Ball");
        lwsim::HandlerAttachment *h = session.attach(*item, kMoving);
        setChannel(*item, CH_X, 3.0);
        ASSERT_FALSE(session.host().user().load(c.answers).has_value());
        std::string error;
        EXPECT_EQ(session.layout().runGeneric(kFreeze, nullptr, error), AFUNC_OK) << c.what;
        const auto &k = item->motionChannel(CH_X).envelope().keys();
        ASSERT_EQ(k.size(), 1u) << c.what;
        EXPECT_EQ(k[0].value, 3.0) << c.what;
        EXPECT_EQ(VantrixSession::instance(*h).frozen, 0) << c.what;
        int opened = 0;
        for (const lwsim::Event &e : session.host().log().events())
            opened += e.kind == lwsim::EventKind::PanelOpen && e.title == "WARNING!!!" ? 1 : 0;
        EXPECT_EQ(opened, c.warningsOpened) << c.what;
    }
}

// The scene-wide toggles are ghosted until the entire scene is chosen; the picker is ghosted then.
TEST_F(Freeze, TheSceneWideTogglesWaitForTheEntireSceneChoice) {
    vx.attach(*ball, kMoving);
    freeze("set Freeze Camera Motion = on\nok\n");
    EXPECT_TRUE(logHas("\"Freeze Camera Motion\" is ghosted"));
    vx.host().log().clear();
    vx.host().user().clear();  // what the cancelled panel left
    freeze("set #1 = Capture Entire Scene\nset Freeze Camera Motion = on\npress Pick item\ncancel\n");
    EXPECT_FALSE(logHas("\"Freeze Camera Motion\" is ghosted"));
    EXPECT_TRUE(logHas("\"Pick item\" is ghosted"));
}

// Entire scene: the cameras and lights when asked, then every object after its bones; or only
// the items of motion instances, in list order.
TEST_F(Freeze, TheEntireSceneTakesItsItemsInTheHostsOrder) {
    lwsim::Item *rig = vx.scene().addNull("Rig");
    lwsim::Item *bone = vx.scene().addBone(rig, "Arm");
    lwsim::Item *lamp = vx.scene().addLight("Lamp");
    lwsim::Item *cam = vx.scene().addCamera("Cam");
    vx.attach(*lamp, kMoving);
    vx.attach(*ball, kMoving);
    FreezeServices s;
    s.items = static_cast<const LWItemInfo3 *>(lwsim::Host::globalFunc(LWITEMINFO3_GLOBAL, GFUSE_TRANSIENT));
    struct Case {
        bool cameras, lights, onlyVantrix;
        std::vector<lwsim::Item *> expected;
    };
    const Case cases[] = {
        {false, false, false, {ball, bone, rig}},
        {true, true, false, {cam, lamp, ball, bone, rig}},
        {false, true, false, {lamp, ball, bone, rig}},
        {true, true, true, {ball, lamp}},  // newest instance first
    };
    for (const Case &c : cases) {
        FreezeSettings settings;
        settings.mode = CaptureMode::EntireScene;
        settings.cameras = c.cameras;
        settings.lights = c.lights;
        settings.onlyVantrix = c.onlyVantrix;
        std::vector<LWItemID> want;
        for (lwsim::Item *i : c.expected) want.push_back(i->id());
        EXPECT_EQ(sceneCaptureItems(moduleState(), s, settings), want);
    }
}

// Items that read each other are all sampled before any key changes: a follower that reads
// its leader half a second back keeps the leader's live motion before frame 0.
TEST_F(Freeze, TheEntireSceneBakesWhatEveryItemGaveLive) {
    lwsim::Item *leader = vx.scene().addNull("Leader");
    lwsim::Item *follower = vx.scene().addNull("Follower");
    vx.attach(*leader, {"VER=2", "X=t*t*30", "Z=sin(t*5)", "EndofData"});
    vx.attach(*follower, {"VER=2", "X=X(Leader,t-0.5)", "Y=x+1", "Z=Z(Leader,t-0.25)", "EndofData"});
    keyChannel(*follower, CH_Y, {{0.0, 0.0}, {1.0, 3.0}});
    std::vector<std::vector<double>> before;
    for (int f = 0; f <= 20; ++f) before.push_back(live(*follower, f));
    ASSERT_EQ(freeze("set #1 = Capture Entire Scene\nok\nok\n"), AFUNC_OK);
    for (int f = 0; f <= 20; ++f) {
        const std::vector<double> after = live(*follower, f);
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(after[size_t(k)], before[size_t(f)][size_t(k)], 1e-9) << "frame " << f;
    }
    EXPECT_TRUE(logHas("Froze 3 items: 27 channels"));
}

// A capture beyond the sample budget is baked in parts of whole items, each sampled before it
// is written: every item still gets the keys it gave live, and the buffer holds one part.
TEST_F(Freeze, ACaptureBeyondTheBudgetIsBakedInPartsOfWholeItems) {
    std::vector<lwsim::Item *> items = {ball, vx.scene().addNull("Second"), vx.scene().addNull("Third")};
    std::vector<LWItemID> ids;
    std::vector<double> expected;
    for (size_t i = 0; i < items.size(); ++i) {
        vx.attach(*items[i], {"VER=2", "X=t*" + std::to_string(i + 1), "EndofData"});
        ids.push_back(items[i]->id());
        expected.push_back(live(*items[i], 20)[CH_X]);
    }
    FreezeServices s;
    s.items = static_cast<const LWItemInfo3 *>(lwsim::Host::globalFunc(LWITEMINFO3_GLOBAL, GFUSE_TRANSIENT));
    s.scene = static_cast<const LWSceneInfo2 *>(lwsim::Host::globalFunc(LWSCENEINFO2_GLOBAL, GFUSE_TRANSIENT));
    s.channels = static_cast<const LWChannelInfo *>(lwsim::Host::globalFunc(LWCHANNELINFO_GLOBAL, GFUSE_TRANSIENT));
    s.envelopes = static_cast<const LWEnvelopeFuncs *>(lwsim::Host::globalFunc(LWENVELOPEFUNCS_GLOBAL, GFUSE_TRANSIENT));
    moduleState().freezeSamples.clear();
    const size_t onePart = 9 * 21;  // one item's nine channels over frames 0 to 20
    const FreezeResult r = freezeItems(moduleState(), s, ids, 1, false, false, onePart + 5);
    EXPECT_EQ(r.items, 3);
    EXPECT_EQ(r.channels, 27);
    EXPECT_EQ(r.keys, 27 * 21);
    EXPECT_EQ(moduleState().freezeSamples.size(), onePart);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_NEAR(keys(*items[i], CH_X).back().value, expected[i], 1e-12);
        EXPECT_DOUBLE_EQ(live(*items[i], 20)[CH_X], expected[i]);
    }
    for (ExprInstance *i = moduleState().instances; i; i = i->next) EXPECT_EQ(i->frozen, 1);
}

// With world coordinates the X, Y and Z keys hold the world position under a moving parent.
TEST_F(Freeze, WorldCoordinatesBakeTheWorldPositionUnderAMovingParent) {
    lwsim::Item *carrier = vx.scene().addNull("Carrier");
    keyChannel(*carrier, CH_X, {{0.0, 0.0}, {1.0, 4.0}});
    keyChannel(*carrier, CH_H, {{0.0, 0.0}, {1.0, 1.5}});
    ASSERT_TRUE(vx.scene().setParent(ball, carrier));
    vx.attach(*ball, {"VER=2", "X=1", "Y=t", "Z=2", "EndofData"});
    auto world = [&](double frame) {
        vx.layout().setCurrentFrame(frame);
        return vx.scene().param(ball, LWIP_W_POSITION, vx.scene().timeOf(frame));
    };
    std::vector<lwsim::Vec3> expected;
    for (int f = 0; f <= 20; f += 2) expected.push_back(world(f));
    ASSERT_EQ(freeze(pickAndOk("Ball", "set Number of frames between each keyframe = 2\n"
                                       "press Use World Coords for XYZ\n")),
              AFUNC_OK);
    for (int axis = 0; axis < 3; ++axis) {
        const auto k = keys(*ball, axis);
        ASSERT_EQ(k.size(), expected.size());
        for (size_t i = 0; i < k.size(); ++i) EXPECT_NEAR(k[i].value, expected[i][size_t(axis)], 1e-12);
    }
    // The local X of 1 is not the world X once the carrier moved and turned.
    EXPECT_GT(std::fabs(keys(*ball, CH_X).back().value - 1.0), 0.5);
}

// The other channels of the item's group are baked only when asked, from their own values,
// and the channel instance that drove one is frozen with it.
TEST_F(Freeze, OtherChannelsAreBakedWhenAsked) {
    for (const bool others : {false, true}) {
        VantrixSession session;
        lwsim::SceneSettings s = session.scene().settings();
        s.lastFrame = 10;
        session.scene().setSettings(s);
        lwsim::Item *item = session.scene().addNull("Ball");
        lwsim::Channel *glow = item->channels().addChannel("Glow", LWET_FLOAT);
        std::string error;
        lwsim::HandlerAttachment *h =
            session.layout().attachToChannel(*glow, "Vtx_Channeler", {"VER=2", "X=t*3", "EndofData"}, error);
        ASSERT_NE(h, nullptr) << error;
        ASSERT_FALSE(session.host()
                         .user()
                         .load(pickAndOk("Ball", others ? "press Freeze non-motion channels as well\n" : ""))
                         .has_value());
        ASSERT_EQ(session.layout().runGeneric(kFreeze, nullptr, error), AFUNC_OK) << error;
        const auto &k = glow->envelope().keys();
        EXPECT_EQ(k.size(), others ? 11u : 0u);
        for (size_t i = 0; i < k.size(); ++i) EXPECT_NEAR(k[i].value, 3.0 * double(i) / 30.0, 1e-12);
        EXPECT_EQ(VantrixSession::instance(*h).frozen, others ? 1 : 0);
        // The frozen channel instance leaves the channel to its keys.
        glow->envelope().setKeys({});
        glow->envelope().addKey(0.0, 42.0);
        EXPECT_DOUBLE_EQ(session.scene().channelValue(glow, 0.5), others ? 42.0 : 1.5);
    }
}

// The mark is written only for a frozen instance, read back, and cleared by a copy.
TEST_F(Freeze, TheFrozenMarkSurvivesSaveAndLoadAndACopyClearsIt) {
    lwsim::HandlerAttachment *h = vx.attach(*ball, kMoving);
    const auto plain = vx.save(*h);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "Frozen=1"), 0);
    ASSERT_EQ(freeze(pickAndOk("Ball")), AFUNC_OK);
    const auto saved = vx.save(*h);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "Frozen=1"), 1);
    lwsim::Item *other = vx.scene().addNull("Other");
    lwsim::HandlerAttachment *loaded = vx.attach(*other, saved);
    EXPECT_EQ(VantrixSession::instance(*loaded).frozen, 1);
    copy(moduleState(), VantrixSession::instance(*loaded), VantrixSession::instance(*h));
    EXPECT_EQ(VantrixSession::instance(*loaded).frozen, 0);
}

// A render range beyond the limit is refused with a message and nothing changes.
TEST_F(Freeze, ARenderRangeBeyondTheLimitIsRefused) {
    setEndFrame(kMaxFreezeFrames + 1);
    lwsim::HandlerAttachment *h = vx.attach(*ball, kMoving);
    setChannel(*ball, CH_X, 3.0);
    ASSERT_EQ(freeze(pickAndOk("Ball")), AFUNC_OK);
    EXPECT_TRUE(logHas("a freeze bakes at most 1000000 frames"));
    EXPECT_EQ(keys(*ball, CH_X).size(), 1u);
    EXPECT_EQ(VantrixSession::instance(*h).frozen, 0);
}

// Without the panel services the command says which plug-in is missing and reports a bad global.
TEST_F(Freeze, WithoutPanelServicesTheCommandReportsTheMissingPlugin) {
    lwsim::HandlerAttachment *h = vx.attach(*ball, kMoving);
    vx.host().withdraw(LWPANELFUNCS_GLOBAL);
    std::string error;
    EXPECT_EQ(vx.layout().runGeneric(kFreeze, nullptr, error), AFUNC_BADGLOBAL);
    const auto messages = vx.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "error: Unable to activate global LWPanelServices |      please add plugin lwpanels.p"),
              messages.end());
    EXPECT_EQ(VantrixSession::instance(*h).frozen, 0);
}

TEST(FreezeVersion, RunsAtVersionThreeAndTheOldBuildRefusesTwoOnly) {
    const unsigned int current = (2000u << 4) | 1u, old = (429u << 4) | 1u, other = (429u << 4) | 4u;
    struct Case {
        int version;
        unsigned int product;
        bool accepted;
    };
    const Case cases[] = {{3, current, true},  {2, current, false}, {4, current, false}, {2, old, false},
                          {3, old, true},      {4, old, true},      {2, other, false},   {3, other, true}};
    for (const Case &c : cases)
        EXPECT_EQ(freezeVersionAccepted(c.version, c.product), c.accepted) << c.version << " " << c.product;
}

// While a freeze runs, an interface activation does nothing.
TEST_F(Freeze, InterfacesDoNotOpenWhileAFreezeRuns) {
    lwsim::HandlerAttachment *first = vx.attach(*ball, kMoving);
    vx.attach(*vx.scene().addNull("Second"), kMoving);
    ExprInstance &inst = VantrixSession::instance(*first);
    ASSERT_NE(moduleState().instances, &inst);
    LWInterface ui{};  // the host's interface record names the instance
    ui.inst = &inst;
    moduleState().freezeRunning = 1;
    EXPECT_EQ(activateInterface(4, nullptr, &ui, nullptr), AFUNC_OK);
    EXPECT_NE(moduleState().instances, &inst);
    moduleState().freezeRunning = 0;
    EXPECT_EQ(activateInterface(3, nullptr, &ui, nullptr), AFUNC_OK);  // the editor's interface version
    EXPECT_EQ(moduleState().instances, &inst);
}

}  // namespace
}  // namespace vantrix::test
