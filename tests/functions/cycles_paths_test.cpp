// Cycles replay a stretch of another item's animation under a driver; the path functions find
// where and when an item stood a distance back along its world path.
#include <cmath>
#include <string>

#include "functions/cycles_paths.h"
#include "item_fixture.h"

namespace vantrix::test {
namespace {

constexpr double kPrinted = 1e-9;  // numbers pass through texts with nine decimals
constexpr double kTenthFrame = 1.0 / 300.0;  // the look-back's step at 30 frames per second

class CyclesPaths : public ItemFunctionTest {
protected:
    CyclesPaths() { moduleState().lookBackCache = LookBackCache{}; }

    // A reader with one X text, evaluated at a frame.
    double readX(const std::string &text, double frame, const std::string &extra = "") {
        lwsim::Item &reader = null("Reader" + std::to_string(readers_++));
        std::vector<std::string> lines = {"X=" + text};
        if (!extra.empty()) lines.push_back(extra);
        attach(reader, lines);
        return channelAt(reader, CH_X, frame);
    }
    int readers_ = 0;
};

TEST_F(CyclesPaths, ACycleReplaysTheStretchUnderItsDriver) {
    // Leader's X is 10 t over the second 0..1 and runs on linearly on both sides, so a sample
    // time clamped at 0 shows.
    lwsim::Item &leader = null("Leader");
    keyChannel(leader, CH_X, {{0.0, 0.0}, {1.0, 10.0}});
    leader.motionChannel(CH_X).envelope().setBehaviors(BEH_LINEAR, BEH_LINEAR);
    keyChannel(leader, CH_H, {{0.0, 0.0}, {1.0, kHalfPi}});
    keyChannel(leader, CH_YS, {{0.0, 1.0}, {1.0, 3.0}});
    struct Case {
        const char *text;
        double frame, x;
    };
    const Case cases[] = {
        // The driver t runs 0 to 3: the second 0..1 plays three times.
        {"XCYCLE(Leader,t,0,1)", 0, 0.0},
        {"XCYCLE(Leader,t,0,1)", 15, 5.0},
        {"XCYCLE(Leader,t,0,1)", 37.5, 2.5},
        {"XCYCLE(Leader,t,0,1)", 82.5, 7.5},
        {"XCYCLE(Leader,t,0,1)", 90, 0.0},  // phase 0 again at D = 3
        // A negative driver's fraction is counted from 1: -0.25 is the phase 0.75.
        {"XCYCLE(Leader,-0.25,0,1)", 0, 7.5},
        {"XCYCLE(Leader,-t,0,1)", 45, 5.0},
        // A start after the end plays the stretch backwards.
        {"XCYCLE(Leader,t,1,0)", 7.5, 7.5},
        {"XCYCLE(Leader,t,1,0)", 22.5, 2.5},
        // Start and end computed, and a stretch of another length.
        {"XCYCLE(Leader,t,0.5*2,t-t)", 7.5, 7.5},
        {"XCYCLE(Leader,t/2,0.2,0.6)", 30, 4.0},
        // A sample time before 0 is taken at 0 (the linear run-on would give -20).
        {"XCYCLE(Leader,0.5,-4,0)", 0, 0.0},
        // Rotation in the instance's unit (radians without UseDegrees), scaling.
        {"HCYCLE(Leader,t,0,1)", 15, kHalfPi / 2},
        {"YSCYCLE(Leader,t,0,1)", 45, 2.0},
    };
    for (const Case &c : cases) EXPECT_NEAR(readX(c.text, c.frame), c.x, kPrinted) << c.text << " @" << c.frame;
    EXPECT_NEAR(readX("HCYCLE(Leader,t,0,1)", 15, "UseDegrees=1"), 45.0, kPrinted);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CyclesPaths, AFollowerStaysADistanceBackAlongTheLeadersPath) {
    // Leader moves along +X at 5 units a second from X = 1, and stands still before time 0.
    lwsim::Item &leader = null("Leader", {0, 2, 0});
    keyChannel(leader, CH_X, {{0.0, 1.0}, {4.0, 21.0}});
    const double step = 5.0 * kTenthFrame;  // path covered by one step of the walk
    struct Case {
        const char *text;
        double frame, x, within;
    };
    const Case cases[] = {
        // Distance 0: the walk stops after its first step.
        {"XMINPATH(Leader,0,t)", 30, 6.0 - step, kPrinted},
        {"XMINPATH(Leader,-3,t)", 30, 6.0 - step, kPrinted},  // a negative distance is 0
        {"XMINPATH(Leader,2,t)", 30, 4.0, step},
        {"XMINPATH(Leader,1+1,t+1)", 30, 9.0, step},  // computed distance and time
        // Longer than the path since time 0: where the leader was at 0.
        {"XMINPATH(Leader,100,t)", 30, 1.0, kPrinted},
        // A time of 0 or before has nothing behind it.
        {"XMINPATH(Leader,1,-1)", 30, 1.0, kPrinted},
        {"XMINPATH(Leader,1,0)", 30, 1.0, kPrinted},
        {"YMINPATH(Leader,2,t)", 30, 2.0, kPrinted},
        // When: a leader at 5 units a second is 5 units back one second ago.
        {"TMINPATH(Leader,5,t)", 60, 1.0, kTenthFrame},
        {"TMINPATH(Leader,5,t)", 90, 2.0, kTenthFrame},
        {"TMINPATH(Leader,5,2)", 90, 1.0, kTenthFrame},
        {"TMINPATH(Leader,1000,t)", 90, 0.0, kPrinted},  // never past time 0
        {"TMINPATH(Leader,-5,-1)", 90, 0.0, kPrinted},
    };
    for (const Case &c : cases) EXPECT_NEAR(readX(c.text, c.frame), c.x, c.within) << c.text << " @" << c.frame;
    EXPECT_TRUE(errors().empty());
}

TEST_F(CyclesPaths, PathFunctionsReadTheirGroupAtTheLookBackTime) {
    // Leader moves along its parent's X at 3 units a second; the parent stands at X = 10 and
    // turns, so the leader's world path differs from its local one.
    lwsim::Item &rig = null("Rig", {10, 0, 0});
    keyChannel(rig, CH_H, {{0.0, 0.0}, {2.0, kHalfPi}});
    lwsim::Item &leader = null("Leader");
    ASSERT_TRUE(vx.scene().setParent(&leader, &rig));
    keyChannel(leader, CH_X, {{0.0, 0.0}, {2.0, 6.0}});
    keyChannel(leader, CH_B, {{0.0, 0.0}, {2.0, 1.0}});
    keyChannel(leader, CH_ZS, {{0.0, 1.0}, {2.0, 5.0}});
    // The look-back time of distance 0 at 1 s, and what each group holds there.
    const double s = 1.0 - kTenthFrame;
    const lwsim::Vec3 world = worldPosition(leader, s * 30.0);
    struct Case {
        const char *text;
        double x;
    };
    const Case cases[] = {
        {"XMINPATH(Leader,0,t)", world[0]}, {"ZMINPATH(Leader,0,t)", world[2]},
        {"XLMINPATH(Leader,0,t)", 3.0 * s}, {"ZLMINPATH(Leader,0,t)", 0.0},
        {"BMINPATH(Leader,0,t)", 0.5 * s},  {"ZSMINPATH(Leader,0,t)", 1.0 + 2.0 * s},
        {"TMINPATH(Leader,0,t)", s},
    };
    for (const Case &c : cases) EXPECT_NEAR(readX(c.text, 30), c.x, 1e-8) << c.text;
    EXPECT_GT(std::fabs(world[0] - 3.0 * s), 1.0);  // the world and local paths do differ
}

TEST_F(CyclesPaths, TheSameLookBackAskedAgainWalksOnce) {
    lwsim::Item &leader = null("Leader");
    keyChannel(leader, CH_X, {{0.0, 0.0}, {4.0, 20.0}});
    const LWItemID id = leader.id();
    // One walk of about 120 steps and one sample at the found time per call; interactive
    // instances walk for every call.
    auto queries = [&](int interactive, const std::vector<std::string> &texts) {
        moduleState().lookBackCache = LookBackCache{};
        moduleState().interactive = interactive;
        CountingItemInfo::queries.clear();
        lwsim::Item &reader = null("Reader" + std::to_string(readers_++));
        countQueries(attach(reader, texts));
        vx.motionAt(reader, 30);
        moduleState().interactive = 0;
        return CountingItemInfo::count(id, LWIP_W_POSITION);
    };
    const std::vector<std::string> three = {"X=XMINPATH(Leader,2,t)", "Y=YMINPATH(Leader,2,t)",
                                            "Z=ZMINPATH(Leader,2,t)"};
    const int one = queries(0, {"X=XMINPATH(Leader,2,t)"});
    EXPECT_GT(one, 100);
    EXPECT_EQ(queries(0, three), one + 2);
    EXPECT_EQ(queries(1, three), 3 * one);
    // Another distance is another question.
    const int longer = queries(0, {"Y=YMINPATH(Leader,3,t)"});
    EXPECT_GT(longer, one);
    EXPECT_EQ(queries(0, {"X=XMINPATH(Leader,2,t)", "Y=YMINPATH(Leader,3,t)"}), one + longer);
}

TEST_F(CyclesPaths, AWalkFarTooLongStopsAtItsBudget) {
    lwsim::Item &leader = null("Leader");
    keyChannel(leader, CH_X, {{0.0, 0.0}, {1.0, 1.0}});
    // A leader standing still since 1 s, asked a year on: the walk ends after its budget of
    // steps, at the earliest time it reached, instead of walking back for ever.
    const double t = 3.15e7;
    const double expected = t - static_cast<double>(kMaxLookBackSamples) * kTenthFrame;
    EXPECT_NEAR(readX("TMINPATH(Leader,1,31500000)", 0), expected, 1e-3);
    EXPECT_EQ(moduleState().lookBackCache.activeWalks, 0);
}

TEST_F(CyclesPaths, ParsersKeepItemNumbersAndCompiledTexts) {
    lwsim::Item &ball = null("Ball");
    ExprInstance &inst = instance(attach(ball, {}));
    struct Case {
        const char *source;
        int kind, group, component;
        const char *args[4];
        double param1, param2, constArg;
        int timeIsT;
    };
    const Case cases[] = {
        {"XCYCLE(Box,t*2,0,1)", 3, 1, 0, {"Box", "0", "1", "t*2"}, 0, 1, UNSET, 0},
        {"ZSCYCLE(Box,t,0.5,t+1)", 3, 6, 2, {"Box", "0.5", "t+1", "t"}, 0.5, UNSET, UNSET, 0},
        {"PCYCLE(Box,t,-1,2)", 3, 5, 1, {"Box", "-1", "2", "t"}, -1, 2, UNSET, 0},
        {"XMINPATH(Box,2,t)", 4, 8, 0, {"Box", "t", "2", ""}, UNSET, UNSET, 2, 1},
        {"YLMINPATH(Box,2*3,t-1)", 4, 1, 1, {"Box", "t-1", "2*3", ""}, UNSET, UNSET, UNSET, 0},
        {"BMINPATH(Box,1.5,t)", 4, 5, 2, {"Box", "t", "1.5", ""}, UNSET, UNSET, 1.5, 1},
        {"XSMINPATH(Box,1,t)", 4, 6, 0, {"Box", "t", "1", ""}, UNSET, UNSET, 1, 1},
        {"TMINPATH(Box,5,t)", 102, 0, 0, {"Box", "5", "t", ""}, UNSET, UNSET, 5, 1},
        {"TMINPATH(Box,t,2)", 102, 0, 0, {"Box", "t", "2", ""}, UNSET, UNSET, UNSET, 0},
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
        EXPECT_EQ(slot.group, c.group) << c.source;
        EXPECT_EQ(slot.component, c.component) << c.source;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(slot.args[k].view(), c.args[k]) << c.source << " " << k;
        EXPECT_EQ(slot.param1, c.param1) << c.source;
        EXPECT_EQ(slot.param2, c.param2) << c.source;
        EXPECT_EQ(slot.constArg, c.constArg) << c.source;
        EXPECT_EQ(slot.timeIsT, c.timeIsT) << c.source;
    }
    // Nested calls in the driver and the times become slots first; the path functions are
    // claimed before the cycles.
    freeSlots(inst);
    ExprText text("XCYCLE(Box,X(Box,t),0,Y(Box,t))+XMINPATH(Box,Z(Box,t),t)");
    moduleState().compileDepth = 0;
    ASSERT_EQ(compileText(moduleState(), inst, text.span(), 0), 1);
    moduleState().compileDepth = 0;
    EXPECT_EQ(text.view(), "%004+%001");
    EXPECT_EQ(inst.slots[1].args[2].view(), "%000");
    EXPECT_EQ(inst.slots[4].args[3].view(), "%002");
    EXPECT_EQ(inst.slots[4].args[2].view(), "%003");
}

TEST_F(CyclesPaths, SyntaxAndRunTimeErrorsAreReportedAndTheChannelKeepsItsValue) {
    null("Box");
    struct Case {
        const char *text, *message;
    };
    const Case cases[] = {
        {"XCYCLE(Box)", "Error missing comma for XCYCLE((item,drivingfunc,time1,time2)"},
        {"XCYCLE(Box,t)", "Error missing comma for XCYCLE(item,drivingfunc,time1,time2)"},
        {"HCYCLE(Box,t,0)", "Error missing comma for HCYCLE(item,drivingfunc,time1,time2)"},
        {")+XCYCLE(Box,t,0,1", "Error missing comma for XCYCLE(item,drivingfunc,time1,time2)"},
        {"XMINPATH(Box,1)", "Error missing comma for XMINPATH(item,distance,time)"},
        {"ZLMINPATH(Box)", "Error missing comma for ZLMINPATH(item,distance,time)"},
        {")+XMINPATH(Box,1,t", "Error missing closing paren for XMINPATH(item,distance,time)"},
        {"TMINPATH(Box,1)", "Invalid syntax (not enough arguments) for TMINPATH() function"},
        {"XCYCLE(Nope,t,0,1)", "Error, unknown object - Nope"},
        {"XMINPATH(Nope,1,t)", "Error, unknown object - Nope"},
        {"TMINPATH(Nope,1,t)", "Error, unknown object - Nope"},
        {"XCYCLE(Box,Y(Box),0,1)", "Invalid syntax (no comma) for Y(object, time) function"},
    };
    for (const Case &c : cases) {
        vx.host().log().clear();
        moduleState().reportErrors = 1;
        lwsim::Item &reader = null("Reader" + std::to_string(readers_++), {7, 0, 0});
        attach(reader, {std::string("X=") + c.text});
        for (double f : {0.0, 10.0}) EXPECT_NEAR(channelAt(reader, CH_X, f), 7.0, kPrinted) << c.text;
        EXPECT_EQ(errors(), std::vector<std::string>{reader.name() + " | " + c.message}) << c.text;
    }
}

}  // namespace
}  // namespace vantrix::test
