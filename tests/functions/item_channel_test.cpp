// Position, rotation, scaling, world and local coordinates, axes and motion direction of
// items read by expressions, evaluated through the simulated Layout.
#include <cmath>
#include <string>

#include "item_fixture.h"

namespace vantrix::test {
namespace {

constexpr double kPrinted = 1e-9;  // numbers pass through texts with nine decimals

// Adds nothing to ItemFunctionTest but its own suite name. GoogleTest builds a new fixture object
// for each test, so every test starts with its own session, cleared query counts and lieAbout
// reset by the base constructor.
class ItemChannels : public ItemFunctionTest {
protected:
};

TEST_F(ItemChannels, AnItemFollowsAnotherHalfASecondLateAtTwiceItsX) {
    lwsim::Item &box = null("Box");
    keyChannel(box, CH_X, {{0.0, 0.0}, {2.0, 4.0}});
    lwsim::Item &ball = null("Ball");
    attach(ball, {"X=X(Box,t-0.5)*2"});
    struct Case {
        double frame, x;
    };
    // Box's X is 2 t between its keys and 0 before them.
    const Case cases[] = {{0, 0.0}, {15, 0.0}, {30, 2.0}, {45, 4.0}, {60, 6.0}, {75, 8.0}};
    // Frame 75 is 2.5 s, so the text reads Box at 2.0 s, where X is 4, and doubles it to 8. Frames
    // 0 and 15 read Box at -0.5 s and 0 s, which both give 0.
    for (const Case &c : cases) EXPECT_NEAR(channelAt(ball, CH_X, c.frame), c.x, kPrinted) << c.frame;
    EXPECT_TRUE(errors().empty());
}

TEST_F(ItemChannels, OneCallInTwoTextsSamplesOncePerFrame) {
    null("Box", {3, 0, 0});
    lwsim::Item &ball = null("Ball", {5, 0, 0});
    // Four texts hold just two distinct calls, X(Box,t) and X(SELF,t), so they need two slots.
    // Ball is keyed at X = 5 but its X text makes that 3 + 1 = 4; Z = 4 + 1 = 5 and XS = 4 * 2 = 8
    // therefore prove that SELF gives the computed X, since the keyed one would give 6 and 10.
    lwsim::HandlerAttachment *h = attach(ball, {"X=X(Box,t)+1", "Y=X(Box,t)*2", "Z=X(SELF,t)+1", "XS=X(SELF,t)*2"});
    countQueries(h);
    const LWItemID box = vx.scene().findByName("Box")->id();
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_NEAR(channelAt(ball, CH_X, frame), 4.0, kPrinted);
        EXPECT_NEAR(channelAt(ball, CH_Y, frame), 6.0, kPrinted);
        // SELF is the instance's own item: its X as the X text has just computed it, read
        // once for the two texts.
        EXPECT_NEAR(channelAt(ball, CH_Z, frame), 5.0, kPrinted);
        EXPECT_NEAR(channelAt(ball, CH_XS, frame), 8.0, kPrinted);
        // The counts are not cleared inside the loop and frames start at 1, so a total equal to
        // the frame number means one sample of Box per frame, although channelAt asks for Ball's
        // motion four times in each.
        EXPECT_EQ(CountingItemInfo::count(box, LWIP_POSITION), frame);
    }
    EXPECT_EQ(instance(h).slotCount, 2);
    // The instance's own values come from the instance, not from a host query.
    EXPECT_EQ(CountingItemInfo::count(ball.id(), LWIP_POSITION), 0);
}

// Reading the instance's own item, or an item that reads it back, at another time makes the
// host evaluate this instance there while it is busy here: what it has computed so far stays.
TEST_F(ItemChannels, ReadingAtAnotherTimeLeavesTheEvaluationInProgressAlone) {
    lwsim::Item &self = null("Self");
    keyChannel(self, CH_Y, {{0.0, 0.0}, {2.0, 4.0}});
    // X reads this same item half a second back, which makes the host run this instance again at
    // t-0.5 before the outer X is finished. Z and XS come after that nested run and show whether
    // it disturbed the computed X or the variable A.
    attach(self, {"A=5", "X=Y(SELF,t-0.5)+10", "Z=X(SELF,t)", "XS=#A"});
    lwsim::Item &a = null("A");
    keyChannel(a, CH_Y, {{0.0, 0.0}, {2.0, 4.0}});
    // The loop here goes through a second item: A asks for B half a second ago, and B's text asks
    // for A's Y at that earlier time. The variable A is given after the ZS text that uses it, and
    // ZS is still expected to be 3.
    attach(a, {"X=X(B,t-0.5)+1", "ZS=#A", "A=3"});
    lwsim::Item &b = null("B");
    attach(b, {"X=Y(A,t)"});
    for (double frame : {30.0, 45.0, 60.0}) {
        const double t = frame / 30.0;
        const lwsim::Motion m = vx.motionAt(self, frame);
        EXPECT_NEAR(m.position[0], 2 * (t - 0.5) + 10, kPrinted) << frame;
        EXPECT_NEAR(m.position[1], 2 * t, kPrinted) << frame;  // its own keyed Y, of this time
        // At frame 30 the outer X is 2 * 0.5 + 10 = 11, while the nested run at 0.5 s computes 2 *
        // 0 + 10 = 10. A Z of 10 would mean that the nested run had overwritten the outer result.
        EXPECT_NEAR(m.position[2], 2 * (t - 0.5) + 10, kPrinted) << frame;  // X as just computed
        EXPECT_NEAR(m.scaling[0], 5.0, kPrinted) << frame;
        const lwsim::Motion ma = vx.motionAt(a, frame);
        EXPECT_NEAR(ma.position[0], 2 * (t - 0.5) + 1, kPrinted) << frame;  // B half a second ago
        EXPECT_NEAR(ma.position[1], 2 * t, kPrinted) << frame;
        EXPECT_NEAR(ma.scaling[2], 3.0, kPrinted) << frame;
    }
}

TEST_F(ItemChannels, RotationsFollowTheInstancesDegreeSetting) {
    // The angles are 90, -30 and 45 degrees given in radians. The expected radian values below are
    // written with nine decimals, which is within kPrinted of the exact ones.
    null("Null", {}, {kHalfPi, -kHalfPi / 3, kHalfPi / 2});
    struct Case {
        int useDegrees;
        const char *text;
        double expected;
    };
    const Case cases[] = {
        {1, "H(Null,t)", 90.0},          {0, "H(Null,t)", 1.570796327}, {1, "P(Null,t)", -30.0},
        {0, "P(Null,t)", -0.523598776},  {1, "B(Null,t)", 45.0},        {0, "B(Null,t)", 0.785398163},
        {11, "H(Null,t)", 90.0},  // the setting counts modulo 10
        {1, "XS(Null,t)", 1.0},   // not an angle
    };
    for (const Case &c : cases) {
        lwsim::Item &reader = null(std::string("Reader") + std::to_string(c.useDegrees) + c.text);
        attach(reader, {std::string("X=") + c.text, "UseDegrees=" + std::to_string(c.useDegrees)});
        // The angle is written to X, a position channel, so the number is compared just as the
        // text produced it, without the host treating it as a rotation.
        EXPECT_NEAR(channelAt(reader, CH_X, 0), c.expected, kPrinted) << c.text << " " << c.useDegrees;
    }
}

TEST_F(ItemChannels, AnotherInstancesJustComputedValuesAreReused) {
    lwsim::Item &leader = null("Leader", {1, 0, 0});
    attach(leader, {"X=5", "H=30", "YS=2", "UseDegrees=1"});
    lwsim::Item &follower = null("Follower");
    // Follower sets no UseDegrees while Leader does, so Leader's H of 30 degrees has to arrive
    // here as 0.523598776 radians, whether it is reused from Leader's instance or asked of the
    // host.
    lwsim::HandlerAttachment *h = attach(follower, {"X=X(Leader,t)", "Y=H(Leader,t)", "Z=YS(Leader,t)"});
    countQueries(h);
    // Only queries made through Follower's counting view get the false answer, and only for
    // LWIP_POSITION. An X of 5 thus shows that Leader's instance supplied the value, and 99 shows
    // that the host was asked.
    CountingItemInfo::lieAbout = leader.id();  // a host answer for Leader's position reads 99
    struct Case {
        double frame;
        bool leaderFirst;
        double x;
    };
    const Case cases[] = {{10, true, 5.0}, {20, false, 99.0}, {30, true, 5.0}};
    for (const Case &c : cases) {
        if (c.leaderFirst) {
            // Besides checking the value, this call makes Leader compute its channels at this
            // frame, which is what Follower can then reuse. At frame 20 it is left out, and the
            // values Leader computed for frame 10 must not be taken instead.
            EXPECT_NEAR(channelAt(leader, CH_X, c.frame), 5.0, kPrinted);
        }
        EXPECT_NEAR(channelAt(follower, CH_X, c.frame), c.x, kPrinted) << c.frame;
        EXPECT_NEAR(channelAt(follower, CH_Y, c.frame), 0.523598776, kPrinted) << c.frame;  // radians here
        EXPECT_NEAR(channelAt(follower, CH_Z, c.frame), 2.0, kPrinted) << c.frame;
    }
}

TEST_F(ItemChannels, LocalCoordinatesPutTheInstancesItemOnTheTarget) {
    // Rig's heading of 90 degrees turns Box's offset of 2 along +Z onto +X, so Box stands at world
    // (3, 2, 3) at frame 0. Its keyed Y adds 1.5 at frame 15 and 3 at frame 30.
    lwsim::Item &rig = null("Rig", {1, 2, 3}, {kHalfPi, 0, 0}, {1, 1, 1});
    lwsim::Item &box = null("Box", {0, 0, 2});
    ASSERT_TRUE(vx.scene().setParent(&box, &rig));
    keyChannel(box, CH_Y, {{0.0, 0.0}, {1.0, 3.0}});

    struct Case {
        const char *name;
        lwsim::Vec3 position, rotation, scaling, pivot;
        bool parented;
    };
    const Case cases[] = {
        {"Free", {}, {}, {1, 1, 1}, {}, false},
        {"UnderTurned", {-1, 0, 4}, {kHalfPi, kHalfPi / 3, 0}, {1, 1, 1}, {}, true},
        {"UnderScaled", {2, -1, 0}, {0, 0, kHalfPi / 2}, {2, 1, 0.5}, {0.5, 0, 0}, true},
    };
    for (const Case &c : cases) {
        lwsim::Item &frame = null(std::string(c.name) + "Frame", c.position, c.rotation, c.scaling);
        frame.setPivot(c.pivot);
        // The host's world positions, and with EXWC=1 the module's own composition of them.
        for (int exwc : {0, 1}) {
            const std::string name = std::string(c.name) + std::to_string(exwc);
            lwsim::Item &reader = null(name);
            if (c.parented) {
                ASSERT_TRUE(vx.scene().setParent(&reader, &frame));
            }
            lwsim::HandlerAttachment *h = attach(reader, {"X=XL(Box,t)", "Y=YL(Box,t)", "Z=ZL(Box,t)",
                                                          "XS=XW(Box,t)", "EXWC=" + std::to_string(exwc)});
            countQueries(h);
            for (double f : {0.0, 15.0, 30.0}) {
                // The target position is asked of the scene directly, not through the reader's
                // item info, so it adds nothing to the counts checked below.
                const lwsim::Vec3 target = worldPosition(box, f);
                const lwsim::Vec3 got = worldPosition(reader, f);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(got[std::size_t(k)], target[std::size_t(k)], 1e-7) << name << " " << f;
                if (!c.parented) {
                    // Without a parent, local and world coordinates are the same, so XL must equal
                    // XW. The XS channel only serves as a place to put the second reading.
                    EXPECT_NEAR(channelAt(reader, CH_X, f), channelAt(reader, CH_XS, f), kPrinted);
                }
            }
            // XL, YL and ZL of one item and time share one world position a frame (XW's slot
            // samples its own).
            if (exwc == 0) {
                EXPECT_EQ(CountingItemInfo::count(box.id(), LWIP_W_POSITION), 2 * 3) << name;
            }
            // The query map is static and shared by all readers, so it is emptied here to let the
            // next reader's count start from zero.
            CountingItemInfo::queries.clear();
        }
    }
}

TEST_F(ItemChannels, InteractiveModeReusesNoSample) {
    null("Box", {1, 2, 3});
    lwsim::Item &reader = null("Reader");
    // The three texts contain four calls, with XL(Box,t) appearing twice. Normal mode serves them
    // all from one world position, while interactive mode samples for each call and so needs four.
    lwsim::HandlerAttachment *h = attach(reader, {"X=XL(Box,t)", "Y=YL(Box,t)", "Z=ZL(Box,t)+XL(Box,t)"});
    countQueries(h);
    const LWItemID box = vx.scene().findByName("Box")->id();
    struct Case {
        int interactive, samples;  // world positions of Box sampled by one evaluation
    };
    const Case cases[] = {{0, 1}, {1, 4}};
    double frame = 0;
    for (const Case &c : cases) {
        moduleState().interactive = c.interactive;
        CountingItemInfo::queries.clear();
        // Each mode is evaluated at a new frame, so a sample kept from the previous case cannot
        // lower the count.
        const lwsim::Motion m = vx.motionAt(reader, ++frame);
        EXPECT_EQ(CountingItemInfo::count(box, LWIP_W_POSITION), c.samples) << c.interactive;
        EXPECT_NEAR(m.position[2], 4.0, kPrinted) << c.interactive;
    }
    // The interactive flag belongs to the module state and not to the instance, so it is put back
    // by hand.
    moduleState().interactive = 0;
}

TEST_F(ItemChannels, LocalCoordinatesUnderAParentScaledToNothingKeepTheHostValue) {
    null("Box", {1, 2, 3});
    // An X scale of 0 leaves the parent's transform without an inverse, so no local coordinates
    // can be worked out, not even along Y, whose own scale is 1.
    lwsim::Item &flat = null("Flat", {}, {}, {0, 1, 1});
    lwsim::Item &reader = null("Reader", {7, 8, 9});
    ASSERT_TRUE(vx.scene().setParent(&reader, &flat));
    attach(reader, {"X=XL(Box,t)", "Y=YL(Box,t)+1", "Z=4"});
    EXPECT_NEAR(channelAt(reader, CH_X, 0), 7.0, kPrinted);
    // The keyed 8 stays as it is: the whole text is dropped, including its +1, which would
    // otherwise give 9. Z, which needs no local coordinates, still gets its 4, and none of this
    // counts as an error.
    EXPECT_NEAR(channelAt(reader, CH_Y, 0), 8.0, kPrinted);
    EXPECT_NEAR(channelAt(reader, CH_Z, 0), 4.0, kPrinted);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ItemChannels, MotionDirectionIsTheNormalisedStepOfTheLastFrame) {
    null("Still", {1, 2, 3});
    lwsim::Item &mover = null("Mover");
    keyChannel(mover, CH_X, {{0.0, 0.0}, {2.0, 6.0}});
    lwsim::Item &diagonal = null("Diagonal");
    keyChannel(diagonal, CH_X, {{0.0, 0.0}, {2.0, 2.0}});
    keyChannel(diagonal, CH_Z, {{0.0, 0.0}, {2.0, -2.0}});
    struct Case {
        const char *item;
        double frame;
        double x, y, z;
    };
    // Diagonal moves by equal amounts along +X and -Z, so dividing the step by its length leaves
    // components of sqrt(0.5), whatever the speed. An item that did not move has a step of length
    // zero and must read as 0 on all three axes.
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        {"Still", 15, 0, 0, 0},  {"Mover", 15, 1, 0, 0},      {"Mover", 0, 0, 0, 0},  // before the keys: still
        {"Diagonal", 30, r, 0, -r}, {"Mover", 75, 0, 0, 0},  // after the last key
    };
    int n = 0;
    for (const Case &c : cases) {
        lwsim::Item &reader = null("Reader" + std::to_string(n++));
        const std::string item = c.item;
        attach(reader, {"X=MOTX(" + item + ",t)", "Y=MOTY(" + item + ",t)", "Z=MOTZ(" + item + ",t)"});
        EXPECT_NEAR(channelAt(reader, CH_X, c.frame), c.x, kPrinted) << c.item << " " << c.frame;
        EXPECT_NEAR(channelAt(reader, CH_Y, c.frame), c.y, kPrinted) << c.item << " " << c.frame;
        EXPECT_NEAR(channelAt(reader, CH_Z, c.frame), c.z, kPrinted) << c.item << " " << c.frame;
    }
}

