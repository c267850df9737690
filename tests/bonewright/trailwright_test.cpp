/*
 * Tests a motion handler that sets an item's rotation channels to a weighted sum of the rotations
 * of up to two source items. Settings built by settingsOf are evaluated directly, passed through a
 * StateBuffer, or put in state.preset, from which createFollower fills a new instance. The state
 * lists the live instances and destroyFollower takes one off that list, so a follower pointer must
 * not be used after that call. The panel test edits a live instance through the control events,
 * just as a user's input would.
 */
#include "bonewright/module_state.h"
#include "bonewright/trailwright.h"
#include "fake_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace bonewright;
using namespace bwtest;

namespace {

// The evaluated item's own motion, as the host hands it to evaluate. The access calls carry
// no context: like the host, they act on the item being evaluated, the latest Motion made.
struct Motion {
    // The access fields are plain function pointers, so their lambdas cannot capture and must find
    // the object through this pointer. Keep one Motion alive at a time: the destructor sets the
    // pointer to null even if an older Motion still exists.
    static inline Motion *current = nullptr;
    double rotation[3] = {0, 0, 0};
    int sets = 0;
    LWItemMotionAccess access{};
    explicit Motion(double h, double p, double b) {
        rotation[0] = h;
        rotation[1] = p;
        rotation[2] = b;
        current = this;
        access.time = 1.5;
        access.getParam = [](LWItemParam param, LWTime, LWDVector out) {
            Motion *m = current;
            for (int i = 0; i < 3; ++i) out[i] = param == LWIP_ROTATION ? m->rotation[i] : 0;
        };
        access.setParam = [](LWItemParam param, const LWDVector v) {
            Motion *m = current;
            // Writes to other parameters are dropped before the count, so sets tells how often the
            // rotation was written.
            if (param != LWIP_ROTATION) return;
            ++m->sets;
            for (int i = 0; i < 3; ++i) m->rotation[i] = v[i];
        };
    }
    ~Motion() { current = nullptr; }
    // A copy would not be registered in current, and its destructor would still clear the pointer
    // under the original.
    Motion(const Motion &) = delete;
    Motion &operator=(const Motion &) = delete;
};

class Follow : public ::testing::Test {
protected:
    void SetUp() override {
        items = static_cast<const LWItemInfo3 *>(FakeLayout::global()(LWITEMINFO3_GLOBAL, 0));
        mesh = layout.addObject("Biped");
        a = layout.addObject("Rig_Hand");
        b = layout.addObject("Rig_Elbow");
        bone = layout.addBone(mesh, "B_Hand");
        // The six angles all differ, so a swapped source or axis shows up as a wrong number.
        setRotation(a, 0.1, 0.2, 0.3);
        setRotation(b, 0.5, 0.6, 0.7);
        state.global = FakeLayout::global();
    }
    void setRotation(LWItemID id, double h, double p, double bank) {
        layout.item(id)->rotation[0] = h;
        layout.item(id)->rotation[1] = p;
        layout.item(id)->rotation[2] = bank;
    }
    FakeLayout layout;
    const LWItemInfo3 *items = nullptr;
    ModuleState state;
    LWItemID mesh = nullptr, a = nullptr, b = nullptr, bone = nullptr;
};

FollowerSettings settingsOf(LWItemID a, LWItemID b, std::array<int, 3> enable, std::array<double, 3> fa,
                            std::array<double, 3> fb, int afterIK = 0) {
    FollowerSettings s;
    s.sourceA = a;
    s.sourceB = b;
    s.afterIK = afterIK;
    for (int i = 0; i < 3; ++i) {
        s.enable[i] = enable[i];
        s.factorsA[i] = fa[i];
        s.factorsB[i] = fb[i];
    }
    return s;
}

}  // namespace

