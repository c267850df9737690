// Dr. Follower: the texts it writes into the toggled channel fields for each kind of delay, what
// it refuses, and the motion its texts play.
#include <map>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

// Controls of the panel by number: the second set of channel toggles repeats the labels.
constexpr int kSameChannelToggle = 16;  // "X" of the second set; "ZScale" is 24

// The two sets share their labels, so these toggles are chosen by number: the channel's index is
// added to 16, which makes ZScale, index 8, "#24".
std::string sameChannel(int channel) { return "set #" + std::to_string(kSameChannelToggle + channel) + " = on\n"; }

// "ok" is appended directly, so each line in more has to end with its own newline.
std::string followAnswers(const std::string &object, const std::string &more) {
    return "set Follow Object: = " + object + "\n" + more + "ok";
}

TEST_F(ProfessorTest, FollowerWritesEachToggledChannelForEachKindOfDelay) {
    // %f prints six decimals, so this is "t-0.500000", the time term of each case with a fixed
    // delay.
    const std::string t6 = filled("t-%f", 0.5);
    struct Case {
        const char *what;
        std::string answers;
        std::map<int, std::string> expected;  // channel: text; the other channels keep theirs
    };
    // A scale rests at 1, so a delay object's scale channel counts as its difference from 1: with
    // lag's ZScale at 1.25, t-0.500000+1-1.25 is 0.75 seconds back. Y has no toggle of the second
    // set and therefore reads lag's X. The offset at frame 0 is expected on positions, not on the
    // rotations or scales asked with them. An extension multiplies the delay or distance, not the
    // whole time: with #ex at 4, t-0.500000*(#ex-2) is one second back. In a path text the fixed
    // delay moves into the time argument.
    const Case cases[] = {
        {"no delay", followAnswers("leader", "set X = on\nset H = on\n"),
         {{CH_X, filled("X(%s,%s%s)", "leader", "t", "")}, {CH_H, filled("H(%s,%s%s)", "leader", "t", "")}}},
        {"a fixed delay tied to the extension, with an offset",
         followAnswers("leader", "set X = on\nset YScale = on\nset Or, a fixed time delay (seconds): = 0.5\n"
                                 "set Use Object Extension for Follow delay = on\nset Extension offset: = 2\n"),
         {{CH_X, filled("X(%s,%s%s)", "leader", t6.c_str(), filled("*(#ex-%d)", 2).c_str())},
          {CH_YS, filled("YS(%s,%s%s)", "leader", t6.c_str(), filled("*(#ex-%d)", 2).c_str())}}},
        {"a fixed delay, offset by the difference at frame 0",
         followAnswers("leader", "set Z = on\nset P = on\nset Or, a fixed time delay (seconds): = 0.5\n"
                                 "set Offset Motion by Difference at Frame 0 = on\n"),
         {{CH_Z, filled("Z(%s,%s%s)", "leader", t6.c_str(), "") + filled("+(Z(SELF,0)-Z(%s,0))", "leader")},
          {CH_P, filled("P(%s,%s%s)", "leader", t6.c_str(), "")}}},
        {"a delay object, by its same channel or its X",
         followAnswers("leader", "set X = on\nset Y = on\nset XScale = on\nset B = on\n"
                                 "set Time Delay Object: = lag\n" +
                                     sameChannel(CH_X) + sameChannel(CH_XS) + sameChannel(CH_B) +
                                     "set Offset Motion by Difference at Frame 0 = on\n"
                                     "set Use Object Extension for Follow delay = on\n"),
         {{CH_X, filled("X(%s,%s-(X(%s,t)%s))", "leader", "t", "lag", "*#ex") +
                     filled("+(X(SELF,0)-X(%s,0))", "leader")},
          {CH_Y, filled("Y(%s,%s-(X(%s,t)%s))", "leader", "t", "lag", "*#ex") +
                     filled("+(Y(SELF,0)-Y(%s,0))", "leader")},
          {CH_XS, filled("XS(%s,%s+1-(XS(%s,t)%s))", "leader", "t", "lag", "*#ex")},
          {CH_B, filled("B(%s,%s-(B(%s,t)%s))", "leader", "t", "lag", "*#ex")}}},
        {"a delay object behind a fixed delay",
         followAnswers("leader", "set ZScale = on\nset Time Delay Object: = lag\n" + sameChannel(CH_ZS) +
                                     "set Or, a fixed time delay (seconds): = 0.5\n"),
         {{CH_ZS, filled("ZS(%s,%s+1-(ZS(%s,t)%s))", "leader", t6.c_str(), "lag", "")}}},
        {"a distance along the path",
         followAnswers("leader", "set X = on\nset H = on\nset Or, follow at this distance along its path: = 2\n"
                                 "set Use Object Extension for Follow delay = on\n"
                                 "set Offset Motion by Difference at Frame 0 = on\n"),
         {{CH_X, filled("XMINPATH(%s,%f%s,%s)", "leader", 2.0, "*#ex", "t") + filled("+(X(SELF,0)-X(%s,0))", "leader")},
          {CH_H, filled("HMINPATH(%s,%f%s,%s)", "leader", 2.0, "*#ex", "t")}}},
        {"a distance along the path from a fixed delay back",
         followAnswers("leader", "set ZScale = on\nset Or, follow at this distance along its path: = 1.5\n"
                                 "set Or, a fixed time delay (seconds): = 0.5\n"),
         {{CH_ZS, filled("ZSMINPATH(%s,%f%s,%s)", "leader", 1.5, "", t6.c_str())}}},
    };
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Tail"));
    open(*h);
    for (const Case &c : cases) {
        // Refilled before each case, so a text written by the case before cannot pass for this
        // one's, and an unwanted write shows against the marker.
        for (int k = 0; k < kChannelCount; ++k) setText(channelField(k), "keep");
        // Asked from Y's popup even where Y is not toggled: the expected maps then require Y to
        // keep its text, so the toggles decide what is written, not the popup.
        ask(channelPopup(CH_Y), "Dr. Follower", c.answers);
        for (int k = 0; k < kChannelCount; ++k) {
            const auto it = c.expected.find(k);
            EXPECT_EQ(text(channelField(k)), it == c.expected.end() ? "keep" : it->second)
                << c.what << ": " << kChannelNames[k];
        }
    }
}

