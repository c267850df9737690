// Path distance, speed, velocity, acceleration and sums of items read by expressions, through
// the simulated Layout (30 frames per second).
#include <cmath>
#include <string>
#include <vector>

#include "library_fixture.h"

namespace vantrix::test {
namespace {

constexpr double kWalked = 1e-7;  // totals of many steps, each printed with nine decimals

// Most totals here are read in two ways: by a fresh reader that jumps straight to the frame, and
// by one reader played forward from frame 0. Both must agree, because a walk goes on from the last
// evaluated time and starts at time 0 when there is none.
class PathDistance : public LibraryTest {
protected:
    // An item moving along one axis from 0 at 5 units a second for two seconds, then still.
    lwsim::Item &mover(const std::string &name, int channel, double speed = 5) {
        lwsim::Item &item = null(name);
        // The second key is at frame 60 with twice the speed as its value, so the default mover
        // ends at 10 and one with speed -5 ends at -10.
        keyChannel(item, channel, {{0.0, 0.0}, {2.0, 2 * speed}});
        return item;
    }
    double valueAt(const std::string &text, double frame, const std::string &degrees = "0") {
        // X stands at 7, which is what a failing text leaves in the channel; the tests of bad
        // times and bad texts look for it.
        reader({"X=" + text, "UseDegrees=" + degrees}, {7, 0, 0});
        return channelAt(lastReader(), CH_X, frame);
    }
};

TEST_F(PathDistance, DistIsThePathLengthInOneStepOrInForwardSteps) {
    mover("Mover", CH_X);
    lwsim::Item &diagonal = null("Diagonal");
    // Together with the Z keys this is a move of (0, 3, -4) in one second, 5 units long. Half a
    // second gives 2.5, and from frame 30 on the distance stays at 5.
    keyChannel(diagonal, CH_Y, {{0.0, 0.0}, {1.0, 3.0}});
    keyChannel(diagonal, CH_Z, {{0.0, 0.0}, {1.0, -4.0}});
    struct Case {
        const char *text;
        double frame, distance;
        int stride;  // frames between evaluations when played forward
    };
    // For t-0.5 at frame 30 the walk ends at half a second, hence 2.5. When that text is played,
    // its first frames ask for times before 0, and these must not add to the total.
    const Case cases[] = {
        {"DIST(Mover,t)", 30, 5, 1},       {"DIST(Mover,t)", 30, 5, 7},   {"DIST(Mover,t)", 0, 0, 1},
        {"DIST(Mover,t)", 90, 10, 4},      // standing still after two seconds adds nothing
        {"DIST(Mover,t-0.5)", 30, 2.5, 1}, {"DIST(Diagonal,t)", 15, 2.5, 1},  // 5 a second along (0, 3, -4)
        {"DIST(Diagonal,t)", 45, 5, 2},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(valueAt(c.text, c.frame), c.distance, kWalked) << c.text << " at " << c.frame;
        reader({std::string("X=") + c.text});
        double played = 0;
        for (int f = 0; f <= int(c.frame); f += c.stride) played = channelAt(lastReader(), CH_X, f);
        // The stride can miss the last frame: steps of 7 end at 28, so frame 30 is read
        // separately.
        played = channelAt(lastReader(), CH_X, c.frame);
        EXPECT_NEAR(played, c.distance, kWalked) << c.text << " every " << c.stride << " frames";
    }
    EXPECT_TRUE(errors().empty());
}

// Counts the position queries to show which part of the path is walked again. Going forward must
// cost only the new frames, and the same time again nothing.
TEST_F(PathDistance, DistStartsAgainFromZeroOnlyWhenTimeGoesBack) {
    lwsim::Item &m = mover("Mover", CH_X);
    lwsim::HandlerAttachment *h = reader({"X=DIST(Mover,t)"});
    countQueries(h);
    struct Case {
        double frame, distance;
        int samples;  // world positions of Mover taken: 8 a frame walked, one more from time 0
    };
    // Frame 60 walks from 0 and takes 481 samples. Frame 30 lies before it, so the walk restarts
    // and takes 241. Frame 90 goes on from 30 with 480 and needs no starting sample, and the
    // second 90 takes none.
    const Case cases[] = {{60, 10, 8 * 60 + 1}, {30, 5, 8 * 30 + 1}, {90, 10, 8 * 60}, {90, 10, 0}};
    for (const Case &c : cases) {
        // Emptied for each case, so the count covers a single evaluation.
        CountingItemInfo::queries.clear();
        EXPECT_NEAR(channelAt(lastReader(), CH_X, c.frame), c.distance, kWalked) << c.frame;
        EXPECT_EQ(CountingItemInfo::count(m.id(), LWIP_W_POSITION), c.samples) << c.frame;
    }
}

// Unlike DIST, the result has a sign: movement along the item's own forward axis counts up,
// movement against it counts down, and sideways movement counts nothing. DIST of the item moving
// backwards is still 5.
TEST_F(PathDistance, OdistCountsAlongTheItemsForwardAxis) {
    mover("Ahead", CH_Z);
    mover("Back", CH_Z, -5);
    mover("Sideways", CH_X);
    // Moves toward -X while facing +X, so it must give -5. Measured along the world's Z axis it
    // would give 0.
    lwsim::Item &turned = mover("TurnedBack", CH_X, -5);  // heading 90: forward is +X
    setChannel(turned, CH_H, kPi / 2);
    struct Case {
        const char *text;
        double distance;
    };
    const Case cases[] = {
        {"ODIST(Ahead,t)", 5}, {"ODIST(Back,t)", -5}, {"ODIST(Sideways,t)", 0}, {"ODIST(TurnedBack,t)", -5},
        {"DIST(Back,t)", 5},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(valueAt(c.text, 30), c.distance, kWalked) << c.text;
        reader({std::string("X=") + c.text});
        for (int f = 0; f < 30; ++f) channelAt(lastReader(), CH_X, f);
        EXPECT_NEAR(channelAt(lastReader(), CH_X, 30), c.distance, kWalked) << c.text << " played";
    }
}

TEST_F(PathDistance, GapIsTheStraightDistanceBetweenTwoPlacesAndTimes) {
    mover("Mover", CH_X);
    null("Post", {0, 3, 0});
    struct Case {
        const char *text;
        double frame, gap;
    };
    // At frame 24 the mover is at 0.8 * 5 = 4, and with the post at height 3 the gap is 5. FT(60)
    // stands for 2 seconds, where the mover is at 10, so the last gap is the root of 100 + 9.
    const Case cases[] = {
        {"GAP(Mover,t,Post,t)", 24, 5},     // (4, 0, 0) to (0, 3, 0)
        {"GAP(Mover,t,Mover,t-1)", 45, 5},  // the last second's straight distance
        {"GAP(Post,0,Mover,FT(60))", 0, std::sqrt(109.0)},
    };
    for (const Case &c : cases) EXPECT_NEAR(valueAt(c.text, c.frame), c.gap, kPrinted) << c.text;
    // SELF a second apart: the item's own path over the last second, wherever it goes.
    lwsim::Item &self = mover("Walker", CH_X);
    // Written to the XS channel, so that the keyed X, which the expression itself reads, stays as
    // it is.
    attach(self, {"XS=GAP(SELF,t,SELF,t-1)"});
    EXPECT_NEAR(channelAt(self, CH_XS, 45), 5.0, kPrinted);
    EXPECT_NEAR(channelAt(self, CH_XS, 15), 2.5, kPrinted);  // before 0 it stood at 0
}

TEST_F(PathDistance, SpeedsAreUnitsPerSecondLocalOrWorld) {
    // The parent's scale doubles the child's movement in the world: SPEED reads 5 and SPEEDW reads
    // 10.
    lwsim::Item &big = null("Big", {}, {}, {2, 2, 2});
    lwsim::Item &m = mover("Child", CH_X);
    ASSERT_TRUE(vx.scene().setParent(&m, &big));
    lwsim::Item &faster = null("Faster");
    keyChannel(faster, CH_X, {{0.0, 0.0}, {1.0, 1.0}, {2.0, 3.0}});
    struct Case {
        const char *text;
        double frame, value;
    };
    // Speed is taken over the frame that follows the time, so Faster already reads 2 at frame 30.
    // At frame 29 the next two steps run at 1 and 2 units a second, and that change in 1/30 second
    // gives 30. For Child at frame 59 the world speed drops from 10 to 0, giving -300.
    const Case cases[] = {
        {"SPEED(Child,t)", 15, 5},  {"SPEEDW(Child,t)", 15, 10}, {"SPDCHNG(Child,t)", 15, 0},
        {"SPEED(Child,t)", 75, 0},  {"SPEED(Faster,t)", 30, 2},
        {"SPDCHNG(Faster,t)", 29, 30},  // from 1 to 2 a second in one frame
        {"SPDCHNGW(Child,t)", 59, -300},                                                       // stops in one frame
    };
    for (const Case &c : cases) EXPECT_NEAR(valueAt(c.text, c.frame), c.value, 1e-6) << c.text << " at " << c.frame;
}

TEST_F(PathDistance, VelocityAndAccelerationOfChannels) {
    mover("Mover", CH_X);
    lwsim::Item &turn = null("Turn");
    // The angle difference has to go the short way round: 2 degrees in 1/30 second is 60 a second,
    // where -358 degrees would give -10740.
    keyChannel(turn, CH_H, {{0.0, 359 * kDegree}, {1.0 / 30, 361 * kDegree}});  // 359 to 1 in a frame
    lwsim::Item &back = null("Back");
    keyChannel(back, CH_H, {{0.0, 1 * kDegree}, {1.0 / 30, -1 * kDegree}});     // 1 to 359 in a frame
    lwsim::Item &reversing = null("Reversing");
    keyChannel(reversing, CH_X, {{0.0, 0.0}, {10.0 / 30, 1.0}, {20.0 / 30, 0.0}});
    lwsim::Item &faster = null("Faster");
    keyChannel(faster, CH_X, {{0.0, 0.0}, {1.0, 1.0}, {2.0, 3.0}});
    struct Case {
        const char *text, *degrees;
        double frame, value;
    };
    // Acceleration compares the sizes of two neighbouring steps. Reversing moves 0.1 forward and
    // then 0.1 back around frame 10, which gives 0; with signs it would be -180. For Turn a step
    // of 2 degrees is followed by none, so the result is -2 * 30 * 30 = -1800.
    const Case cases[] = {
        {"VX(Mover,t)", "0", 15, 5},         {"VXW(Mover,t)", "0", 15, 5},    {"VY(Mover,t)", "0", 15, 0},
        {"VH(Turn,t)", "1", 0, 60},          {"VH(Turn,t)", "0", 0, 60 * kDegree},
        {"VH(Back,t)", "1", 0, -60},         {"AX(Mover,t)", "0", 15, 0},
        {"AX(Reversing,t)", "0", 9, 0},      // reverses at constant speed: the steps keep their size
        {"AX(Faster,t)", "0", 29, 30},       {"AXW(Faster,t)", "0", 29, 30},  {"AX(Faster,t)", "0", 59, -60},
        {"AH(Turn,t)", "1", 0, -1800},       // 2 degrees, then none, in one frame
        {"VXS(Mover,t)", "0", 15, 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(valueAt(c.text, c.frame, c.degrees), c.value, 1e-6) << c.text << " at " << c.frame;
}

// For an item that stands still the sum is the channel value times the frame number: 2 * 30 = 60
// at frame 30, and 0 at frame 0. Angles are summed in the unit the reader is set to, 2700 degrees
// or 30 * pi / 2.
TEST_F(PathDistance, SumsAddTheChannelOncePerFrame) {
    null("Standing", {2, 0, 0}, {90 * kDegree, 0, 0}, {3, 3, 3});
    struct Case {
        const char *text, *degrees;
        double frame, sum;
    };
    const Case cases[] = {
        {"SUMX(Standing,t)", "0", 30, 60},  {"SUMX(Standing,t)", "0", 0, 0},   {"SUMXW(Standing,t)", "0", 15, 30},
        {"SUMXS(Standing,t)", "0", 10, 30}, {"SUMH(Standing,t)", "1", 30, 2700},
        {"SUMH(Standing,t)", "0", 30, 30 * kPi / 2},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(valueAt(c.text, c.frame, c.degrees), c.sum, kWalked) << c.text;
        reader({std::string("X=") + c.text, std::string("UseDegrees=") + c.degrees});
        for (int f = 0; f < int(c.frame); ++f) channelAt(lastReader(), CH_X, f);
        EXPECT_NEAR(channelAt(lastReader(), CH_X, c.frame), c.sum, kWalked) << c.text << " played";
    }
}

TEST_F(PathDistance, TimesNoSceneReachesFailTheTextInsteadOfWalking) {
    mover("Mover", CH_X);
    // Times too far away in either direction and a division by zero make the text fail, so the
    // reader keeps its 7.
    const char *texts[] = {"DIST(Mover,1e300)", "ODIST(Mover,2e6)", "SUMX(Mover,-2e6)", "DIST(Mover,1/0)"};
    for (const char *text : texts) EXPECT_NEAR(valueAt(text, 3), 7.0, kPrinted) << text;
    // 1000 seconds are 30000 frames of walking, and the total is still 10 because the mover stops
    // after two seconds.
    EXPECT_NEAR(valueAt("DIST(Mover,1e3)", 3), 10.0, kWalked);  // far, but within reach
}

TEST_F(PathDistance, UnknownItemsAndSyntaxErrorsAreReported) {
    struct Case {
        const char *text, *message;
    };
    // The name in a message can differ from the one written: ODIST reports as DIST, and SPEEDW and
    // SPDCHNG report as SPEED, while VX, AZW and SUMH keep their own. When both items of GAP are
    // unknown, only the first is named.
    const Case cases[] = {
        {"DIST(Nope,t)", "Error, unknown object - Nope"},
        {"SUMY(Nope,t)", "Error, unknown object - Nope"},
        {"GAP(SELF,t,Nope,t)", "Error, unknown object - Nope"},
        {"GAP(Nope1,t,Nope2,t)", "Error, unknown object - Nope1"},
        {"DIST(Box)", "Invalid syntax (no comma) for DIST(object, time) function"},
        {")DIST(Box,t", "Invalid syntax (no ending paren) for DIST(object, time) function"},
        {"ODIST(Box)", "Invalid syntax (no comma) for DIST(object, time) function"},
        {"SPEEDW(Box)", "Invalid syntax (no comma) for SPEED(object, time) function"},
        {")SPDCHNG(Box,t", "Invalid syntax (no ending paren) for SPEED(object, time) function"},
        {"VX(Box)", "Invalid syntax (no comma) for VX(object, time) function"},
        {")AZW(Box,t", "Invalid syntax (no ending paren) for AZW(object, time) function"},
        {"SUMH(Box)", "Invalid syntax (no comma) for SUMH(object, time) function"},
        {"GAP(Box,t,Box)", "Invalid syntax (missing comma) for GAP(object1, time1, object2, time2) function"},
        {")GAP(Box,t,Box,t", "Invalid syntax (missing comma) for GAP(object1, time1, object2, time2) function"},
    };
    for (const Case &c : cases) {
        // Without this, the message of one case would keep the following ones from being reported.
        rearmErrors();
        EXPECT_NEAR(valueAt(c.text, 3), 7.0, kPrinted) << c.text;
        EXPECT_EQ(errorTexts(), std::vector<std::string>{c.message}) << c.text;
    }
}

}  // namespace
}  // namespace vantrix::test