TEST_F(Follow, EvaluateWeightsTheEnabledChannels) {
    struct Case {
        const char *what;
        FollowerSettings s;
        double expected[3];
        int sets;
    };
    // Each enabled channel becomes factorA * A + factorB * B, and a disabled one keeps its start
    // value from 1, 2, 3. With own factors the heading is 1*0.1 + 0*0.5 = 0.1, the pitch 0*0.2 +
    // 1*0.6 = 0.6 and the bank 2*0.3 - 1*0.7 = -0.1. A null source adds nothing whatever its
    // factors: with B alone the heading is 0.5*0.5 = 0.25 in spite of the 5 for A. The three
    // channels go out in one write, and with no source there is no write.
    const Case cases[] = {
        {"bank copied from one source", settingsOf(a, nullptr, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}), {1, 2, 0.3}, 1},
        {"both sources at 0.8", settingsOf(a, b, {0, 0, 1}, {0.8, 0.8, 0.8}, {0.8, 0.8, 0.8}), {1, 2, 0.8 * (0.3 + 0.7)}, 1},
        {"all channels, own factors", settingsOf(a, b, {1, 1, 1}, {1, 0, 2}, {0, 1, -1}), {0.1, 0.6, 0.6 - 0.7}, 1},
        {"only source B", settingsOf(nullptr, b, {1, 0, 0}, {5, 5, 5}, {0.5, 0, 0}), {0.25, 2, 3}, 1},
        {"no source leaves the motion alone", settingsOf(nullptr, nullptr, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}), {1, 2, 3}, 0},
    };
    for (const Case &c : cases) {
        Motion m(1, 2, 3);
        evaluateFollower(c.s, items, &m.access);
        EXPECT_EQ(m.sets, c.sets) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.rotation[i], c.expected[i], 1e-12) << c.what << " channel " << i;
    }
}

TEST_F(Follow, SaveAndLoadKeepEverythingInBothModes) {
    // Values such as 0.1 and 1/3 have no exact binary form, so they reveal any rounding on the way
    // through the file.
    const FollowerSettings saved =
        settingsOf(idOf(0x40000003), idOf(0x10000002), {1, 0, 1}, {0.1, 1.0 / 3, 2.5}, {0.8, -0.25, 1e-3}, 1);
    for (int mode : {LWIO_ASCII, LWIO_BINARY}) {
        StateBuffer buf(mode);
        const LWSaveState ss = buf.saver();
        saveFollower(saved, &ss);
        if (mode == LWIO_ASCII) {
            // Version, two source ids and the after-IK flag make 4 lines; three channels with an
            // enable flag and two factors each add 9.
            ASSERT_EQ(buf.lines.size(), 13u);
            EXPECT_EQ(buf.lines[0], "1");
            EXPECT_EQ(buf.lines[1], std::to_string(0x40000003));
            EXPECT_EQ(buf.lines[3], "1");
        } else {
            // The same fields take 2 + 4 + 4 + 2 = 12 bytes, and three channels of 10 bytes each
            // bring the total to 42.
            EXPECT_EQ(buf.bytes.size(), 2u + 4 + 4 + 2 + 3 * (2 + 4 + 4));
            EXPECT_EQ(buf.bytes[1], 1);  // version first, big-endian
        }
        FollowerSettings loaded;
        const LWLoadState ls = buf.loader();
        EXPECT_EQ(loadFollower(loaded, &ls), nullptr) << mode;
        EXPECT_EQ(loaded.sourceA, saved.sourceA);
        EXPECT_EQ(loaded.sourceB, saved.sourceB);
        EXPECT_EQ(loaded.afterIK, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(loaded.enable[i], saved.enable[i]);
            // Factors are stored in single precision, so the loaded value equals the saved one
            // rounded to float, not the original double. The text form must carry enough digits to
            // give back that same float.
            EXPECT_EQ(loaded.factorsA[i], static_cast<double>(static_cast<float>(saved.factorsA[i]))) << mode << i;
            EXPECT_EQ(loaded.factorsB[i], static_cast<double>(static_cast<float>(saved.factorsB[i]))) << mode << i;
        }
    }
}

