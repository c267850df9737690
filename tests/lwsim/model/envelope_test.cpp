// Envelope values for a table of keys, shapes and behaviours. Every expected number below
// was worked out by hand from the scene format's maths (see the comment on each row).
#include "lwsim/model/envelope.h"

#include <gtest/gtest.h>

#include <vector>

namespace lwsim {
namespace {

Key key(double time, double value, int shape = SHAPE_TCB, std::array<double, 6> p = {}) {
    Key k;
    k.time = time;
    k.value = value;
    k.shape = shape;
    k.p = p;
    return k;
}

struct Case {
    const char *what;
    std::vector<Key> keys;
    int pre, post;
    double t;
    double expected;
};

class EnvelopeCases : public ::testing::TestWithParam<Case> {};

TEST_P(EnvelopeCases, Value) {
    const Case &c = GetParam();
    Envelope env;
    env.setKeys(c.keys);
    env.setBehaviors(c.pre, c.post);
    EXPECT_NEAR(env.evaluate(c.t), c.expected, 1e-12) << c.what;
}

const std::vector<Key> kHill = {key(0, 0), key(1, 1), key(2, 0)};
const std::vector<Key> kRise = {key(0, 0), key(1, 1), key(2, 3)};
const std::vector<Key> kRamp = {key(0, 1, SHAPE_LINE), key(1, 3, SHAPE_LINE)};
constexpr int C = BEH_CONSTANT;

INSTANTIATE_TEST_SUITE_P(
    Shapes, EnvelopeCases,
    ::testing::Values(
        Case{"no keys", {}, C, C, 3.0, 0.0},
        Case{"one key, before", {key(1, 5)}, C, C, -3.0, 5.0},
        Case{"one key, after", {key(1, 5)}, BEH_RESET, BEH_RESET, 10.0, 5.0},
        Case{"linear", {key(0, 0, SHAPE_LINE), key(1, 10, SHAPE_LINE)}, C, C, 0.25, 2.5},
        Case{"stepped holds the first key", {key(0, 2), key(1, 8, SHAPE_STEP)}, C, C, 0.9, 2.0},
        Case{"stepped at the key", {key(0, 2), key(1, 8, SHAPE_STEP)}, C, C, 1.0, 8.0},
        // The span takes the shape of its end key: stepped start, linear end.
        Case{"span shape is the end key's", {key(0, 0, SHAPE_STEP), key(1, 1, SHAPE_LINE)}, C, C, 0.5, 0.5},
        // out = d = 1; in = (1/2)(0 - 1 + 1) = 0; u = 1/2: h2 = h1 = 1/2, h3 = 1/8, h4 = -1/8.
        Case{"TCB first span", kHill, C, C, 0.5, 0.625},
        // out = (1/2)((1 - 0) + (0 - 1)) = 0; in = d = -1: 1/2 + 1/8 = 0.625.
        Case{"TCB last span", kHill, C, C, 1.5, 0.625},
        Case{"TCB at a key", kHill, C, C, 1.0, 1.0},
        // out = 1; in = (1/2)(2 + 1) = 1.5: 1/2 + 1/8 - 1.5/8.
        Case{"TCB rising", kRise, C, C, 0.5, 0.4375},
        // Tension 1 at the end key: a = b = 0, in = 0: 1/2 + 1/8.
        Case{"TCB tension", {key(0, 0), key(1, 1, SHAPE_TCB, {1, 0, 0}), key(2, 3)}, C, C, 0.5, 0.625},
        // Continuity 1: a = 0, b = 2, in = (1/2)(2 * 2) = 2: 1/2 + 1/8 - 2/8.
        Case{"TCB continuity", {key(0, 0), key(1, 1, SHAPE_TCB, {0, 1, 0}), key(2, 3)}, C, C, 0.5, 0.375},
        // Bias 1: a = 2, b = 0, in = (1/2)(2 * 1) = 1: 1/2 + 1/8 - 1/8.
        Case{"TCB bias", {key(0, 0), key(1, 1, SHAPE_TCB, {0, 0, 1}), key(2, 3)}, C, C, 0.5, 0.5},
        // Tangents from p5 of the start key (2) and p4 of the end key (0): 1/2 + 2/8.
        Case{"Hermite", {key(0, 0, SHAPE_HERM, {0, 0, 0, 0, 2, 0}), key(1, 1, SHAPE_HERM)}, C, C, 0.5, 0.75},
        Case{"1-D Bezier", {key(0, 0, SHAPE_BEZI, {0, 0, 0, 0, 2, 0}), key(1, 1, SHAPE_BEZI)}, C, C, 0.5, 0.75},
        // With P the tangent p5 = 2 is scaled by (2 - 1) / (2 - 0): out = 1; no N: in = p4 = 0.
        // 1/2 + 1/2 + 1/8.
        Case{"Hermite tangent ratio", {key(0, 0), key(1, 1, SHAPE_HERM, {0, 0, 0, 0, 2, 0}), key(2, 1, SHAPE_HERM)},
             C, C, 1.5, 1.125},
        // Control points in time 0, 1/3, 2/3, 1 (so s = t), in value 0, 1, 1, 1: at s = 1/2
        // 3/8 + 3/8 + 1/8.
        Case{"2-D Bezier", {key(0, 0, SHAPE_BEZ2, {0, 0, 1.0 / 3, 1, 0, 0}), key(1, 1, SHAPE_BEZ2, {-1.0 / 3, 0})}, C, C,
             0.5, 0.875}));

// Keys (0, 1) and (1, 3), linear: length 1, end values 1 and 3, slope 2.
INSTANTIATE_TEST_SUITE_P(
    Behaviors, EnvelopeCases,
    ::testing::Values(Case{"post reset", kRamp, C, BEH_RESET, 1.5, 0.0},
                      Case{"post constant", kRamp, C, C, 5.0, 3.0},
                      Case{"post repeat", kRamp, C, BEH_REPEAT, 1.25, 1.5},
                      Case{"post oscillate, odd wrap mirrors", kRamp, C, BEH_OSCILLATE, 1.25, 2.5},
                      Case{"post oscillate, even wrap", kRamp, C, BEH_OSCILLATE, 2.25, 1.5},
                      Case{"post offset repeat", kRamp, C, BEH_OFFSET, 1.25, 3.5},
                      Case{"post offset repeat, two wraps", kRamp, C, BEH_OFFSET, 2.5, 6.0},
                      Case{"post linear", kRamp, C, BEH_LINEAR, 2.0, 5.0},
                      Case{"pre reset", kRamp, BEH_RESET, C, -1.0, 0.0},
                      Case{"pre constant", kRamp, C, C, -1.0, 1.0},
                      Case{"pre repeat", kRamp, BEH_REPEAT, C, -0.75, 1.5},
                      Case{"pre oscillate", kRamp, BEH_OSCILLATE, C, -0.75, 2.5},
                      Case{"pre offset repeat", kRamp, BEH_OFFSET, C, -0.75, -0.5},
                      Case{"pre linear", kRamp, BEH_LINEAR, C, -1.0, -1.0},
                      // TCB end key without N: in = d = -1 over a span of 1.
                      Case{"post linear after TCB", kHill, C, BEH_LINEAR, 3.0, -1.0}));

TEST(Envelope, KeysStaySortedAndKeepTheirIds) {
    Envelope env;
    const uint32_t late = env.addKey(2.0, 20.0);
    const uint32_t early = env.addKey(1.0, 10.0);
    ASSERT_EQ(env.keys().size(), 2u);
    EXPECT_EQ(env.keys()[0].serial, early);
    EXPECT_EQ(env.addKey(2.0, 25.0), late);  // same time: the value changes, no new key
    EXPECT_EQ(env.key(late)->value, 25.0);
    Key moved = *env.key(early);
    moved.time = 3.0;
    ASSERT_TRUE(env.setKey(early, moved));
    EXPECT_EQ(env.keys().back().serial, early);
    EXPECT_TRUE(env.removeKey(late));
    EXPECT_FALSE(env.removeKey(late));
    EXPECT_EQ(env.evaluate(0.0), 10.0);
}

TEST(Envelope, CopiedKeysReplaceEveryKey) {
    Envelope env;
    const uint32_t first = env.addKey(0.0, 1.0);
    const uint64_t before = env.revision();
    // Out of order: the copies are sorted; each gets a new id.
    const Key keys[] = {key(2, 4, SHAPE_LINE), key(1, 2, SHAPE_LINE), key(3, 8, SHAPE_STEP)};
    env.copyKeys(keys, 3);
    ASSERT_EQ(env.keys().size(), 3u);
    EXPECT_EQ(env.keys()[0].time, 1.0);
    EXPECT_EQ(env.keys()[1].value, 4.0);
    EXPECT_EQ(env.keys()[2].shape, SHAPE_STEP);
    EXPECT_EQ(env.key(first), nullptr);
    EXPECT_NE(env.keys()[0].serial, env.keys()[1].serial);
    EXPECT_GT(env.revision(), before);
    EXPECT_EQ(env.evaluate(1.5), 3.0);
    env.copyKeys(keys + 1, 1);  // fewer keys than before
    ASSERT_EQ(env.keys().size(), 1u);
    EXPECT_EQ(env.evaluate(7.0), 2.0);
    env.copyKeys(nullptr, 0);
    EXPECT_TRUE(env.keys().empty());
}

TEST(Envelope, TimesWithinToleranceHitTheKey) {
    Envelope env;
    env.setKeys({key(0, 0), key(0.6666667, 2.0), key(1.333333, -1.0)});
    // Frame 20 at 30 fps is 0.666666... seconds; the file rounded it to seven digits.
    EXPECT_EQ(env.evaluate(20.0 / 30.0), 2.0);
    EXPECT_EQ(env.evaluate(40.0 / 30.0), -1.0);
}

TEST(Envelope, UnboundedTimesStayFinite) {
    Envelope env;
    env.setKeys(kRamp);
    env.setBehaviors(BEH_OSCILLATE, BEH_OFFSET);
    EXPECT_NEAR(env.evaluate(1e9 + 0.25), 1.5 + 1e9 * 2, 1e-3);
    EXPECT_NEAR(env.evaluate(-1e9 + 0.25), 1.5, 1e-6);
}

}  // namespace
}  // namespace lwsim
