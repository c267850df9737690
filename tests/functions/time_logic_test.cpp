// FT, the event clocks, the comparisons, the logic functions and ABSDEG in expressions,
// evaluated through the simulated Layout (30 frames per second).
#include <string>
#include <vector>

#include "library_fixture.h"

namespace vantrix::test {
namespace {

constexpr double kFrame = 1.0 / 30.0;

class TimeLogic : public LibraryTest {
protected:
    // X of a fresh reader at a frame, for the text.
    double valueOf(const std::string &text, double frame = 0, const std::string &degrees = "0") {
        reader({"X=" + text, "UseDegrees=" + degrees}, {7, 0, 0});
        return channelAt(lastReader(), CH_X, frame);
    }
    // A trigger whose X is 0 up to `from`, 1 from `from` on, and 0 again from `until` (frames).
    lwsim::Item &trigger(const std::string &name, double from, double until = -1) {
        lwsim::Item &item = null(name);
        std::vector<std::pair<double, double>> keys = {{(from - 1) * kFrame, 0.0}, {from * kFrame, 1.0}};
        if (until > from) keys.insert(keys.end(), {{(until - 1) * kFrame, 1.0}, {until * kFrame, 0.0}});
        if (from <= 0) keys = {{0.0, 1.0}};
        keyChannel(item, CH_X, keys);
        return item;
    }
};

TEST_F(TimeLogic, FtBecomesSecondsInTheCompiledText) {
    struct Case {
        const char *text, *compiled;
    };
    // The frame is read as its leading digits: 15.7 is frame 15.
    const Case cases[] = {
        {"FT(30)", "1.000000000"}, {"FT(15.7)", "0.500000000"}, {"FT(45)+FT(0)", "1.500000000+0.000000000"}};
    for (const Case &c : cases) {
        lwsim::HandlerAttachment *h = reader({std::string("X=") + c.text});
        channelAt(lastReader(), CH_X, 0);
        EXPECT_EQ(instance(h).compiledChannelText[CH_X].view(), c.compiled) << c.text;
    }
}

TEST_F(TimeLogic, ComparisonsGiveOneOrZero) {
    null("Two", {2, 0, 0});
    struct Case {
        const char *text;
        double expected;
    };
    const Case cases[] = {
        {"IF(X(Two,t)>=2)", 1}, {"IF(X(Two,t)>=2.5)", 0}, {"IF(3=>2)", 1},  {"IF(2=<3)", 1}, {"IF(3<=2)", 0},
        {"IF(1<>2)", 1},        {"IF(2<>2)", 0},          {"IF(2><3)", 1},  {"IF(1=1)", 1},  {"IF(1=2)", 0},
        {"IF(3>2)", 1},         {"IF(2>3)", 0},           {"IF(1<2)", 1},   {"IF(2<1)", 0},
        {"IF(X(Two,t)*2=4)+10", 11},  // the comparison inside a call's parentheses is not IF's
    };
    for (const Case &c : cases) EXPECT_NEAR(valueOf(c.text), c.expected, kPrinted) << c.text;
    EXPECT_TRUE(errors().empty());
}

TEST_F(TimeLogic, CondComputesBothResultsAndTakesOne) {
    struct Case {
        const char *text;
        double expected;  // 7 is the reader's own X: the text failed
    };
    const Case cases[] = {
        {"COND(1<2,5,6)", 5}, {"COND(1>2,5,6)", 6}, {"COND(2=>2,5,6)", 5}, {"COND(1<>1,5,6)", 6},
        {"COND(1<2,5,#s)", 7},  // the false result cannot be computed, though the comparison holds
        {"COND(1>2,#s,6)", 7},
    };
    for (const Case &c : cases) EXPECT_NEAR(valueOf(c.text), c.expected, kPrinted) << c.text;
}

TEST_F(TimeLogic, LogicTakesEveryNonZeroAsTrue) {
    struct Case {
        const char *text;
        double expected;
    };
    const Case cases[] = {
        {"NOT(0)", 1},     {"NOT(0.0001)", 0}, {"NOT(-3)", 0},  {"AND(2,-1)", 1}, {"AND(2,0)", 0},
        {"AND(0,0)", 0},   {"OR(0,0)", 0},     {"OR(0,-3)", 1}, {"OR(1,1)", 1},   {"AND(NOT(0),OR(0,IF(1<2)))", 1},
    };
    for (const Case &c : cases) EXPECT_NEAR(valueOf(c.text), c.expected, kPrinted) << c.text;
}

TEST_F(TimeLogic, AbsDegBringsAnglesIntoOneTurn) {
    struct Case {
        const char *text, *degrees;
        double expected;
    };
    const Case cases[] = {
        {"ABSDEG(-90)", "1", 270},       {"ABSDEG(359.99995)", "1", 0}, {"ABSDEG(765)", "1", 45},
        {"ABSDEG(-720)", "1", 0},        {"ABSDEG(90)", "1", 90},
        {"ABSDEG(-1.5707963267948966)", "0", 4.712388980},  // radians in, radians out
    };
    for (const Case &c : cases) EXPECT_NEAR(valueOf(c.text, 0, c.degrees), c.expected, kPrinted) << c.text;
}

TEST_F(TimeLogic, EventClocksCountFromTheFrameTheExpressionTurnedTrue) {
    trigger("Late", 10);           // false up to frame 9, true from 10
    trigger("Always", 0);          // true from frame 0: no event
    trigger("Blip", 10, 15);       // true on frames 10 to 14 only
    struct Case {
        const char *text;
        double frame, seconds;
    };
    const Case cases[] = {
        {"EVTIME(X(Late,t))", 9, 0},           {"EVTIME(X(Late,t))", 10, 1 * kFrame},
        {"EVTIME(X(Late,t))", 20, 11 * kFrame}, {"EVTIND(X(Late,t))", 20, 11 * kFrame},
        {"EVONE(X(Late,t))", 20, 11 * kFrame},  {"EVTIME(X(Always,t))", 20, 0},
        {"EVONE(X(Always,t))", 20, 0},          {"EVTIME(X(Blip,t))", 14, 5 * kFrame},
        {"EVTIME(X(Blip,t))", 20, 0},           {"EVONE(X(Blip,t))", 20, 11 * kFrame},
        // At time 0 every clock shows 0, whatever the expression.
        {"EVTIME(X(Always,t))", 0, 0},          {"EVONE(1)", 0, 0},
        {"EVTIND(1)", 0, 0},
    };
    for (const Case &c : cases) {
        // Each case once straight at its frame, and once played up to it frame by frame.
        EXPECT_NEAR(valueOf(c.text, c.frame), c.seconds, kPrinted) << c.text << " at " << c.frame;
        reader({std::string("X=") + c.text});
        double played = 0;
        for (int f = 0; f <= int(c.frame); ++f) played = channelAt(lastReader(), CH_X, f);
        EXPECT_NEAR(played, c.seconds, 1e-8) << c.text << " played to " << c.frame;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(TimeLogic, BetweenFramesOnlyEvTimeCountsThePartOfTheFrame) {
    trigger("Late", 10);
    struct Case {
        const char *text;
        double frame, seconds;
    };
    // At 12.5 the whole frame is 12 and the sub-frame part -0.5 frames; EVTIND leaves it out.
    const Case cases[] = {{"EVTIME(X(Late,t))", 12.5, 2.5 * kFrame}, {"EVTIND(X(Late,t))", 12.5, 3 * kFrame},
                          {"EVONE(X(Late,t))", 12.5, 2.5 * kFrame}};
    for (const Case &c : cases) EXPECT_NEAR(valueOf(c.text, c.frame), c.seconds, kPrinted) << c.text;
}

// The clock reads its own item: each frame it looks at evaluates this instance there again.
TEST_F(TimeLogic, AClockOnItsOwnItemLooksBackOnce) {
    lwsim::Item &self = trigger("Self", 10);
    attach(self, {"Y=EVTIME(X(SELF,t))", "Z=EVONE(X(SELF,t))", "XS=EVTIND(X(SELF,t))+1"});
    struct Case {
        double frame, seconds;
    };
    const Case cases[] = {{300, 291 * kFrame}, {20, 11 * kFrame}, {9, 0}, {10, kFrame}, {11, 2 * kFrame}};
    for (const Case &c : cases) {
        const lwsim::Motion m = vx.motionAt(self, c.frame);
        EXPECT_NEAR(m.position[1], c.seconds, 1e-8) << c.frame;
        EXPECT_NEAR(m.position[2], c.seconds, 1e-8) << c.frame;
        EXPECT_NEAR(m.scaling[0], c.seconds + 1, 1e-8) << c.frame;
    }
}

TEST_F(TimeLogic, EvOneKeepsCountingAfterTheExpressionTurnsFalse) {
    trigger("Blip", 10, 15);
    reader({"X=EVONE(X(Blip,t))", "Y=EVTIME(X(Blip,t))"});
    lwsim::Item &item = lastReader();
    for (int f = 0; f <= 40; ++f) {
        const double once = f < 10 ? 0 : (f - 9) * kFrame;
        const double sinceLast = f < 10 || f >= 15 ? 0 : (f - 9) * kFrame;
        EXPECT_NEAR(channelAt(item, CH_X, f), once, 1e-8) << f;
        EXPECT_NEAR(channelAt(item, CH_Y, f), sinceLast, 1e-8) << f;
    }
}

TEST_F(TimeLogic, AClockSeesItsVariablesAsTheyWereAtEachVisitedTime) {
    trigger("Late", 10);
    struct Case {
        std::vector<std::string> lines;
        int channel;
    };
    // Without computing A again at the earlier frames the clock would see A's present 1 all
    // the way back and report no event.
    const Case cases[] = {
        {{"A=X(Late,t)", "X=EVTIME(#A)"}, CH_X},
        {{"A=X(Late,t)*2", "BV=#A/2", "Y=EVONE(#B)"}, CH_Y},
        {{"A=X(Late,t)", "C=EVTIND(#A)", "Z=#C+100"}, CH_Z},  // a variable's clock sees the ones before it
    };
    for (const Case &c : cases) {
        reader(c.lines);
        const double offset = c.channel == CH_Z ? 100 : 0;
        EXPECT_NEAR(channelAt(lastReader(), c.channel, 20), offset + 11 * kFrame, kPrinted) << c.lines[1];
        EXPECT_NEAR(channelAt(lastReader(), c.channel, 5), offset, kPrinted) << c.lines[1];
    }
}

TEST_F(TimeLogic, AClockWhoseExpressionFailsOnTheWayBackFailsTheText) {
    // Under a parent of no width up to frame 5, XL has no answer there.
    null("Box", {1, 0, 0});
    lwsim::Item &flat = null("Flat");
    keyChannel(flat, CH_XS, {{5 * kFrame, 0.0}, {6 * kFrame, 1.0}});
    lwsim::Item &item = null("Clocked", {7, 0, 0});
    ASSERT_TRUE(vx.scene().setParent(&item, &flat));
    attach(item, {"X=EVTIME(XL(Box,t))", "Y=EVTIME(XL(Box,t))*0+3"});
    EXPECT_NEAR(channelAt(item, CH_X, 20), 7.0, kPrinted);  // its own keyed X: the text failed
    EXPECT_NEAR(channelAt(item, CH_Y, 20), 0.0, kPrinted);
    EXPECT_NEAR(channelAt(item, CH_X, 3), 7.0, kPrinted);
}

TEST_F(TimeLogic, SyntaxErrorsNameTheFunctionsForm) {
    struct Case {
        const char *text, *message;
    };
    const Case cases[] = {
        {")FT(3", "Invalid syntax (no ending paren) for FT(frame) function"},
        {")EVTIME(1", "Invalid syntax (no ending paren) for EVTIME(expression) function"},
        {")EVONE(1", "Invalid syntax (no ending paren) for EVTIME(expression) function"},
        {")EVTIND(1", "Invalid syntax (no ending paren) for EVTIME(expression) function"},
        {")IF(1<2", "Invalid syntax (no ending paren) for IF(expr <=> expr) function"},
        {"IF(12)", "Invalid syntax (no comparison character(s)) for IF(expr <=> expr) function"},
        {"IF(1<=>2)", "Invalid syntax (too many comparison character(s)) for IF(expr <=> expr) function"},
        {")COND(1<2,3,4", "Invalid syntax (no ending paren) for COND(expr,result1,result2) function"},
        {"COND(1<2,3)", "Invalid syntax (missing comma) for COND(expr,result1,result2) function"},
        {"COND(1<2)", "Invalid syntax (missing comma) for COND(expr,result1,result2) function"},
        {"COND(1<2,3,4,5)", "Invalid syntax (missing end paren) for COND(expr,result1,result2) function"},
        {"COND(12,3,4)", "Invalid syntax (no comparison character(s)) for COND(expr,result1,result2) function"},
        {"COND(1<=>2,3,4)", "Invalid syntax (too many comparison character(s)) for COND(expr,result1,result2) function"},
        {")NOT(1", "Invalid syntax (no ending paren) for NOT(expr) function"},
        {")ABSDEG(1", "Invalid syntax (no ending paren) for ABSDEG(expression) function"},
        {"AND(1)", "Invalid syntax (no comma) for AND(expr, expr) function"},
        {")AND(1,2", "Invalid syntax (no ending paren) for AND(expr, expr) function"},
        {"OR(1)", "Invalid syntax (no comma) for OR(expr, expr) function"},
    };
    for (const Case &c : cases) {
        rearmErrors();
        EXPECT_NEAR(valueOf(c.text), 7.0, kPrinted) << c.text;  // the item keeps its own X
        EXPECT_EQ(errorTexts(), std::vector<std::string>{c.message}) << c.text;
    }
}

}  // namespace
}  // namespace vantrix::test
