// The motion handler: items move under their channel expressions; repeated requests for one
// time reuse the values unless interactive; the time override, disabling, the flags, the
// used items and id changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lwsim/services/scene_services.h"
#include "vantrix_session.h"

namespace vantrix::test {
namespace {

// Turns the seconds given to Access::record into a frame number: 0.5 s becomes frame 15.
constexpr double kFps = 30.0;

// "ExpressEval" that counts its evaluations.
struct CountingEval {
    // Static because the record holds a plain function pointer, which has no object to count in.
    // The count runs on from test to test, so a test sets it to 0 before it measures.
    static inline int calls = 0;
    static double evaluate(const char *text, double x, double y, double z, double t) {
        ++calls;
        return expressEvalRecord()->evaluate(text, x, y, z, t);
    }
    static inline ExpressEvalFuncs record = {nullptr, nullptr, evaluate};
};

// A motion access of our own: the item's values are fixed, what the handler sets is kept. The
// calls carry no context, as the host's do: they act on the access that made the last record.
struct Access {
    // The Access whose record() ran last. With two of them alive, a call made through the older
    // record would still act on the newer one, and the object must outlive every call made through
    // its record.
    static inline Access *current = nullptr;
    // The time is ignored, so the item reads the same at every moment. Any parameter that is
    // neither position nor rotation is answered with the scaling.
    static void get(LWItemParam param, LWTime, LWDVector out) {
        Access *a = current;
        const double *v = param == LWIP_POSITION ? a->position : param == LWIP_ROTATION ? a->rotation : a->scaling;
        for (int k = 0; k < 3; ++k) out[k] = v[k];
    }
    // Results go to arrays of their own, never to those get() reads, so a second evaluation starts
    // from the same inputs as the first.
    static void set(LWItemParam param, const LWDVector value) {
        Access *a = current;
        double *v = param == LWIP_POSITION ? a->setPosition : param == LWIP_ROTATION ? a->setRotation : a->setScaling;
        for (int k = 0; k < 3; ++k) v[k] = value[k];
        ++a->sets;
    }
    LWItemMotionAccess record(LWItemID item, double time) {
        current = this;
        // Rounded, not cut off: a product such as 14.9999 must give frame 15, not 14.
        return {item, static_cast<int>(std::lround(time * kFps)), time, get, set};
    }
    // The three positions differ from each other, so a channel that merely passes through can be
    // told by its number: an untouched Y arrives as 2.
    double position[3] = {1, 2, 3}, rotation[3] = {0, 0, 0}, scaling[3] = {1, 1, 1};
    double setPosition[3] = {}, setRotation[3] = {}, setScaling[3] = {};
    int sets = 0;
};

// The session is declared before the ball because members are initialised in order and the ball is
// made in the session's scene.
class Motion : public ::testing::Test {
protected:
    // Calling the record's evaluate directly lets a test supply its own access and choose the item
    // and time, which motionAt() decides by itself.
    const LWItemMotionHandler &handler(lwsim::HandlerAttachment &h) { return h.records().motion; }
    VantrixSession vx;
    lwsim::Item *ball = vx.scene().addNull("Ball");
};

TEST_F(Motion, ChannelsFollowTheirExpressions) {
    setChannel(*ball, CH_Z, 4.0);
    vx.attach(*ball, {"VER=2", "X=t*2", "Y=5", "H=90", "XS=x+y", "UseDegrees=1", "EndofData"});
    struct Case {
        double frame, x, y, z, h;
    };
    // Frame 45 is t = 1.5 s, so X = 1.5 * 2 = 3. With UseDegrees=1 the text's 90 arrives as pi/2,
    // since rotations are in radians.
    const Case cases[] = {{0, 0, 5, 4, M_PI / 2}, {30, 2, 5, 4, M_PI / 2}, {45, 3, 5, 4, M_PI / 2}};
    for (const Case &c : cases) {
        const lwsim::Motion m = vx.motionAt(*ball, c.frame);
        EXPECT_NEAR(m.position[0], c.x, 1e-9) << c.frame;
        EXPECT_NEAR(m.position[1], c.y, 1e-9) << c.frame;
        EXPECT_NEAR(m.position[2], c.z, 1e-9) << c.frame;  // no Z text: the keyed value
        EXPECT_NEAR(m.rotation[0], c.h, 1e-9) << c.frame;
        // XS = x + y with x, y the item's own keyed X and Y (both 0 here).
        EXPECT_NEAR(m.scaling[0], 0.0, 1e-9) << c.frame;
        // YS has no text and keeps the scale of 1. The 0 of XS therefore comes from its text: had
        // it read the results instead, frame 30 would give 2 + 5 = 7.
        EXPECT_NEAR(m.scaling[1], 1.0, 1e-9) << c.frame;
    }
}

// An empty text counts as no text, not as an expression worth 0. Frame 30 is 1 s, midway between 3
// at 0 s and 9 at 2 s: 3 + 6 / 2 = 6.
TEST_F(Motion, EmptyXKeepsTheKeyedValueBesideYOfFive) {
    keyChannel(*ball, CH_X, {{0.0, 3.0}, {2.0, 9.0}});
    vx.attach(*ball, {"VER=2", "X=", "Y=5", "EndofData"});
    const lwsim::Motion m = vx.motionAt(*ball, 30);
    EXPECT_NEAR(m.position[0], 6.0, 1e-9);  // halfway along the linear keys
    EXPECT_NEAR(m.position[1], 5.0, 1e-9);
}

// Evaluations read the scene's record as the host keeps it, without a lookup each: SPEED
// reads the frame rate at every evaluation, and a rate changed after the compile shows at the
// next fresh time. The stepped key puts Mover 10 m further one frame after 0.47 s.
TEST_F(Motion, EvaluationsReadTheScenesRecordWithoutLookingItUpEach) {
    lwsim::Item *mover = vx.scene().addNull("Mover");
    mover->motionChannel(CH_X).envelope().addKey(0.5, 10.0, SHAPE_STEP);
    int lookups = 0;
    lwsim::SceneServices *services = lwsim::SceneServices::of(vx.host());
    ASSERT_NE(services, nullptr);
    // Hands out the same record as before and counts the requests. It is installed before the
    // attach, so the lookups of the compile are counted too.
    vx.host().provide(LWSCENEINFO_GLOBAL, [&lookups, services](int) -> void * {
        ++lookups;
        return services->sceneInfo();
    });
    vx.attach(*ball, {"VER=2", "X=SPEED(Mover,t)", "EndofData"});
    // 0.47 s plus one frame of 1/30 s is about 0.503 s, past the key at 0.5 s: 10 m in 1/30 s is a
    // speed of 300.
    EXPECT_NEAR(vx.motionAt(*ball, 0.47 * 30).position[0], 10.0 * 30, 1e-6);
    const int afterCompile = lookups;
    for (int frame = 0; frame < 12; ++frame) vx.motionAt(*ball, frame);
    EXPECT_EQ(lookups, afterCompile);
    lwsim::SceneSettings settings = vx.scene().settings();
    settings.framesPerSecond = 24;
    vx.scene().setSettings(settings);
    // 0.471 s instead of 0.47 s makes the time a new one, so no value kept for the old time can
    // answer. One frame is now 1/24 s, which still crosses the key: 10 * 24 = 240.
    EXPECT_NEAR(vx.motionAt(*ball, 0.471 * 24).position[0], 10.0 * 24, 1e-6);
    EXPECT_EQ(lookups, afterCompile);
}

TEST_F(Motion, RepeatedRequestsForOneTimeComputeOnceUnlessInteractive) {
    vx.host().provide(EXPRESSEVAL_GLOBAL, &CountingEval::record);
    lwsim::HandlerAttachment *h = vx.attach(*ball, {"VER=2", "X=t+1", "EndofData"});
    ASSERT_NE(h, nullptr);
    Access access;
    // The order matters: the instance compiles in the first round, so any evaluations the compile
    // makes fall there. The interactive round then compares two requests that do equal work.
    for (int interactive : {0, 1}) {
        moduleState().interactive = interactive;
        // Both rounds ask for 0.5 s. Forgetting the last time makes the first request of each
        // round compute.
        VantrixSession::instance(*h).lastTime = UNSET;
        const LWItemMotionAccess a = access.record(ball->id(), 0.5);
        CountingEval::calls = 0;
        handler(*h).evaluate(h->instance(), &a);
        // How many evaluations one request takes is left open; only the ratio counts. A reused
        // request adds none, an interactive one adds the same number again.
        const int once = CountingEval::calls;
        EXPECT_GT(once, 0);
        EXPECT_DOUBLE_EQ(access.setPosition[0], 1.5);
        handler(*h).evaluate(h->instance(), &a);
        EXPECT_EQ(CountingEval::calls, interactive ? 2 * once : once) << "interactive " << interactive;
        EXPECT_DOUBLE_EQ(access.setPosition[0], 1.5);
        EXPECT_DOUBLE_EQ(access.setPosition[1], 2.0);  // the item's own Y came through
    }
    moduleState().interactive = 0;
}

TEST_F(Motion, TimeOverrideNamingTheItemWins) {
    lwsim::HandlerAttachment *h = vx.attach(*ball, {"VER=2", "X=t*10", "EndofData"});
    Access access;
    const LWItemMotionAccess a = access.record(ball->id(), 1.0);
    // The override is an item and a time. It names the ball, so t is 2 instead of the access's 1,
    // and X = 2 * 10 = 20.
    moduleState().timeOverride = {ball->id(), 2.0};
    handler(*h).evaluate(h->instance(), &a);
    EXPECT_DOUBLE_EQ(access.setPosition[0], 20.0);
    // An override for another item does not apply: the ball is back at the access's own 1 s and X
    // is 10.
    moduleState().timeOverride = {vx.scene().addNull("Other")->id(), 3.0};
    handler(*h).evaluate(h->instance(), &a);
    EXPECT_DOUBLE_EQ(access.setPosition[0], 10.0);
    moduleState().timeOverride = {};
}

// Two switches are tried, the module's and the instance's, and either one alone lets the keyed 3
// through. Each request uses another frame, so a value kept from the previous state cannot pass
// for the answer.
TEST_F(Motion, DisabledLeavesTheItemAlone) {
    keyChannel(*ball, CH_X, {{0.0, 3.0}});
    lwsim::HandlerAttachment *h = vx.attach(*ball, {"VER=2", "X=99", "EndofData"});
    EXPECT_NEAR(vx.motionAt(*ball, 0).position[0], 99.0, 1e-9);
    moduleState().enabled = 0;
    EXPECT_NEAR(vx.motionAt(*ball, 1).position[0], 3.0, 1e-9);
    moduleState().enabled = 1;
    VantrixSession::instance(*h).disabled = 1;
    EXPECT_NEAR(vx.motionAt(*ball, 2).position[0], 3.0, 1e-9);
    VantrixSession::instance(*h).disabled = 0;
    EXPECT_NEAR(vx.motionAt(*ball, 3).position[0], 99.0, 1e-9);
}

TEST_F(Motion, AfterIKFlag) {
    for (int afterIK : {0, 1}) {
        lwsim::HandlerAttachment *h = vx.attach(*ball, {"VER=2", "AfterIK=" + std::to_string(afterIK), "EndofData"});
        EXPECT_EQ(h->flags(), afterIK ? static_cast<unsigned>(LWIMF_AFTERIK) : 0u);
    }
}

// Both records come from one Access and differ only in the item id, so the id alone makes the
// instance change its item. It must end up compiled for the new one.
TEST_F(Motion, AnotherItemInTheAccessTakesTheInstanceOver) {
    lwsim::HandlerAttachment *h = vx.attach(*ball, {"VER=2", "X=t", "EndofData"});
    ExprInstance &inst = VantrixSession::instance(*h);
    Access access;
    LWItemMotionAccess a = access.record(ball->id(), 0.25);
    handler(*h).evaluate(h->instance(), &a);
    EXPECT_EQ(inst.compiled, 1);
    lwsim::Item *other = vx.scene().addNull("Other");
    a = access.record(other->id(), 0.25);
    handler(*h).evaluate(h->instance(), &a);
    EXPECT_EQ(inst.itemId, other->id());
    EXPECT_EQ(inst.compiled, 1);
    EXPECT_DOUBLE_EQ(access.setPosition[0], 0.25);
}

// The list is null until the instance is both compiled and interactive. After that it holds the
// items named in the slots, each followed by its parent, without duplicates, then the instance's
// own item and a closing null.
TEST_F(Motion, UsedItemsOnlyWhileCompiledAndInteractive) {
    lwsim::Item *parent = vx.scene().addNull("Parent");
    lwsim::Item *child = vx.scene().addNull("Child");
    ASSERT_TRUE(vx.scene().setParent(child, parent));
    lwsim::HandlerAttachment *h = vx.attach(*ball, {"VER=2", "X=t", "EndofData"});
    ExprInstance &inst = VantrixSession::instance(*h);
    EXPECT_EQ(h->useItems(), nullptr);  // not compiled
    vx.motionAt(*ball, 1);
    ASSERT_EQ(inst.compiled, 1);
    EXPECT_EQ(h->useItems(), nullptr);  // not interactive

    moduleState().interactive = 1;
    // The slots are filled by hand to control exactly which items they name. Each is blanked
    // first, so no leftover field adds an item.
    inst.slotCount = 2;
    blankSlot(inst.slots[0]);
    blankSlot(inst.slots[1]);
    inst.slots[0].cacheItem = child->id();
    inst.slots[0].cacheTime = 1.0;
    inst.slots[1].cacheItem = parent->id();  // listed already with the child
    inst.slots[1].cacheItem2 = child->id();
    const LWItemID *list = h->useItems();
    ASSERT_NE(list, nullptr);
    std::vector<LWItemID> got;
    for (int i = 0; list[i] && i < 60; ++i) got.push_back(list[i]);
    EXPECT_EQ(got, (std::vector<LWItemID>{child->id(), parent->id(), ball->id()}));
    // Asking for the list also forgets the cached times, of the slots and of the instance, so the
    // next evaluation computes afresh.
    EXPECT_EQ(inst.slots[0].cacheTime, UNSET);
    EXPECT_EQ(inst.lastTime, UNSET);

    // At most 54 entries before the instance's own item.
    std::vector<lwsim::Item *> many;
    // These nulls have no parent, so each slot adds one entry: N0 to N53 fill places 0 to 53, the
    // ball takes place 54, and the count is 55.
    for (int k = 0; k < 70; ++k) many.push_back(vx.scene().addNull("N" + std::to_string(k)));
    inst.slotCount = 70;
    for (int k = 0; k < 70; ++k) {
        blankSlot(inst.slots[k]);
        inst.slots[k].cacheItem = many[size_t(k)]->id();
    }
    list = h->useItems();
    int n = 0;
    while (list[n] && n < 100) ++n;
    EXPECT_EQ(n, 55);
    EXPECT_EQ(list[53], many[53]->id());
    EXPECT_EQ(list[54], ball->id());
    inst.slotCount = 0;
    moduleState().interactive = 0;
}

// The array holds pairs of old and new id, ended by null. Even an id mapped to itself drops the
// compiled state, and the next request compiles again: frame 30 gives t = 1.
TEST_F(Motion, IdChangeFreesTheSlots) {
    lwsim::HandlerAttachment *h = vx.attach(*ball, {"VER=2", "X=t", "EndofData"});
    vx.motionAt(*ball, 1);
    ASSERT_EQ(VantrixSession::instance(*h).compiled, 1);
    const LWItemID pairs[] = {ball->id(), ball->id(), nullptr};
    h->changeID(pairs);
    EXPECT_EQ(VantrixSession::instance(*h).compiled, 0);
    EXPECT_NEAR(vx.motionAt(*ball, 30).position[0], 1.0, 1e-9);  // compiles again
}

TEST_F(Motion, CopyAndDestroyThroughTheHost) {
    lwsim::HandlerAttachment *h = vx.attach(*ball, {"VER=2", "VTXID=3", "X=t*3", "LIM1=2", "EndofData"});
    std::string error;
    std::unique_ptr<lwsim::HandlerAttachment> clone = h->clone(vx.scene().addNull("Twin")->id(), error);
    ASSERT_NE(clone, nullptr) << error;
    const ExprInstance &copy = VantrixSession::instance(*clone);
    EXPECT_EQ(copy.channelText[CH_X].view(), "t*3");
    EXPECT_EQ(copy.limits[1], 2.0);
    // The texts and limits are copied but the id 3 is not, since two live instances must not share
    // one.
    EXPECT_NE(copy.instanceId, 3);
    clone.reset();
    int count = 0;
    // Walks the module's linked list of instances: destroying the clone must have taken it out,
    // leaving the original.
    for (ExprInstance *i = moduleState().instances; i; i = i->next) ++count;
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace vantrix::test
