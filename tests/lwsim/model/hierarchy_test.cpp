// World position and axes of a three-level hierarchy with pivots and pivot rotations.
// Expected values worked by hand with the host's order: pivot off, scale, bank, pitch,
// heading, pivot rotation, translate.
#include "lwsim/model/scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lwsim {
namespace {

constexpr double kQuarter = M_PI / 2;

void setConstant(Item *item, int channel, double value) {
    item->motionChannel(channel).envelope().setKeys({});
    item->motionChannel(channel).envelope().addKey(0.0, value);
}

void expectVec(const Vec3 &v, double x, double y, double z, const char *what) {
    EXPECT_NEAR(v[0], x, 1e-12) << what;
    EXPECT_NEAR(v[1], y, 1e-12) << what;
    EXPECT_NEAR(v[2], z, 1e-12) << what;
}

// A: at (1, 0, 0), heading 90. B (child of A): at (0, 0, 2), pivot (0, 0, 1), scale 2,
// pivot rotation pitch 90. C (child of B): at (1, 0, 0).
class Hierarchy : public ::testing::Test {
protected:
    void SetUp() override {
        a = scene.addNull("A");
        b = scene.addNull("B");
        c = scene.addNull("C");
        ASSERT_TRUE(scene.setParent(b, a));
        ASSERT_TRUE(scene.setParent(c, b));
        setConstant(a, 0, 1.0);
        setConstant(a, 3, kQuarter);
        setConstant(b, 2, 2.0);
        for (int i = 6; i < 9; ++i) setConstant(b, i, 2.0);
        b->setPivot({0, 0, 1});
        b->setPivotRotation({0, kQuarter, 0});
        setConstant(c, 0, 1.0);
    }
    Scene scene;
    Item *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(Hierarchy, WorldPositions) {
    // B: (0, 0, 2) turned by A's heading -> (2, 0, 0), plus (1, 0, 0).
    expectVec(scene.param(b, LWIP_W_POSITION, 0.0), 3, 0, 0, "B");
    // C: minus B's pivot (1, 0, -1), scaled (2, 0, -2), pitched (2, 2, 0), plus B (2, 2, 2);
    // then A's heading (2, 2, -2), plus A (3, 2, -2).
    expectVec(scene.param(c, LWIP_W_POSITION, 0.0), 3, 2, -2, "C");
    expectVec(scene.param(c, LWIP_POSITION, 0.0), 1, 0, 0, "C local");
}

TEST_F(Hierarchy, AxesInWorldSpace) {
    // Forward (0, 0, 1): B scales to (0, 0, 2), its pivot pitch gives (0, -2, 0); A's heading
    // leaves y alone.
    expectVec(scene.param(c, LWIP_FORWARD, 0.0), 0, -2, 0, "forward");
    // Up (0, 1, 0): (0, 2, 0), pitched (0, 0, 2), A's heading (2, 0, 0).
    expectVec(scene.param(c, LWIP_UP, 0.0), 2, 0, 0, "up");
    // Right (1, 0, 0): (2, 0, 0), pitch keeps it, A's heading (0, 0, -2).
    expectVec(scene.param(c, LWIP_RIGHT, 0.0), 0, 0, -2, "right");
}

TEST_F(Hierarchy, WorldAxesInTheItemsFrame) {
    // World +X undone through A's heading (0, 0, 1), B's pivot pitch (0, 1, 0), B's scale.
    expectVec(scene.param(c, LWIP_W_RIGHT, 0.0), 0, 0.5, 0, "world right");
}

TEST_F(Hierarchy, PivotQueries) {
    expectVec(scene.param(b, LWIP_PIVOT, 0.0), 0, 0, 1, "pivot");
    expectVec(scene.param(b, LWIP_PIVOT_ROT, 0.0), 0, kQuarter, 0, "pivot rotation");
    expectVec(scene.param(b, LWIP_SCALING, 0.0), 2, 2, 2, "scaling");
}

TEST_F(Hierarchy, ParentCyclesAreRefused) {
    std::string why;
    EXPECT_FALSE(scene.setParent(a, c, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(Hierarchy, RemovingAnItemRenumbersAndReparents) {
    const LWItemID cOld = c->id();
    IdChanges changes = scene.removeItem(b);
    EXPECT_EQ(c->parent(), a);
    EXPECT_EQ(scene.item(c->id()), c);
    ASSERT_EQ(changes.size(), 2u);  // C moved down one, B is gone
    EXPECT_EQ(changes[0].first, cOld);
    EXPECT_EQ(changes[0].second, c->id());
    EXPECT_EQ(changes[1].second, LWITEM_NULL);
}

TEST(ItemIds, FollowTheSceneNumbering) {
    Scene scene;
    Item *o0 = scene.addNull("N0");
    Item *o1 = scene.addObject("Objects/Robot.lwo");
    Item *bone0 = scene.addBone(o1, "Hip");
    Item *bone1 = scene.addChildBone(bone0, "Thigh");
    Item *light = scene.addLight("Key");
    Item *cam = scene.addCamera("Camera");
    EXPECT_EQ(fromItemId(o0->id()), 0x10000000u);
    EXPECT_EQ(fromItemId(o1->id()), 0x10000001u);
    EXPECT_EQ(o1->name(), "Robot");
    EXPECT_EQ(fromItemId(bone0->id()), 0x40000001u);
    EXPECT_EQ(fromItemId(bone1->id()), 0x40010001u);
    EXPECT_EQ(bone1->parent(), bone0);
    EXPECT_EQ(fromItemId(light->id()), 0x20000000u);
    EXPECT_EQ(fromItemId(cam->id()), 0x30000000u);
    for (Item *i : {o0, o1, bone0, bone1, light, cam}) EXPECT_EQ(scene.item(i->id()), i);
    EXPECT_EQ(scene.item(toItemId(0x10000002u)), nullptr);
    EXPECT_EQ(scene.item(toItemId(0x40020001u)), nullptr);
    EXPECT_EQ(scene.item(LWITEM_NULL), nullptr);
    std::string why;
    EXPECT_FALSE(scene.setParent(bone1, o0, &why));  // a bone stays within its object
}

}  // namespace
}  // namespace lwsim