TEST_F(Follow, ShortStateIsAnErrorAndChangesNothing) {
    StateBuffer buf(LWIO_ASCII);
    // The state ends inside the first channel, after its enable flag and first factor. The values
    // before that point are valid and differ from those in s.
    buf.lines = {"1", "1073741827", "0", "1", "1", "0.5"};
    FollowerSettings s = settingsOf(a, nullptr, {0, 0, 1}, {0, 0, 1}, {0, 0, 0});
    const FollowerSettings before = s;
    const LWLoadState ls = buf.loader();
    EXPECT_NE(loadFollower(s, &ls), nullptr);
    EXPECT_EQ(s.sourceA, before.sourceA);
    // A loader that stored each value as it was read would already have put 1 here. The settings
    // may be changed only once the whole state has been read.
    EXPECT_EQ(s.enable[0], 0);
    EXPECT_EQ(s.factorsA[2], 1);
}

TEST_F(Follow, CreateCopiesThePresetAndNeedsFourServices) {
    state.preset = settingsOf(a, b, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, 1);
    LWError err = nullptr;
    Follower *f = createFollower(state, bone, &err);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(err, nullptr);
    EXPECT_EQ(f->item, bone);
    EXPECT_EQ(f->settings.sourceB, b);
    EXPECT_EQ(f->settings.afterIK, 1);
    EXPECT_EQ(followerFlags(f->settings), unsigned(LWIMF_AFTERIK));
    EXPECT_TRUE(ownsFollower(state, f));
    destroyFollower(state, f);
    EXPECT_TRUE(state.followers.empty());

    for (const char *service : {LWOBJECTFUNCS4_GLOBAL, LWITEMINFO3_GLOBAL, LWINSTUPDATE_GLOBAL, LWPANELFUNCS_GLOBAL}) {
        layout.missing = {service};
        // Reset in each round, so that the text of an earlier failure cannot satisfy the check
        // below.
        err = nullptr;
        EXPECT_EQ(createFollower(state, bone, &err), nullptr) << service;
        EXPECT_STREQ(err, "Bad Global") << service;
    }
    // A refused creation must not leave a half-made instance in the list.
    EXPECT_TRUE(state.followers.empty());
}