TEST_F(ItemChannels, AxesAreTheItemsTurnedUnitVectors) {
    // Heading 90 degrees turns forward (+Z) onto +X and right (+X) onto -Z.
    lwsim::Item &turned = null("Turned", {5, 5, 5}, {kHalfPi, 0, 0});
    // A child pitched by 90 degrees under it: its forward points down.
    lwsim::Item &nodding = null("Nodding", {}, {0, kHalfPi, 0});
    ASSERT_TRUE(vx.scene().setParent(&nodding, &turned));
    struct Case {
        const char *function;
        double x, y, z;
    };
    const Case cases[] = {
        {"FOR%(Turned,t)", 1, 0, 0},  {"RIT%(Turned,t)", 0, 0, -1}, {"UP%(Turned,t)", 0, 1, 0},
        {"FOR%(Nodding,t)", 0, -1, 0}, {"UP%(Nodding,t)", 1, 0, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        lwsim::Item &reader = null("Reader" + std::to_string(n++));
        std::string texts[3];
        for (int k = 0; k < 3; ++k) {
            texts[k] = c.function;
            // The % marks where the axis letter goes: FOR%(Turned,t) becomes FORX, FORY and FORZ,
            // one for each position channel of the reader.
            texts[k].replace(texts[k].find('%'), 1, 1, "XYZ"[k]);
        }
        attach(reader, {"X=" + texts[0], "Y=" + texts[1], "Z=" + texts[2]});
        EXPECT_NEAR(channelAt(reader, CH_X, 0), c.x, kPrinted) << c.function;
        EXPECT_NEAR(channelAt(reader, CH_Y, 0), c.y, kPrinted) << c.function;
        EXPECT_NEAR(channelAt(reader, CH_Z, 0), c.z, kPrinted) << c.function;
    }
}

TEST_F(ItemChannels, AnUnknownItemIsReportedOnceAndTheChannelKeepsItsValue) {
    struct Case {
        const char *text, *message;
    };
    const std::string longName(300, 'N');
    const Case cases[] = {
        {"X(Nope,t)", "Error, unknown object - Nope"},
        {"XL(Nope,t)", "Error, unknown object - Nope"},
        {"XW(Nope,t)+1", "Error, unknown object - Nope"},
        {"UPX(Nope,t)", "Error, unknown object or not an object - Nope"},
        {"MOTY(Nope,t)", "Error, unknown object or not an object - Nope"},
        {"X(%s %d \"q\",t)", "Error, unknown object - %s %d \"q\""},
        {"X(, t)", "Error, unknown object - "},
    };
    int n = 0;
    for (const Case &c : cases) {
        vx.host().log().clear();
        // The log is emptied and reportErrors set for every case, so the exact comparison below
        // sees this case's messages alone.
        moduleState().reportErrors = 1;
        lwsim::Item &reader = null("Reader" + std::to_string(n++), {7, 0, 0});
        attach(reader, {std::string("X=") + c.text, std::string("Y=") + c.text});
        for (double f : {0.0, 1.0, 2.0}) EXPECT_NEAR(channelAt(reader, CH_X, f), 7.0, kPrinted) << c.text;
        // The whole list is compared, so the unknown name in two texts over three frames must
        // yield exactly one message. Names holding %s, %d or quotes must come out in it unchanged.
        EXPECT_EQ(errors(), std::vector<std::string>{reader.name() + " | " + c.message}) << c.text;
    }
    // A name longer than an argument holds is cut to 191 characters, and still not found.
    vx.host().log().clear();
    moduleState().reportErrors = 1;
    lwsim::Item &reader = null("LongReader", {7, 0, 0});
    attach(reader, {"X=X(" + longName + ",t)"});
    EXPECT_NEAR(channelAt(reader, CH_X, 0), 7.0, kPrinted);
    EXPECT_EQ(errors(), std::vector<std::string>{"LongReader | Error, unknown object - " + longName.substr(0, 191)});
}

TEST_F(ItemChannels, NamesOfAnyContentAreFound) {
    // These names contain characters that also mean something in a text or a format: parentheses,
    // dots, a quote, a percent sign and a leading #. The call's argument must still be split at
    // the right comma and matched whole.
    const std::string names[] = {"Box %s %d", "Null (2)", "a.b.c", "quote\"d", "#a"};
    int n = 0;
    for (const std::string &name : names) {
        // Item X values start at 1, and n is raised before the check so that it equals the value
        // just keyed. A failed lookup would leave the reader at its own X of 0, which matches no
        // case.
        null(name, {double(n + 1), 0, 0});
        lwsim::Item &reader = null("Reader" + std::to_string(n++));
        attach(reader, {"X=X(" + name + ",t)"});
        EXPECT_NEAR(channelAt(reader, CH_X, 0), double(n), kPrinted) << name;
    }
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace vantrix::test