TEST_F(ProfessorTest, FollowerWritesNothingWithoutAnObjectChannelsOrAWalkableDistanceOrOnCancel) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Tail"));
    open(*h);
    for (int k = 0; k < kChannelCount; ++k) setText(channelField(k), "keep");
    // In order: no object, no channel toggled, a negative distance, and a usable set of answers
    // that is cancelled. The last is spelled out because followAnswers ends in ok.
    for (const std::string &answers :
         {followAnswers("", "set X = on\n"), followAnswers("leader", ""),
          followAnswers("leader", "set X = on\nset Or, follow at this distance along its path: = -1\n"),
          std::string("set Follow Object: = leader\nset X = on\ncancel")}) {
        ask(channelPopup(CH_X), "Dr. Follower", answers);
        for (int k = 0; k < kChannelCount; ++k) EXPECT_EQ(text(channelField(k)), "keep") << answers;
    }
    // The panel opens again with every answer at its start: only the object and X given now.
    ask(channelPopup(CH_X), "Dr. Follower", followAnswers("leader", "set X = on\n"));
    // The plain text without XMINPATH shows that the distance of -1, given two openings earlier,
    // has not carried over.
    EXPECT_EQ(text(channelField(CH_X)), filled("X(%s,%s%s)", "leader", "t", ""));
}

// The leader runs along X from 0 to 10 in the first second, linearly.
double leaderX(double seconds) { return seconds <= 0 ? 0 : seconds >= 1 ? 10 : 10 * seconds; }

