// Blends between two values, the noise of an expression and the fractal turbulence of FRAC in
// a control object's frame, evaluated through the simulated Layout.
#include <cmath>
#include <string>

#include "classic_noise.h"
#include "functions/noise.h"
#include "item_fixture.h"

namespace vantrix::test {
namespace {

constexpr double kPrinted = 1e-9;  // numbers pass through texts with nine decimals

class BlendsNoise : public ItemFunctionTest {
protected:
    // X of a new reader (at `at`) whose X text is `text`, at a frame.
    double readX(const std::string &text, double frame = 0, lwsim::Vec3 at = {}) {
        lwsim::Item &reader = null("Reader" + std::to_string(readers_++), at);
        attach(reader, {"X=" + text});
        return channelAt(reader, CH_X, frame);
    }
    int readers_ = 0;
    const ClassicNoise classic;
};

TEST_F(BlendsNoise, BlendsRunBetweenTheirValuesAndOnlyBlendRunsBeyond) {
    lwsim::Item &box = null("Box");
    keyChannel(box, CH_X, {{0.0, 0.0}, {1.0, 10.0}});
    struct Case {
        const char *text;
        double frame, x;
    };
    const Case cases[] = {
        {"BLEND(10,0,20,1,0.5)", 0, 15.0},
        {"BLEND(10,0,20,1,0)", 0, 10.0},    // val at "at"
        {"BLEND(10,0,20,1,1)", 0, 20.0},    // val2 at "at2"
        {"BLEND(10,0,20,1,2)", 0, 30.0},    // extrapolated
        {"BLEND(10,0,20,1,-1)", 0, 0.0},
        {"TBLEND(10,0,20,1,0.5)", 0, 15.0},
        {"TBLEND(10,0,20,1,2)", 0, 20.0},   // held at its ends
        {"TBLEND(10,0,20,1,-1)", 0, 10.0},
        // In reverse order: at > at2, val still belongs to at.
        {"BLEND(10,1,20,0,0.25)", 0, 17.5},
        {"BLEND(10,1,20,0,3)", 0, -10.0},
        {"TBLEND(10,1,20,0,3)", 0, 10.0},   // clamped into at2 .. at
        {"TBLEND(10,1,20,0,-3)", 0, 20.0},
        // Computed arguments, driven by time and by another item.
        {"BLEND(X(Box,t),0,X(Box,t)*2,2,t)", 15, 6.25},  // 5 and 10 a quarter of the way
        {"TBLEND(0,t,100,t+1,X(Box,t)/10)", 30, 0.0},
        {"BLEND(-5,-1,5,1,t)", 15, 2.5},
    };
    for (const Case &c : cases) EXPECT_NEAR(readX(c.text, c.frame), c.x, kPrinted) << c.text;
    EXPECT_TRUE(errors().empty());
}

TEST_F(BlendsNoise, ABlendWhoseAtPositionsAreEqualFails) {
    const char *texts[] = {"BLEND(1,5,2,5,0)", "TBLEND(1,t,2,t,0)", "BLEND(1,2*2,2,4,0)"};
    for (const char *text : texts) {
        vx.host().log().clear();
        moduleState().reportErrors = 1;
        const std::string name = "Reader" + std::to_string(readers_);
        EXPECT_NEAR(readX(text, 0, {7, 0, 0}), 7.0, kPrinted) << text;
        EXPECT_EQ(errors(),
                  std::vector<std::string>{name + " | Runtime Error, invalid blend - both \"at\" positions equal"})
            << text;
    }
}

TEST_F(BlendsNoise, NoiseIsZeroAtZeroContinuousAndTheClassicThreeOctaves) {
    auto classicNoise = [&](double x) {
        double sum = 0;
        for (double f : {6.0, 3.0, 1.5}) sum += classic.noise1(1.3 * f * x) * std::pow(f, -1.0 / 3.0);
        return sum;
    };
    EXPECT_NEAR(readX("NOISE(0)"), 0.0, kPrinted);
    EXPECT_NEAR(readX("NOISE(t-t)+1", 10), 1.0, kPrinted);
    lwsim::Item &reader = null("Noisy");
    attach(reader, {"X=NOISE(t*2.3)", "Y=NOISE(-t)*10"});
    for (double frame = 0; frame <= 120; frame += 0.5) {
        const double t = frame / 30.0;
        EXPECT_NEAR(channelAt(reader, CH_X, frame), classicNoise(t * 2.3), kPrinted) << frame;
        EXPECT_NEAR(channelAt(reader, CH_Y, frame), classicNoise(-t) * 10, 1e-8) << frame;
    }
    // A thousandth of a frame moves it very little, cell borders included.
    double previous = channelAt(reader, CH_X, 0);
    for (double frame = 0.001; frame <= 10; frame += 0.001) {
        const double x = channelAt(reader, CH_X, frame);
        ASSERT_LT(std::fabs(x - previous), 0.005) << frame;
        previous = x;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(BlendsNoise, FracIsTheTurbulenceAtTheItemInTheControlObjectsFrame) {
    null("Ctrl");
    struct Case {
        const char *text;
        lwsim::Vec3 at;
        double frequency;
    };
    const Case cases[] = {
        {"FRAC(Ctrl,1)", {0.3, 1.7, -2.2}, 1},
        {"FRAC(Ctrl,0.5)", {0.3, 1.7, -2.2}, 1},  // below 1: one octave
        {"FRAC(Ctrl,-3)", {0.3, 1.7, -2.2}, 1},
        {"FRAC(Ctrl,abc)", {0.3, 1.7, -2.2}, 1},
        {"FRAC(Ctrl,3)", {0.3, 1.7, -2.2}, 3},    // 3 and 1.49: two octaves
        {"FRAC(Ctrl, 12.5 octaves)", {4, -1, 0.5}, 12.5},  // the leading number of the text
        {"FRAC(Ctrl,8)", {-1360, 5, 2}, 8},       // folded coordinates far below the origin
        {"FRAC(Ctrl,8)", {-1500, 0, 9}, 8},
    };
    for (const Case &c : cases) {
        const double point[3] = {c.at[0], c.at[1], c.at[2]};
        EXPECT_NEAR(readX(c.text, 0, c.at), classic.turbulence(point, c.frequency), kPrinted) << c.text;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(BlendsNoise, TheNoisePatternMovesWithItsControlObject) {
    // Reader A at (1, 2, 3) under a control object at the origin; reader B at the same place
    // relative to a control object moved to (5, -1, 2) and turned 90 degrees in heading, where
    // heading maps (x, y, z) to (z, y, -x).
    null("Still");
    null("Moved", {5, -1, 2}, {kHalfPi, 0, 0});
    const double a = readX("FRAC(Still,6)", 0, {1, 2, 3});
    EXPECT_NEAR(readX("FRAC(Moved,6)", 0, {5 + 3, -1 + 2, 2 - 1}), a, 1e-8);
    // The same place under the still control object lies elsewhere in its pattern.
    EXPECT_GT(std::fabs(readX("FRAC(Still,6)", 0, {8, 1, 1}) - a), 1e-3);
    // A control object that moves over time carries the pattern with it.
    lwsim::Item &carrier = null("Carrier");
    keyChannel(carrier, CH_X, {{0.0, 0.0}, {1.0, 10.0}});
    lwsim::Item &rider = null("Rider", {1, 2, 3});
    keyChannel(rider, CH_X, {{0.0, 1.0}, {1.0, 11.0}});
    attach(rider, {"Y=FRAC(Carrier,6)"});
    for (double frame : {0.0, 7.0, 30.0}) EXPECT_NEAR(channelAt(rider, CH_Y, frame), a, 1e-8) << frame;
}

TEST_F(BlendsNoise, FracFailsCleanlyForAControlScaledToNothingOrUnknown) {
    null("Flat", {}, {}, {1, 0, 1});
    vx.host().log().clear();
    EXPECT_NEAR(readX("FRAC(Flat,4)", 0, {7, 0, 0}), 7.0, kPrinted);
    EXPECT_TRUE(errors().empty());
    moduleState().reportErrors = 1;
    const std::string name = "Reader" + std::to_string(readers_);
    EXPECT_NEAR(readX("FRAC(Nope,4)", 0, {7, 0, 0}), 7.0, kPrinted);
    EXPECT_EQ(errors(), std::vector<std::string>{name + " | Error, unknown object - Nope"});
}

TEST_F(BlendsNoise, TheTurbulenceCacheAnswersOnlyTheSameQuestion) {
    ModuleState &state = moduleState();
    const double unit[3] = {1, 1, 1}, twice[3] = {2, 2, 2};
    const double p[3] = {0.5, 1.5, -0.5}, q[3] = {0.5, 1.5, -0.25};
    const double first = fractalNoise3(state, p, 4, unit, 1, UNSET);
    struct Case {
        const double *point, *scale;
        double frequency, exponent, second;
    };
    const double pScaled[3] = {1.0, 3.0, -1.0};
    const Case cases[] = {
        {q, unit, 4, 1, UNSET}, {p, unit, 8, 1, UNSET}, {p, twice, 4, 1, UNSET},
        {p, unit, 4, 2, UNSET}, {p, unit, 4, 1, 3.0},
    };
    for (const Case &c : cases) {
        const double other = fractalNoise3(state, c.point, c.frequency, c.scale, c.exponent, c.second);
        EXPECT_NE(other, first);
        EXPECT_EQ(fractalNoise3(state, p, 4, unit, 1, UNSET), first);  // asked again: the same
    }
    // The scale multiplies the point.
    EXPECT_EQ(fractalNoise3(state, p, 4, twice, 1, UNSET), fractalNoise3(state, pScaled, 4, unit, 1, UNSET));
}

TEST_F(BlendsNoise, ParsersKeepPlainNumbersAndCompileTheRest) {
    lwsim::Item &ball = null("Ball");
    ExprInstance &inst = instance(attach(ball, {}));
    struct Case {
        const char *source;
        int kind;
        const char *args[5];
        double param3, param4, param5, param6, constArg;
    };
    const Case cases[] = {
        {"BLEND(10,0,20,1,t)", 7, {"t", "10", "20", "0", "1"}, 10, 0, 20, 1, UNSET},
        {"TBLEND(1,t,2,t+1,t/2)", 8, {"t/2", "1", "2", "t", "t+1"}, 1, UNSET, 2, UNSET, UNSET},
        {"BLEND(-1.5,2,a,3,4)", 7, {"4", "-1.5", "a", "2", "3"}, -1.5, 2, UNSET, 3, UNSET},
        {"NOISE(t*2)", 36, {"t*2", "", "", "", ""}, UNSET, UNSET, UNSET, UNSET, UNSET},
        {"FRAC(Ctrl,4)", 22, {"Ctrl", "4", "", "", ""}, UNSET, UNSET, UNSET, UNSET, 4},
        {"FRAC(Ctrl,0.25)", 22, {"Ctrl", "0.25", "", "", ""}, UNSET, UNSET, UNSET, UNSET, 1},
        {"FRAC(Ctrl,2.5e1)", 22, {"Ctrl", "2.5e1", "", "", ""}, UNSET, UNSET, UNSET, UNSET, 25},
    };
    for (const Case &c : cases) {
        freeSlots(inst);
        moduleState().compileDepth = 0;
        ExprText text(c.source);
        ASSERT_EQ(compileText(moduleState(), inst, text.span(), 0), 1) << c.source;
        moduleState().compileDepth = 0;
        EXPECT_EQ(text.view(), "%000") << c.source;
        ASSERT_EQ(inst.slotCount, 1) << c.source;
        const CallSlot &slot = inst.slots[0];
        EXPECT_EQ(slot.kind, c.kind) << c.source;
        for (int k = 0; k < 5; ++k) EXPECT_EQ(slot.args[k].view(), c.args[k]) << c.source << " " << k;
        EXPECT_EQ(slot.param3, c.param3) << c.source;
        EXPECT_EQ(slot.param4, c.param4) << c.source;
        EXPECT_EQ(slot.param5, c.param5) << c.source;
        EXPECT_EQ(slot.param6, c.param6) << c.source;
        EXPECT_EQ(slot.constArg, c.constArg) << c.source;
    }
    // NOISE is claimed before the blends and TBLEND before BLEND; nested calls become slots first.
    freeSlots(inst);
    moduleState().compileDepth = 0;
    ExprText text("TBLEND(0,0,1,1,NOISE(X(Box,t)))+BLEND(0,0,1,1,t)");
    ASSERT_EQ(compileText(moduleState(), inst, text.span(), 0), 1);
    moduleState().compileDepth = 0;
    EXPECT_EQ(text.view(), "%002+%003");
    EXPECT_EQ(inst.slots[1].kind, 36);
    EXPECT_EQ(inst.slots[1].args[0].view(), "%000");
    EXPECT_EQ(inst.slots[2].kind, 8);
    EXPECT_EQ(inst.slots[2].args[0].view(), "%001");
    EXPECT_EQ(inst.slots[3].kind, 7);
}

TEST_F(BlendsNoise, SyntaxErrorsNameTheirFunction) {
    struct Case {
        const char *text, *message;
    };
    const Case cases[] = {
        {"BLEND(1,2,3,4)", "Missing comma in BLEND(val,at,val2,at2,curpoint) function"},
        {"TBLEND(1)", "Missing comma in BLEND(val,at,val2,at2,curpoint) function"},
        {")+BLEND(1,2,3,4,5", "No ending paren in BLEND(val,at,val2,at2,curpoint) function"},
        {")+TBLEND(1,2,3,4,5", "No ending paren in BLEND(val,at,val2,at2,curpoint) function"},
        {")+NOISE(t", "Error ending paren for NOISE(expression)"},
        {"FRAC(Ctrl)", "Invalid syntax (no comma) for FRAC(controller, frequencies) function"},
        {")+FRAC(Ctrl,2", "Invalid syntax (no ending paren) for FRAC(controller, frequencies) function"},
        {"NOISE(X(Box))", "Invalid syntax (no comma) for X(object, time) function"},
    };
    for (const Case &c : cases) {
        vx.host().log().clear();
        moduleState().reportErrors = 1;
        const std::string name = "Reader" + std::to_string(readers_);
        EXPECT_NEAR(readX(c.text, 0, {7, 0, 0}), 7.0, kPrinted) << c.text;
        EXPECT_EQ(errors(), std::vector<std::string>{name + " | " + c.message}) << c.text;
    }
}

}  // namespace
}  // namespace vantrix::test
