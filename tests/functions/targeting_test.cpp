// TARGET, MATCH, MOVEVEC and CRUISE in the special text, through the simulated Layout.
#include <cmath>
#include <string>
#include <vector>

#include "library_fixture.h"

namespace vantrix::test {
namespace {

constexpr double kAngle = 1e-7;  // acos near 1 magnifies the last bit of a cosine

// Evaluates items through the whole session, so each check sees the motion after keys, channel
// texts and special text have all been applied.
class Targeting : public LibraryTest {
protected:
    lwsim::Motion motionOf(const lwsim::Item &item, double frame) { return vx.motionAt(item, frame); }
};

// Pins the sign rules: a target on +X needs a positive heading and a target below needs a positive
// pitch. Each pointer has no parent, so the world offset alone decides both angles.
TEST_F(Targeting, TargetTurnsPlusZAtTheOtherItem) {
    struct Case {
        const char *name;
        lwsim::Vec3 offset;  // of the target from the pointer
        // With 0 the expected angles lie from 0 up to 2 pi, with 1 a negative angle stays
        // negative: the target on the left gives 3 pi/2 in the first case and -pi/2 in the second.
        int rotContinuity;
        double heading, pitch;
    };
    // Makes the drop of DownRightAhead equal to its horizontal distance, hypot(1, 1), so the pitch
    // is exactly pi/4.
    const double r = std::sqrt(2.0);
    const Case cases[] = {
        {"Ahead", {0, 0, 5}, 0, 0, 0},
        {"Right", {5, 0, 0}, 0, kPi / 2, 0},
        {"Left", {-5, 0, 0}, 0, 3 * kPi / 2, 0},
        {"LeftRC", {-5, 0, 0}, 1, -kPi / 2, 0},
        {"Above", {0, 5, 0}, 0, 0, 3 * kPi / 2},
        {"AboveRC", {0, 5, 0}, 1, 0, -kPi / 2},
        {"Below", {0, -5, 0}, 0, 0, kPi / 2},
        {"BehindLeft", {-1, 0, -1}, 0, 2 * kPi - 3 * kPi / 4, 0},
        {"DownRightAhead", {1, -r, 1}, 0, kPi / 4, kPi / 4},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Every pair stands at a different X, so a result that used the target's place instead of
        // the offset between the two would fail.
        const lwsim::Vec3 at = {1.0 + n, 2, 3};
        null(c.name, {at[0] + c.offset[0], at[1] + c.offset[1], at[2] + c.offset[2]});
        // The keyed heading of 0.3 is none of the expected ones, so a TARGET that did nothing
        // would fail every case; the keyed bank of 0.2 has to come through unchanged.
        lwsim::Item &pointer = null("Pointer" + std::to_string(n++), at, {0.3, 0, 0.2});
        attach(pointer, {std::string("SPECIAL=TARGET(") + c.name + ",t)",
                         "RotContinuity=" + std::to_string(c.rotContinuity)});
        const lwsim::Motion m = motionOf(pointer, 0);
        EXPECT_NEAR(m.rotation[0], c.heading, kAngle) << c.name;
        EXPECT_NEAR(m.rotation[1], c.pitch, kAngle) << c.name;
        EXPECT_NEAR(m.rotation[2], 0.2, kPrinted) << c.name;  // bank untouched
        EXPECT_NEAR(m.position[0], at[0], kPrinted) << c.name;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(Targeting, TargetLooksFromInsideItsParentsFrame) {
    // The parent's heading of 90 degrees turns +Z onto world +X: a target at world +X is ahead.
    lwsim::Item &base = null("Base", {10, 0, 0}, {kPi / 2, 0, 0});
    // World (18, 0, 0) less Base's (10, 0, 0) is 8 along world +X, which is Base's own +Z.
    null("Goal", {10 + 8, 0, 0});
    lwsim::Item &pointer = null("Pointer");
    ASSERT_TRUE(vx.scene().setParent(&pointer, &base));
    lwsim::Item &mover = null("Mover");
    keyChannel(mover, CH_Z, {{0.0, 0.0}, {1.0, 10.0}});
    // From (1, 0, -1) the way to (0, 0, 8) is (-1, 0, 9), a heading of -atan2(1, 9), about -0.111,
    // which wraps to about 6.173. The keyed place at the origin would give 0 instead.
    attach(pointer, {"SPECIAL=TARGET(Goal,t)", "X=1", "Z=-1"});  // its own place as this frame computed it
    const lwsim::Motion m = motionOf(pointer, 0);
    // In Base's frame Goal is at (0, 0, 8) and Pointer at (1, 0, -1): ahead and a little left.
    EXPECT_NEAR(m.rotation[0], 2 * kPi - std::atan2(1.0, 9.0), kAngle);
    EXPECT_NEAR(m.rotation[1], 0.0, kAngle);
    // A target time: the mover one second later is 10 ahead of where it starts.
    lwsim::Item &watcher = null("Watcher", {0, 10, 0});
    attach(watcher, {"SPECIAL=TARGET(Mover,t+1)"});
    // One second on, the mover is at (0, 0, 10): 10 ahead and 10 below the watcher, so the pitch
    // is 45 degrees. At the current time it would be straight below.
    EXPECT_NEAR(motionOf(watcher, 0).rotation[1], kPi / 4, kAngle);
}

TEST_F(Targeting, TargetRefusesWhatHasNoAnswer) {
    null("Goal", {0, 0, 5});
    struct Case {
        int depth;        // items in the chain, the pointer included
        double flatAxis;  // a parent scaled to 0 on X when 0
        const char *message;
    };
    // The first two cases sit on either side of the depth limit: a chain of 254 items still aims,
    // one of 255 is refused.
    const Case cases[] = {
        {254, 1, nullptr},
        {255, 1, "TARGET requires hierarchies no deeper than 255 items"},
        {2, 0, "Cannot perform TARGET with 0-scaling in hierarchy"},
    };
    int n = 0;
    for (const Case &c : cases) {
        rearmErrors();
        lwsim::Item *parent = nullptr;
        // Builds depth - 1 parents, as the pointer is the last item of the chain; a depth of 2
        // gives a single parent.
        for (int k = 0; k + 1 < c.depth; ++k) {
            lwsim::Item &level = null("Level" + std::to_string(n) + "_" + std::to_string(k), {}, {}, {c.flatAxis, 1, 1});
            if (parent) {
                ASSERT_TRUE(vx.scene().setParent(&level, parent));
            }
            parent = &level;
        }
        // Levels of scale 1 at the origin leave the frame as it is, so Goal lies straight ahead
        // and a working TARGET turns the keyed 0.4 into 0. A refused one must leave 0.4.
        lwsim::Item &pointer = null("Deep" + std::to_string(n++), {0, 0, -5}, {0.4, 0.1, 0});
        ASSERT_TRUE(vx.scene().setParent(&pointer, parent));
        attach(pointer, {"SPECIAL=TARGET(Goal,t)"});
        const lwsim::Motion m = motionOf(pointer, 0);
        if (c.message) {
            EXPECT_NEAR(m.rotation[0], 0.4, kPrinted) << c.depth;  // the keyed heading
            EXPECT_EQ(errorTexts(), std::vector<std::string>{c.message}) << c.depth;
        } else {
            EXPECT_NEAR(m.rotation[0], 0.0, kAngle) << c.depth;
            EXPECT_TRUE(errorTexts().empty()) << c.depth;
        }
    }
}

TEST_F(Targeting, MatchTakesTheOtherItemsPlaceAndOrientation) {
    struct Case {
        const char *name;
        lwsim::Vec3 rotation;
        double heading, pitch, bank;
    };
    // At a pitch straight up or down, heading and bank turn about the same axis, so only their
    // combination is fixed; both are expected as 0 there. Negative angles come back wrapped, such
    // as -40 degrees as 320.
    const Case cases[] = {
        {"Down", {0, kPi / 2, 0}, 0, kPi / 2, 0},  // forward axis straight down
        {"Up", {0, -kPi / 2, 0}, 0, 3 * kPi / 2, 0},
        {"Turned", {30 * kDegree, 0, 20 * kDegree}, 30 * kDegree, 0, 20 * kDegree},
        {"TurnedBack", {-30 * kDegree, 0, -20 * kDegree}, 330 * kDegree, 0, 340 * kDegree},
        {"Nodding", {0, -40 * kDegree, 0}, 0, 320 * kDegree, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        null(c.name, {1, 2, 3}, c.rotation);
        // Starts away from the matched item in every coordinate, so the position checks can't pass
        // on its own keys.
        lwsim::Item &follower = null("Follower" + std::to_string(n++), {5, 5, 5});
        attach(follower, {std::string("SPECIAL=MATCH(") + c.name + ",t)"});
        const lwsim::Motion m = motionOf(follower, 0);
        EXPECT_NEAR(m.rotation[0], c.heading, kAngle) << c.name;
        EXPECT_NEAR(m.rotation[1], c.pitch, kAngle) << c.name;
        EXPECT_NEAR(m.rotation[2], c.bank, kAngle) << c.name;
        EXPECT_NEAR(m.position[0], 1.0, kPrinted) << c.name;
        EXPECT_NEAR(m.position[2], 3.0, kPrinted) << c.name;
    }
}

TEST_F(Targeting, MoveVecIntegratesTheVelocityAlongTheHeading) {
    struct Case {
        std::vector<std::string> lines;
        lwsim::Vec3 rotation;
        double frame;
        lwsim::Vec3 position;
    };
    // At 30 frames a second, frame 15 is half a second: speed 2 moves an item 1 unit, from X = 1
    // to 2. For v = t the 150 steps of 1/150 s take the speed at their start: 149 x 150 / 2 / 150²
    // = 0.5 - 1/300. With t-1, frame 45 integrates only half a second.
    const Case cases[] = {
        {{"SPECIAL=MOVEVEC(2,t)"}, {}, 30, {1, 0, 2}},  // 2 a second along +Z from (1, 0, 0)
        {{"SPECIAL=MOVEVEC(2,t)"}, {}, 0, {1, 0, 0}},
        {{"SPECIAL=MOVEVEC(2,t)"}, {kPi / 2, 0, 0}, 15, {2, 0, 0}},          // keyed heading: along +X
        {{"SPECIAL=MOVEVEC(2,t)", "H=90", "UseDegrees=1"}, {}, 15, {2, 0, 0}},  // the heading text, in degrees
        {{"SPECIAL=MOVEVEC(#A,t)", "A=4"}, {}, 15, {1, 0, 2}},
        {{"SPECIAL=MOVEVEC(t,t)"}, {}, 30, {1, 0, 0.5 - 1.0 / 300}},  // v = s, sampled at each fifth of a frame
        {{"SPECIAL=MOVEVEC(2,t-1)"}, {}, 45, {1, 0, 1}},
    };
    int n = 0;
    for (const Case &c : cases) {
        lwsim::Item &item = null("Mover" + std::to_string(n++), {1, 0, 0}, c.rotation);
        attach(item, c.lines);
        const lwsim::Motion direct = motionOf(item, c.frame);
        // A second item with the same texts goes through every earlier frame first. It must end
        // where the direct jump did, so the result can't depend on which frames were asked for
        // before.
        lwsim::Item &played = null("Played" + std::to_string(n), {1, 0, 0}, c.rotation);
        attach(played, c.lines);
        for (int f = 0; f < int(c.frame); ++f) motionOf(played, f);
        const lwsim::Motion stepped = motionOf(played, c.frame);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(direct.position[std::size_t(k)], c.position[std::size_t(k)], 1e-7) << c.lines[0] << " " << k;
            EXPECT_NEAR(stepped.position[std::size_t(k)], c.position[std::size_t(k)], 1e-7) << c.lines[0] << " " << k;
        }
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(Targeting, MoveVecToATimeNoSceneReachesKeepsTheFramesPosition) {
    lwsim::Item &item = null("Far", {1, 2, 3});
    // Stepping to such a time would never end. The position must remain what this frame computed,
    // Y from its text and Z from its key, with no movement added.
    attach(item, {"SPECIAL=MOVEVEC(2,1e300)", "Y=5"});
    const lwsim::Motion m = motionOf(item, 10);
    EXPECT_NEAR(m.position[1], 5.0, kPrinted);
    EXPECT_NEAR(m.position[2], 3.0, kPrinted);
}

TEST_F(Targeting, MoveVecStartsAgainWhenTimeGoesBack) {
    lwsim::Item &item = null("Mover", {0, 0, 0});
    attach(item, {"SPECIAL=MOVEVEC(3,t)"});
    // The step from 60 to 15 is the one that matters: distance already summed up to 6 must be
    // dropped for 1.5, and 45 then has to go on correctly from there.
    const double frames[] = {30, 60, 15, 45};
    for (double f : frames) EXPECT_NEAR(motionOf(item, f).position[2], 3 * f / 30, 1e-7) << f;
}

TEST_F(Targeting, CruiseIsAcceptedAndDoesNothing) {
    lwsim::Item &item = null("Cruiser", {1, 2, 3}, {0.5, 0, 0});
    attach(item, {"SPECIAL=CRUISE(10,2)", "Y=5"});
    const lwsim::Motion m = motionOf(item, 12);
    EXPECT_NEAR(m.position[0], 1.0, kPrinted);
    EXPECT_NEAR(m.position[1], 5.0, kPrinted);
    EXPECT_NEAR(m.rotation[0], 0.5, kPrinted);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Targeting, OneSpecialTextServesItsFunctionsFromTheFirstPlaceholder) {
    null("Goal", {5, 0, 0});
    lwsim::Item &item = null("Both");
    lwsim::HandlerAttachment *h = attach(item, {"SPECIAL=TARGET(Goal,t);MOVEVEC(2,t)"});
    // Goal is to the right, hence a quarter turn; at frame 0 MOVEVEC has no time to integrate.
    EXPECT_NEAR(motionOf(item, 0).rotation[0], kPi / 2, kPrinted);
    EXPECT_EQ(instance(h).targetCursor, instance(h).moveVecCursor);
}

TEST_F(Targeting, UnknownItemsAndSyntaxErrorsAreReported) {
    struct Case {
        const char *special, *message;
    };
    // The leading parenthesis in the "no ending paren" cases evens out the count of the whole
    // text. Without it, the general message about unbalanced parentheses would come before the
    // function's own.
    const Case cases[] = {
        {"TARGET(Nope,t)", "No matching object for TARGET(object, time) function"},
        {"MATCH(Nope,t)", "No matching object for MATCH(object, time) function"},
        {"TARGET(Goal)", "Invalid syntax (no comma) for TARGET(item, time) function"},
        {")TARGET(Goal,t", "Invalid syntax (no ending paren) for TARGET(item, time) function"},
        {"MATCH(Goal)", "Invalid syntax (no comma) for MATCH(item, time) function"},
        {")MATCH(Goal,t", "Invalid syntax (no ending paren) for MATCH(item, time) function"},
        {"MOVEVEC(2)", "Invalid syntax (no comma) for MOVEVEC(scalefac, time) function"},
        {")MOVEVEC(2,t", "Invalid syntax (no ending paren) for MOVEVEC(scalefac, time) function"},
        {"CRUISE(2)", "Invalid syntax (no comma) for CRUZCTRL(lastframe,vel_expr) function"},
        {")CRUISE(2,t", "Invalid syntax (no ending paren) for CRUZCTRL(lastframe,vel_expr) function"},
    };
    int n = 0;
    for (const Case &c : cases) {
        rearmErrors();
        lwsim::Item &item = null("Special" + std::to_string(n++), {1, 2, 3}, {0.5, 0.25, 0});
        attach(item, {std::string("SPECIAL=") + c.special});
        const lwsim::Motion m = motionOf(item, 4);
        // A special text that fails must leave the keyed position and heading in place, and report
        // exactly one message.
        EXPECT_NEAR(m.position[2], 3.0, kPrinted) << c.special;
        EXPECT_NEAR(m.rotation[0], 0.5, kPrinted) << c.special;
        EXPECT_EQ(errorTexts(), std::vector<std::string>{c.message}) << c.special;
    }
}

}  // namespace
}  // namespace vantrix::test