// Plays the written text instead of comparing it: the tail's X at a frame must equal the leader's
// X the stated number of seconds earlier, plus any offset.
TEST_F(ProfessorTest, FollowedMotionLagsByTheDelayItsTextSays) {
    lwsim::Item *leader = vx.scene().addNull("Leader");
    keyChannel(*leader, CH_X, {{0.0, 0.0}, {1.0, 10.0}});
    lwsim::Item *lag = vx.scene().addNull("Lag");
    setChannel(*lag, CH_X, 0.25);
    struct Case {
        const char *name, *answers;
        double lagSeconds, startX;  // startX: the tail's own X, kept as an offset when asked
    };
    // Delays add up: 0.5 from the number and 0.25 from lag make BothTail's 0.75. OffsetTail's text
    // adds X(SELF,0)-X(leader,0), which is 3-0, so it stays 3 units above FixedTail.
    const Case cases[] = {
        {"FixedTail", "set Or, a fixed time delay (seconds): = 0.5\n", 0.5, 0},
        {"ObjectTail", "set Time Delay Object: = lag\n", 0.25, 0},
        {"BothTail", "set Or, a fixed time delay (seconds): = 0.5\nset Time Delay Object: = lag\n", 0.75, 0},
        {"OffsetTail", "set Or, a fixed time delay (seconds): = 0.5\nset Offset Motion by Difference at Frame 0 = on\n",
         0.5, 3},
    };
    for (const Case &c : cases) {
        lwsim::Item *tail = vx.scene().addNull(c.name);
        // Set before the motion is evaluated, because the offset text reads the tail's own X at
        // frame 0 through SELF.
        setChannel(*tail, CH_X, c.startX);
        lwsim::HandlerAttachment *h = motion(*tail);
        open(*h);
        ask(channelPopup(CH_X), "Dr. Follower", followAnswers("leader", std::string("set X = on\n") + c.answers));
        closePanel();
        EXPECT_EQ(instanceOf(h).compiled, 1) << c.name;
        // The frames cover the wait, the run and the rest. BothTail at frame 45 looks at 1.5-0.75
        // seconds, where the leader is at 7.5; at frame 12 it looks before 0 and gets the first
        // key's 0.
        for (double frame : {0.0, 12.0, 24.0, 30.0, 45.0})
            EXPECT_NEAR(vx.motionAt(*tail, frame).position[0], leaderX(frame / 30 - c.lagSeconds) + c.startX, 1e-6)
                << c.name << " at frame " << frame;
    }
}

TEST_F(ProfessorTest, PathFollowerStaysItsDistanceBehindAlongTheLeadersPath) {
    // A straight run along one axis at constant speed makes distance along the path equal to the
    // difference in X, so the expected place needs no path search of its own.
    lwsim::Item *leader = vx.scene().addNull("Leader");
    keyChannel(*leader, CH_X, {{0.0, 0.0}, {1.0, 10.0}});
    lwsim::Item *tail = vx.scene().addNull("Tail");
    lwsim::HandlerAttachment *h = motion(*tail);
    open(*h);
    ask(channelPopup(CH_X), "Dr. Follower",
        followAnswers("leader", "set X = on\nset Or, follow at this distance along its path: = 2\n"));
    closePanel();
    EXPECT_EQ(instanceOf(h).compiled, 1);
    // At a tenth of a frame's steps the walk back may overshoot by one step: 1/3 unit per frame.
    for (double frame : {9.0, 15.0, 30.0}) {
        const double x = vx.motionAt(*tail, frame).position[0];
        // At frame 15 the leader is at 5, and the two bounds admit 2.9667 to 3: the tail may fall
        // one step, 10/300, too far back but may not come closer than 2.
        EXPECT_LE(x, leaderX(frame / 30) - 2 + 1e-6) << frame;
        EXPECT_GE(x, leaderX(frame / 30) - 2 - 10.0 / 300 - 1e-6) << frame;
    }
    // Before the leader has gone the distance, the tail waits where the leader started.
    EXPECT_NEAR(vx.motionAt(*tail, 3).position[0], 0.0, 1e-6);
}

}  // namespace
}  // namespace vantrix::test
