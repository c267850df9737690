// The noise tables and the lattice noises against an implementation of the classic gradient
// noise written here from its description: the same generator, draws, shuffle and lattice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/module_state.h"
#include "classic_noise.h"
#include "functions/noise.h"

namespace vantrix::test {
namespace {

// Compares the module's tables entry by entry with those of ClassicNoise. The integers and g1 must
// match exactly, so both sides have to draw their random numbers in the same order; the vectors of
// g2 and g3 are allowed a rounding difference.
TEST(NoiseTables, AreFilledByTheFixedGeneratorAndRepeated) {
    const ClassicNoise classic;
    NoiseTables tables;
    fillNoiseTables(tables);
    bool permutation[256] = {};
    for (int i = 0; i < NoiseTables::kExtended; ++i) {
        ASSERT_EQ(tables.p[i], classic.p[i]) << i;
        ASSERT_EQ(tables.g1[i], classic.g1[i]) << i;
        for (int k = 0; k < 2; ++k) ASSERT_NEAR(tables.g2[i][k], classic.g2[i][k], 1e-15) << i;
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(tables.g3[i][k], classic.g3[i][k], 1e-15) << i;
        // Only the first 256 entries count here. If they set all 256 flags, no value is missing
        // and none occurs twice.
        if (i < 256) permutation[tables.p[i]] = true;
        const double *g = tables.g3[i];
        EXPECT_NEAR(g[0] * g[0] + g[1] * g[1] + g[2] * g[2], 1.0, 1e-12) << i;
        EXPECT_GE(tables.g1[i], -1.0);
        EXPECT_LT(tables.g1[i], 1.0);
    }
    for (bool seen : permutation) EXPECT_TRUE(seen);  // a shuffle of 0..255
    // The module builds them once, on first use.
    ModuleState state;
    EXPECT_EQ(state.noiseTables, nullptr);
    const NoiseTables &first = noiseTables(state);
    EXPECT_EQ(&noiseTables(state), &first);
    // Index 300 lies past the first 256 entries, so this looks at the repeated part.
    EXPECT_EQ(first.p[300], tables.p[300]);
}

TEST(NoiseTables, NoisesAgreeWithTheClassicNoiseEverywhere) {
    const ClassicNoise classic;
    NoiseTables tables;
    fillNoiseTables(tables);
    // A fixed seed, so a failing point comes up again on the next run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> near(-20.0, 20.0), far(-5000.0, 5000.0);
    for (int n = 0; n < 20000; ++n) {
        // Every fourth point is taken from the wide range, 5000 of the 20000.
        std::uniform_real_distribution<double> &d = n % 4 == 3 ? far : near;
        // Elements of a braced list are evaluated from left to right, which keeps the order of the
        // three draws fixed.
        const double point[3] = {d(random), d(random), d(random)};
        ASSERT_NEAR(noise1(tables, point[0]), classic.noise1(point[0]), 1e-13) << point[0];
        ASSERT_NEAR(noise3(tables, point), classic.noise3(point[0], point[1], point[2]), 1e-13)
            << point[0] << " " << point[1] << " " << point[2];
    }
}

TEST(NoiseTables, LatticePointsAreZeroAndTheNoiseIsSmoothBetween) {
    NoiseTables tables;
    fillNoiseTables(tables);
    for (double x : {0.0, 1.0, -1.0, 7.0, -255.0, 256.0, 4095.0, -4096.0, -5000.0, 123456.0}) {
        // Exact for one dimension, while the three-dimensional noise below is allowed a rounding
        // error.
        EXPECT_EQ(noise1(tables, x), 0.0) << x;
        const double p[3] = {x, -x, 3.0};
        EXPECT_NEAR(noise3(tables, p), 0.0, 1e-12) << x;
    }
    // Continuous, also across cell borders and where the lattice index wraps at 256.
    for (double x = -300.0; x < 300.0; x += 0.37) {
        // A change below 1e-6 over a step of 1e-7 means a slope under 10, which a jump in the
        // noise would exceed.
        const double h = 1e-7;
        EXPECT_LT(std::fabs(noise1(tables, x + h) - noise1(tables, x)), 1e-6) << x;
        const double a[3] = {x, 0.5 * x, 0.25}, b[3] = {x + h, 0.5 * x, 0.25};
        EXPECT_LT(std::fabs(noise3(tables, b) - noise3(tables, a)), 1e-6) << x;
    }
    // Not finite gives 0 rather than an index out of the tables.
    const double bad[3] = {NAN, 1.0, INFINITY};
    EXPECT_EQ(noise3(tables, bad), 0.0);
    EXPECT_EQ(noise1(tables, -INFINITY), 0.0);
}

// The frequency starts at the given value and is halved as long as it is at least 1. From 6 that
// gives 6, 3 and 1.5, and 0.75 is left out; a start below 1, negative ones included, adds nothing
// and the sum is 0.
TEST(NoiseTables, FractalSumsAddTheirOctaves) {
    const ClassicNoise classic;
    NoiseTables tables;
    fillNoiseTables(tables);
    struct Case {
        double start, exponent;
        std::vector<double> octaves;  // the frequencies summed
    };
    const Case cases[] = {
        {6, 3, {6, 3, 1.5}}, {1, 3, {1}}, {0.9, 3, {}}, {8, 2, {8, 4, 2, 1}}, {-4, 3, {}},
    };
    for (const Case &c : cases)
        for (double x : {0.0, 0.3, -2.75, 41.2}) {
            double expected = 0;
            // Higher octaves weigh less: with exponent 3 the frequency 6 counts 6^(-1/3), about
            // 0.55, and the frequency 1 counts fully.
            for (double f : c.octaves) expected += classic.noise1(1.3 * f * x) * std::pow(f, -1.0 / c.exponent);
            EXPECT_NEAR(fractalSum1(tables, x, c.start, c.exponent), expected, 1e-13) << c.start << " " << x;
        }
    // A frequency beyond every number still ends.
    EXPECT_TRUE(std::isfinite(fractalSum1(tables, 0.5, INFINITY, 3)));
    ModuleState state;
    const double point[3] = {0.5, 0.25, 2.0}, unit[3] = {1, 1, 1};
    // Half of infinity is infinity again, so halving alone would never bring this start below 1.
    // The 1e300 in the next check does get there, after about a thousand halvings.
    EXPECT_TRUE(std::isfinite(fractalNoise3(state, point, INFINITY, unit, 1, UNSET)));
    EXPECT_TRUE(std::isfinite(fractalNoise3(state, point, 1e300, unit, 1, UNSET)));
}

}  // namespace
}  // namespace vantrix::test