TEST_F(Follow, DescribeUseItemsChangeIdAndFlags) {
    Follower *f = createFollower(state, bone, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(describeFollower(*f), "Trailwright (none) (none)");
    EXPECT_EQ(followerUseItems(*f)[0], nullptr);
    EXPECT_EQ(followerFlags(f->settings), 0u);
    f->settings.sourceB = b;
    EXPECT_STREQ(describeFollower(*f), "Trailwright (none) Rig_Elbow");
    // A lone source B moves up to the first slot. The list ends at its first null, so a gap left
    // for source A would hide B.
    EXPECT_THAT(std::vector<LWItemID>(followerUseItems(*f), followerUseItems(*f) + 2), ::testing::ElementsAre(b, nullptr));
    f->settings.sourceA = a;
    EXPECT_STREQ(describeFollower(*f), "Trailwright Rig_Hand Rig_Elbow");
    const LWItemID *used = followerUseItems(*f);
    EXPECT_EQ(used[0], a);
    EXPECT_EQ(used[1], b);
    EXPECT_EQ(used[2], nullptr);

    // a moves to x, x to y (a chain is not followed), b is deleted, the item is renumbered.
    const LWItemID x = idOf(0x10000009), y = idOf(0x1000000a), newBone = idOf(0x40000009);
    // The list holds pairs of old and new id and ends at a null old id. The null after b is a new
    // id, meaning deleted, so reading must go on past it to reach the pair for bone. Each setting
    // is replaced at most once, which is why source A ends as x and not as y.
    const LWItemID pairs[] = {a, x, x, y, b, nullptr, bone, newBone, nullptr, nullptr};
    changeFollowerIDs(*f, pairs);
    EXPECT_EQ(f->settings.sourceA, x);
    EXPECT_EQ(f->settings.sourceB, nullptr);
    EXPECT_EQ(f->item, newBone);
    destroyFollower(state, f);
}

TEST_F(Follow, CopyTakesTheSettingsNotTheItem) {
    state.preset = settingsOf(a, nullptr, {0, 0, 1}, {0, 0, 1}, {0, 0, 0});
    Follower *from = createFollower(state, bone, nullptr);
    // With the preset emptied, the second follower starts without sources, so what it holds later
    // can only come from the copy.
    state.preset = FollowerSettings{};
    const LWItemID other = layout.addBone(mesh, "B_Other");
    Follower *to = createFollower(state, other, nullptr);
    copyFollower(*to, *from);
    EXPECT_EQ(to->settings.sourceA, a);
    EXPECT_EQ(to->settings.enable[2], 1);
    EXPECT_EQ(to->item, other);
}

TEST_F(Follow, PanelListsItemsAndWritesChangesAtOnce) {
    layout.addCamera("Camera");
    layout.addLight("Light");
    Follower *f = createFollower(state, bone, nullptr);
    f->settings.sourceA = a;
    f->settings.enable[2] = 1;
    ASSERT_EQ(openFollowerPanel(*f), 0);
    FakeLayout::Panel *p = layout.lastPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title, "Trailwright");
    EXPECT_EQ(p->width, 500);
    EXPECT_EQ(p->height, 100);
    EXPECT_TRUE(p->open);
    // The panel must not block: openFollowerPanel returns while it is still open, and edits arrive
    // later through the control events.
    EXPECT_EQ(p->openFlags & PANF_BLOCKING, 0);
    struct Where {
        const char *label, *kind;
        int x, y;
    };
    for (const Where w : {Where{"Source A", LWPANCTL_CUSTPOPUP, 12, 35}, Where{"Source B", LWPANCTL_CUSTPOPUP, 12, 59},
                          Where{"After IK", LWPANCTL_BOOL, 20, 11}, Where{"Heading", LWPANCTL_BOOL, 278, 11},
                          Where{"Pitch", LWPANCTL_BOOL, 350, 11}, Where{"Bank", LWPANCTL_BOOL, 422, 11},
                          Where{"Factors A", LWPANCTL_FVEC, 270, 35}, Where{"Factors B", LWPANCTL_FVEC, 270, 59}}) {
        FakeLayout::Control *c = p->find(w.label);
        ASSERT_NE(c, nullptr) << w.label;
        EXPECT_EQ(c->kind, w.kind) << w.label;
        EXPECT_EQ(c->x, w.x) << w.label;
        EXPECT_EQ(c->y, w.y) << w.label;
    }
    FakeLayout::Control *srcA = p->find("Source A");
    EXPECT_EQ(srcA->desc.popup.width, 240);
    const int n = srcA->desc.popup.countFn(srcA->eventData);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(srcA->desc.popup.nameFn(srcA->eventData, i));
    // Entry 0 stands for no source, so the six items of the scene make seven entries. A bone
    // follows its mesh and shows the mesh name after it, and cameras and lights come last.
    // Rig_Hand is therefore entry 3 and Rig_Elbow entry 4, the numbers used below.
    EXPECT_THAT(names, ::testing::ElementsAre("(none)", "Biped", "B_Hand<=Biped", "Rig_Hand", "Rig_Elbow", "Camera",
                                              "Light"));
    EXPECT_EQ(srcA->desc.popup.nameFn(srcA->eventData, n), nullptr);
    EXPECT_EQ(srcA->intValue, 3);  // shows the current source
    EXPECT_EQ(p->find("Bank")->intValue, 1);

    // The user picks Rig_Elbow as source B and changes factor A: both apply at once.
    FakeLayout::Control *srcB = p->find("Source B");
    srcB->intValue = 4;
    // Setting the value alone tells the follower nothing; the event callback is what carries it
    // into the settings.
    srcB->event(&srcB->record, srcB->eventData);
    EXPECT_EQ(f->settings.sourceB, b);
    FakeLayout::Control *fa = p->find("Factors A");
    fa->vec[2] = 0.75;
    fa->event(&fa->record, fa->eventData);
    EXPECT_DOUBLE_EQ(f->settings.factorsA[2], 0.75);
    EXPECT_EQ(f->settings.sourceA, a);
    // One update for each of the two edits, which tells the host that the instance has changed.
    ASSERT_EQ(layout.updates.size(), 2u);
    EXPECT_EQ(layout.updates[0].first, LWITEMMOTION_HCLASS);
    EXPECT_EQ(layout.updates[0].second, static_cast<LWInstance>(f));

    destroyFollower(state, f);
    // The panel has to go with its follower, since its callbacks work on that instance.
    EXPECT_TRUE(layout.destroyedPanels.count(p));
}
