// Frames of the command interpreter: rotations to matrices and back, aiming along a
// direction, and the local motion that keeps a world frame under a new parent.
#include "lwsim/commands/placement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lwsim::commands {
namespace {

// Matches the nine matrix entries and the three translations to within 1e-9 each. Frames are
// compared by entries because different angle triples can make the same rotation. A failure names
// the entry, as in "round trip m12" for row 1, column 2, and the remaining entries are still
// checked.
void expectSameFrame(const Affine &a, const Affine &b, const char *what) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-9) << what << " m" << r << c;
        EXPECT_NEAR(a.t[size_t(r)], b.t[size_t(r)], 1e-9) << what << " t" << r;
    }
}

TEST(Placement, RotationsComeBackFromTheirMatrices) {
    // Besides turns about one axis and mixed ones, the last two cases put the second angle at plus
    // and minus a quarter turn. There the first and third angles turn about the same axis, so only
    // their combined effect can be recovered.
    const Vec3 cases[] = {{0, 0, 0},       {0.3, 0, 0},       {0, -0.7, 0},     {0, 0, 1.1},
                          {2.5, 0.4, -1.2}, {-3.0, 1.2, 3.0}, {0.5, M_PI / 2, 0}, {0.5, -M_PI / 2, 0}};
    for (const Vec3 &hpb : cases) {
        const Affine r = rotationOf(hpb);
        // The angles may differ at the poles; the rotation they make may not.
        expectSameFrame(rotationOf(hpbOf(r.m)), r, "round trip");
    }
}

TEST(Placement, AimTurnsPlusZOntoTheDirection) {
    const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, -2, 0}, {1, 1, 1}, {-0.2, 0.5, -3}};
    for (const Vec3 &d : dirs) {
        // A rotation keeps length, so the turned axis is compared with the direction scaled to
        // length 1: {0, -2, 0} has length 2 and must give (0, -1, 0).
        const Vec3 z = rotationOf(aimAt(d)).apply({0, 0, 1});
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(z[i], d[i] / len, 1e-12);
    }
    // A zero vector has no direction and a length that cannot be divided by; the rule is to answer
    // with zero angles, compared exactly.
    const Vec3 none = aimAt({0, 0, 0});
    EXPECT_EQ(none, (Vec3{0, 0, 0}));
}

TEST(Placement, InverseUndoesAFrame) {
    Affine a = rotationOf({0.4, -0.2, 0.9});
    a.t = {1, -2, 3};
    Affine inv;
    ASSERT_TRUE(a.inverse(inv));
    expectSameFrame(a.then(inv), Affine{}, "a then inverse");
    // A default frame is the identity, so clearing the middle diagonal entry leaves a row of
    // zeros. That matrix has determinant 0, and inverse must say so by returning false.
    Affine flat;
    flat.m[1][1] = 0;
    EXPECT_FALSE(flat.inverse(inv));
}

TEST(Placement, LocalMotionKeepsTheWorldFrameUnderAParent) {
    Scene scene;
    Item *parent = scene.addNull("Parent");
    Item *child = scene.addNull("Child");
    // Position comes first, then rotation, then scale. The scale is the same on all three axes: an
    // uneven one under a rotated child could shear it, which no position, rotation and scale can
    // undo.
    const double values[kMotionChannels] = {1, 2, -1, 0.6, -0.3, 0.2, 2, 2, 2};
    for (int i = 0; i < kMotionChannels; ++i) parent->motionChannel(i).envelope().addKey(0.0, values[i]);
    parent->setPivot({0.5, 0, 0});
    parent->setPivotRotation({0, 0.4, 0});
    Affine world = rotationOf({-1.0, 0.25, 0.5});
    world.t = {3, 1, 4};

    Motion local;
    // The motion is solved while the child is still unparented. Attaching the child and writing
    // the keys come next, so that worldFrame below sees both the new parent and the new motion.
    ASSERT_TRUE(localMotionFor(scene, world, parent, 0.0, child->pivot(), child->pivotRotation(), local));
    ASSERT_TRUE(scene.setParent(child, parent));
    setMotionAt(*child, local, 0.0);
    expectSameFrame(worldFrame(scene, child, 0.0), world, "child under parent");
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(local.scaling[i], 0.5, 1e-9);  // undoes the parent's 2
}

TEST(Placement, MotionIsWrittenIntoTheKeysThatAreThere) {
    Scene scene;
    Item *item = scene.addNull("Keyed");
    // Starting without keys makes the three position channels cover the three cases: two keys in
    // the first, one in the second, none in the third.
    for (int i = 0; i < kMotionChannels; ++i) item->motionChannel(i).envelope().clearKeys();
    Envelope &x = item->motionChannel(0).envelope();
    x.addKey(0.0, 1.0);
    x.addKey(1.0, 2.0);
    item->motionChannel(1).envelope().addKey(2.0, 5.0);
    Motion m;
    m.position = {7, 8, 9};
    setMotionAt(*item, m, 0.5);
    EXPECT_EQ(x.keys().size(), 3u);  // a key more at 0.5
    EXPECT_DOUBLE_EQ(x.evaluate(0.5), 7.0);
    // A second key here would turn a constant channel into one that moves from 8 to 5 over time,
    // so the count matters as much as the value.
    const auto &y = item->motionChannel(1).envelope().keys();
    ASSERT_EQ(y.size(), 1u);  // the one key keeps its time and takes the value
    EXPECT_DOUBLE_EQ(y[0].time, 2.0);
    EXPECT_DOUBLE_EQ(y[0].value, 8.0);
    const auto &z = item->motionChannel(2).envelope().keys();  // no key: one at that time
    ASSERT_EQ(z.size(), 1u);
    EXPECT_DOUBLE_EQ(z[0].time, 0.5);
    EXPECT_DOUBLE_EQ(z[0].value, 9.0);
}

}  // namespace
}  // namespace lwsim::commands
