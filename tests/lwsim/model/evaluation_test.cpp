// Evaluation order (envelopes, channel handlers, motion handlers) and the recursion guard,
// with handlers written here as a module would write them.
#include "lwsim/model/scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lwsim {
namespace {

Scene *gScene = nullptr;  // what a module would reach through "LW Item Info"

struct Fake {
    Item *other = nullptr;  // item whose X this handler reads
    double timeShift = 0.0;
    int calls = 0;
};

void addOneToX(LWInstance inst, const LWItemMotionAccess *a) {
    ++static_cast<Fake *>(inst)->calls;
    double p[3];
    a->getParam(LWIP_POSITION, a->time, p);
    p[0] += 1.0;
    a->setParam(LWIP_POSITION, p);
}

// X becomes the other item's X (asked from the host, as a module would) plus one.
void followOther(LWInstance inst, const LWItemMotionAccess *a) {
    auto *f = static_cast<Fake *>(inst);
    ++f->calls;
    const Vec3 o = gScene->param(f->other, LWIP_POSITION, a->time + f->timeShift);
    double p[3];
    a->getParam(LWIP_POSITION, a->time, p);
    p[0] = o[0] + 1.0;
    a->setParam(LWIP_POSITION, p);
}

void doubleChannel(LWInstance inst, const LWChannelAccess *a) {
    ++static_cast<Fake *>(inst)->calls;
    a->setChannel(a->chan, a->value * 2.0);
}

std::unique_ptr<HandlerAttachment> motionHandler(void (*fn)(LWInstance, const LWItemMotionAccess *), Fake *f) {
    auto rec = std::make_shared<HandlerRecords>();
    rec->motion.evaluate = fn;
    return std::make_unique<HandlerAttachment>(HandlerClass::ItemMotion, "Fake", rec, f);
}

std::unique_ptr<HandlerAttachment> channelHandler(Fake *f) {
    auto rec = std::make_shared<HandlerRecords>();
    rec->channel.evaluate = doubleChannel;
    return std::make_unique<HandlerAttachment>(HandlerClass::Channel, "Doubler", rec, f);
}

class Evaluation : public ::testing::Test {
protected:
    void SetUp() override {
        gScene = &scene;
        a = scene.addNull("A");
        b = scene.addNull("B");
        a->motionChannel(0).envelope().setKeys({});
        a->motionChannel(0).envelope().addKey(0.0, 3.0);
    }
    Scene scene;
    Item *a = nullptr, *b = nullptr;
    Fake fa, fb, fc;
};

TEST_F(Evaluation, ChannelHandlersRunBeforeMotionHandlers) {
    a->motionChannel(0).handlers().push_back(channelHandler(&fc));
    a->motionHandlers().push_back(motionHandler(addOneToX, &fa));
    EXPECT_EQ(scene.motion(a, 0.0).position[0], 3.0 * 2 + 1);
    // The channel's own value has its handlers but not the item's motion handlers.
    EXPECT_EQ(scene.channelValue(&a->motionChannel(0), 0.0), 6.0);
    EXPECT_EQ(scene.keyedMotion(a, 0.0).position[0], 3.0);
}

TEST_F(Evaluation, DisabledHandlersAreSkipped) {
    a->motionHandlers().push_back(motionHandler(addOneToX, &fa));
    a->motionHandlers().back()->enabled = false;
    EXPECT_EQ(scene.param(a, LWIP_POSITION, 0.0)[0], 3.0);
    EXPECT_EQ(fa.calls, 0);
}

TEST_F(Evaluation, AnItemReadingItselfGetsItsValuesBeforeItsHandlers) {
    fa.other = a;
    a->motionHandlers().push_back(motionHandler(followOther, &fa));
    EXPECT_EQ(scene.param(a, LWIP_POSITION, 0.0)[0], 4.0);
    EXPECT_EQ(fa.calls, 1);
}

TEST_F(Evaluation, ItemsReadingEachOtherTerminate) {
    fa.other = b;
    fb.other = a;
    a->motionHandlers().push_back(motionHandler(followOther, &fa));
    b->motionHandlers().push_back(motionHandler(followOther, &fb));
    // A asks B; B's handler asks A, which is being evaluated: A's keyed 3, so B = 4, A = 5.
    EXPECT_EQ(scene.param(a, LWIP_POSITION, 0.0)[0], 5.0);
    // Asked first, B sees A evaluated fully: A = B's keyed 0 + 1, B = 2.
    EXPECT_EQ(scene.param(b, LWIP_POSITION, 0.0)[0], 2.0);
}

TEST_F(Evaluation, ReadingItselfAtEarlierTimesIsBoundedByTheDepthGuard) {
    a->motionChannel(0).envelope().setKeys({});
    fa.other = a;
    fa.timeShift = -1.0;
    a->motionHandlers().push_back(motionHandler(followOther, &fa));
    // Each level adds one; the level at the depth limit is keyed (no key: 0).
    EXPECT_EQ(scene.param(a, LWIP_POSITION, 10.0)[0], double(Scene::kMaxEvaluationDepth));
}

// A handler that reads its own values at the time it is asked for, when that time is no
// number: one evaluation per question, as for any other time.
void readOwnValuesThrice(LWInstance inst, const LWItemMotionAccess *a) {
    ++static_cast<Fake *>(inst)->calls;
    double p[3];
    for (LWItemParam code : {LWIP_POSITION, LWIP_ROTATION, LWIP_SCALING}) a->getParam(code, a->time, p);
    a->getParam(LWIP_POSITION, a->time, p);
    p[0] += 1.0;
    a->setParam(LWIP_POSITION, p);
}

TEST_F(Evaluation, ATimeThatIsNoNumberIsEvaluatedOnce) {
    a->motionHandlers().push_back(motionHandler(readOwnValuesThrice, &fa));
    for (double t : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        fa.calls = 0;
        scene.param(a, LWIP_POSITION, t);
        EXPECT_EQ(fa.calls, 1) << t;
    }
}

TEST_F(Evaluation, WorldPositionUsesTheParentsHandledMotion) {
    ASSERT_TRUE(scene.setParent(b, a));
    a->motionHandlers().push_back(motionHandler(addOneToX, &fa));
    EXPECT_EQ(scene.param(b, LWIP_W_POSITION, 0.0)[0], 4.0);
}

}  // namespace
}  // namespace lwsim
