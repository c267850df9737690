/*
 * Checks the vector helpers against values worked out by hand. A point goes from an item's own
 * space to its parent's through localToParent and comes back through parentToLocal, so the two
 * must undo each other step by step. Null arguments leave out their step. The helpers change the
 * passed array in place, which is why each case starts from a fresh one.
 */
#include "functions/vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrix {
namespace {

constexpr double kPi = 3.14159265358979323846;

void expectNear3(const double got[3], double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(got[0], x, tol);
    EXPECT_NEAR(got[1], y, tol);
    EXPECT_NEAR(got[2], z, tol);
}

TEST(Vector3, DirectionTurnedByOneAngle) {
    struct Case {
        double h, p, b;
        double x, y, z;
    };
    const double a = 0.7;
    // Positive heading turns +Z towards +X, while positive pitch turns it towards -Y, hence the
    // minus sign.
    const Case cases[] = {
        {a, 0, 0, std::sin(a), 0, std::cos(a)},
        {0, a, 0, 0, -std::sin(a), std::cos(a)},
        {0, 0, a, 0, 0, 1},  // bank turns about the forward axis itself
        {kPi / 2, 0, 0, 1, 0, 0},
    };
    for (const auto &c : cases) {
        double v[3] = {0, 0, 1};
        const double rot[3] = {c.h, c.p, c.b};
        localToParent(v, rot, nullptr, nullptr, nullptr, nullptr);
        expectNear3(v, c.x, c.y, c.z);
    }
}

TEST(Vector3, OrderIsPivotScaleRotatePivotRotationPosition) {
    // Pivot (1,0,0) off, scale x2, heading 90: (3,0,0) -> (2,0,0) -> (4,0,0) -> (0,0,-4);
    // pivot rotation bank 90 turns (0,0,-4) about Z: unchanged; then + (10, 20, 30).
    double v[3] = {3, 0, 0};
    const double rot[3] = {kPi / 2, 0, 0}, scl[3] = {2, 2, 2}, pos[3] = {10, 20, 30}, piv[3] = {1, 0, 0},
                 pivRot[3] = {0, 0, kPi / 2};
    localToParent(v, rot, scl, pos, piv, pivRot);
    expectNear3(v, 10, 20, 26);
}

TEST(Vector3, ParentToLocalInvertsLocalToParent) {
    // No scale factor is zero, so the inverse exists; the negative one also covers mirroring.
    const double rot[3] = {0.3, -1.1, 2.5}, scl[3] = {1.5, -0.5, 3}, pos[3] = {4, -2, 7}, piv[3] = {0.5, 1, -1},
                 pivRot[3] = {-0.4, 0.2, 0.9};
    const double starts[][3] = {{0, 0, 0}, {1, 2, 3}, {-5, 0.25, 100}};
    for (const auto &s : starts) {
        double v[3] = {s[0], s[1], s[2]};
        localToParent(v, rot, scl, pos, piv, pivRot);
        ASSERT_EQ(parentToLocal(v, rot, scl, pos, piv, pivRot), 1);
        expectNear3(v, s[0], s[1], s[2], 1e-9);
    }
}

TEST(Vector3, ZeroScalingRefusedAndPointUntouched) {
    double v[3] = {1, 2, 3};
    // One zero factor is enough for refusal. The nonzero position would reveal a point moved
    // before the scaling was checked.
    const double scl[3] = {1, 0, 1}, pos[3] = {5, 5, 5};
    EXPECT_EQ(parentToLocal(v, nullptr, scl, pos, nullptr, nullptr), 0);
    expectNear3(v, 1, 2, 3, 0);
}

TEST(Vector3, NormalizeAndDistance) {
    // A vector this short is refused and keeps its length.
    double tiny[3] = {0, 0, 1e-6};
    EXPECT_EQ(normalize3(tiny), 0);
    EXPECT_EQ(tiny[2], 1e-6);
    double v[3] = {3, 0, 4};
    EXPECT_EQ(normalize3(v), 1);
    expectNear3(v, 0.6, 0, 0.8);
    const double a[3] = {1, 2, 3}, b[3] = {4, 6, 3}, c[3] = {1, 2, 4};
    // The difference is (3,4,0), so the distance is 5.
    EXPECT_DOUBLE_EQ(distance3(a, b), 5.0);
    EXPECT_DOUBLE_EQ(distance3(a, c), 1.0);
    EXPECT_DOUBLE_EQ(distance3(a, a), 0.0);
    double m[3];
    midpoint3(a, b, m);
    expectNear3(m, 2.5, 4, 3, 0);
    negate3(m);
    expectNear3(m, -2.5, -4, -3, 0);
    EXPECT_DOUBLE_EQ(dot3(a, b), 4 + 12 + 9);
}

}  // namespace
}  // namespace vantrix
