// Dr. Event Maker: the "Warning!" panel before it, the variables O to R and channel fields it
// writes from its templates, what it refuses, and the event its texts play.
#include <algorithm>
#include <cmath>
#include <vector>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

constexpr const char *kTitle = "Ask the Professor - 'Help me set up an automated event'";
constexpr int kO = 14, kP = 15, kQ = 16, kR = 17;
// The closing event's controls repeat the opening's labels: after the nine channel toggles,
// "Type of Event:", the object and its button, and the opening's five, and the check box.
constexpr const char *kClosingLookFor = "#19", *kClosingValue = "#20", *kClosingFrom = "#21",
                     *kClosingFromFrame = "#22", *kClosingToFrame = "#23";

class EventMakerTest : public ProfessorTest {
protected:
    void SetUp() override {
        lwsim::SceneSettings settings = vx.scene().settings();
        settings.framesPerSecond = 24;  // the times are in seconds of this scene
        vx.scene().setSettings(settings);
    }
    // Fields that hold something before the professor is asked.
    void fillVariables() {
        for (int k = 0; k < kVariableCount; ++k) setText(variableField(k), std::string("old ") + kVariableNames[k]);
        setText(channelField(CH_X), "old X");
    }
};

TEST_F(EventMakerTest, CancelledAtTheWarningNothingChanges) {
    open(*motion(*vx.scene().addNull("Door")));
    fillVariables();
    ask(channelPopup(CH_Y), "Dr. Event Maker", "cancel");
    EXPECT_EQ(said("Warning!"), "In order for this professor to set up class, | he'll need to clear out variable slots O "
                                "through R. | Press OK to give him permission, or cancel | to take care of it yourself");
    EXPECT_EQ(opened(kTitle), 0) << "the professor's own panel never opens";
    for (int k = 0; k < kVariableCount; ++k)
        EXPECT_EQ(text(variableField(k)), std::string("old ") + kVariableNames[k]) << kVariableNames[k];
    EXPECT_EQ(text(channelField(CH_X)), "old X");
}

TEST_F(EventMakerTest, ConfirmedItEmptiesOThroughRBeforeItAsks) {
    open(*motion(*vx.scene().addNull("Door")));
    fillVariables();
    // OK at the warning, Cancel at the professor's panel: O to R are empty, nothing written.
    ask(channelPopup(CH_Y), "Dr. Event Maker", "ok\ncancel");
    EXPECT_EQ(opened(kTitle), 1);
    for (int k = 0; k < kVariableCount; ++k)
        EXPECT_EQ(text(variableField(k)), k >= kO ? "" : std::string("old ") + kVariableNames[k]) << kVariableNames[k];
    EXPECT_EQ(text(channelField(CH_X)), "old X");
    // A full run without a closing event leaves Q and R empty.
    ask(channelPopup(CH_Y), "Dr. Event Maker",
        "ok\nset What Object Should Control This Event? = ball\nset Look for Event: = Y less than\nok");
    EXPECT_NE(text(variableField(kO)), "");
    EXPECT_EQ(text(variableField(kQ)), "");
    EXPECT_EQ(text(variableField(kR)), "");
}

TEST_F(EventMakerTest, WritesTheClocksAndThePlayedTimeIntoOThroughRAndTheToggledChannels) {
    const double fps = 24;
    struct Case {
        std::string answers;
        std::vector<int> channels;
        std::string o, p, q, r;
        const char *channel;  // the template of each toggled channel
    };
    const std::string closing = std::string("set Would you like a closing event? = on\nset ") + kClosingLookFor +
                                " = Distance greater than\nset " + kClosingValue + " = 3\nset " + kClosingFrom +
                                " = wall\nset " + kClosingFromFrame + " = 40\nset " + kClosingToFrame + " = 50\n";
    const Case cases[] = {
        // Each time Y drops below 1.5, frames 12 to 36 play.
        {"set Look for Event: = Y less than\nset Value = 1.5\nset Play Event From Frame: = 12\n"
         "set Play Event To Frame: = 36\npress X\npress H\nok",
         {CH_X, CH_H},
         filled("EVTIME(IF(%s%s%f))", "Y(ball,t)", "<", 1.5),
         filled("COND(#o<=%f, %f+#o, %f)", (36 - 12) / fps, 12 / fps, 36 / fps),
         "",
         "",
         "%s(SELF,#p)"},
        // The defaults: the first watch (X above) at 0, frames 0 to 30.
        {"set Type of Event: = First time only\npress ZScale\nok",
         {CH_ZS},
         filled("EVONE(IF(%s%s%f))", "X(ball,t)", ">", 0.0),
         filled("COND(#o<=%f, %f+#o, %f)", 30 / fps, 0 / fps, 30 / fps),
         "",
         "",
         "%s(SELF,#p)"},
        // Closer than 2 to the wall opens (frames 0 to 30), further than 3 closes (40 to 50).
        {"set Look for Event: = Distance less than\nset Value = 2\nset From What Object: = wall\n" + closing +
             "press Z\npress P\nok",
         {CH_Z, CH_P},
         filled("EVTIME(IF(%s%s%f))", "GAP(ball,t,wall,t)", "<", 2.0),
         filled("COND(#o<=%f, %f+#o, %f)", 30 / fps, 0 / fps, 30 / fps),
         filled("EVTIME(IF(%s%s%f))", "GAP(ball,t,wall,t)", ">", 3.0),
         filled("COND((IF(#q<=%f)*#q)>0, %f+#q, #p)", (50 - 40) / fps, 40 / fps),
         "%s(SELF,#r)"},
        // Both first-time clocks, watching Z.
        {"set Type of Event: = First time only\nset Look for Event: = Z greater than\nset Value = -2\n" + closing +
             "set " + kClosingLookFor + " = Z less than\npress B\npress YScale\nok",
         {CH_B, CH_YS},
         filled("EVONE(IF(%s%s%f))", "Z(ball,t)", ">", -2.0),
         filled("COND(#o<=%f, %f+#o, %f)", 30 / fps, 0 / fps, 30 / fps),
         filled("EVONE(IF(%s%s%f))", "Z(ball,t)", "<", 3.0),
         filled("COND((IF(#q<=%f)*#q)>0, %f+#q, #p)", (50 - 40) / fps, 40 / fps),
         "%s(SELF,#r)"},
    };
    vx.scene().addNull("Ball");
    vx.scene().addNull("Wall");
    int n = 0;
    for (const Case &c : cases) {
        lwsim::Item *door = vx.scene().addNull("Door" + std::to_string(++n));
        lwsim::HandlerAttachment *h = motion(*door);
        open(*h);
        for (int k = 0; k < kChannelCount; ++k) setText(channelField(k), "keep");
        ask(channelPopup(CH_Y), "Dr. Event Maker",
            "ok\nset What Object Should Control This Event? = ball\n" + c.answers);
        EXPECT_EQ(text(variableField(kO)), c.o) << c.answers;
        EXPECT_EQ(text(variableField(kP)), c.p) << c.answers;
        EXPECT_EQ(text(variableField(kQ)), c.q) << c.answers;
        EXPECT_EQ(text(variableField(kR)), c.r) << c.answers;
        for (int k = 0; k < kChannelCount; ++k) {
            const bool toggled = std::find(c.channels.begin(), c.channels.end(), k) != c.channels.end();
            EXPECT_EQ(text(channelField(k)), toggled ? filled(c.channel, kChannelNames[k]) : "keep")
                << kChannelNames[k] << " / " << c.answers;
            if (!toggled) setText(channelField(k), "");
        }
        closePanel();
        // The texts compile and play.
        vx.motionAt(*door, 12);
        EXPECT_EQ(instanceOf(h).compiled, 1) << c.answers;
    }
    EXPECT_EQ(vx.messages(), std::vector<std::string>{});
}

TEST_F(EventMakerTest, RefusesAnEventWithoutItsObjectsOrWithoutFramesToPlay) {
    struct Case {
        std::string answers, title, message;
    };
    const std::string object = "set What Object Should Control This Event? = ball\n";
    const std::string closes = "set Would you like a closing event? = on\n";
    const Case cases[] = {
        {"press X\nok", "Nope", "I can't set up an event without an object to track!"},
        {object + "set Look for Event: = Distance less than\npress X\nok", "Nope",
         "Can't use distance from an object without an object"},
        {object + "set Play Event To Frame: = 0\npress X\nok", "Huh?",
         "How can I play back an event with no gap between start & end frames?"},
        // Frames that run backwards never play either.
        {object + "set Play Event From Frame: = 40\npress X\nok", "Huh?",
         "How can I play back an event with no gap between start & end frames?"},
        {object + closes + "set " + kClosingLookFor + " = Distance greater than\npress X\nok", "Nope",
         "Can't use distance from an object without an object"},
        {object + closes + "set " + kClosingToFrame + " = 30\npress X\nok", "Huh?",
         "How can I play back an event with no gap between start & end frames?"},
    };
    open(*motion(*vx.scene().addNull("Door")));
    for (const Case &c : cases) {
        vx.host().log().clear();
        setText(channelField(CH_X), "keep");
        ask(channelPopup(CH_X), "Dr. Event Maker", "ok\n" + c.answers + "\nok");
        EXPECT_EQ(opened(c.title), 1) << c.answers;
        EXPECT_EQ(said(c.title), c.message) << c.answers;
        EXPECT_EQ(text(channelField(CH_X)), "keep") << c.answers;
        for (int k = kO; k <= kR; ++k) EXPECT_EQ(text(variableField(k)), "") << c.answers;
    }
}

// The event time the variables play, shown by a channel that reads a keyed slide at it: it
// starts only once the ball drops below 5, holds at the end, and the closing stretch plays once
// the ball is back above 5. (The toggled channels' X(SELF,#r) would read the door's own result
// at that time, which the host evaluates there nested, not its keys.)
TEST_F(EventMakerTest, TheEventTimeStartsOnlyOnceTheWatchedObjectCrossesTheThresholdAndTheClosingOneAfter) {
    lwsim::Item *ball = vx.scene().addNull("Ball");
    keyChannel(*ball, CH_Y, {{0.0, 10.0}, {1.0, 0.0}, {2.0, 10.0}});
    lwsim::Item *slide = vx.scene().addNull("Slide");
    keyChannel(*slide, CH_X, {{0.0, 0.0}, {50 / 24.0, 5.0}});
    lwsim::Item *door = vx.scene().addNull("Door");
    lwsim::HandlerAttachment *h = motion(*door);
    open(*h);
    ask(channelPopup(CH_X), "Dr. Event Maker",
        std::string("ok\nset What Object Should Control This Event? = ball\nset Look for Event: = Y less than\n"
                    "set Value = 5\nset Play Event From Frame: = 6\nset Play Event To Frame: = 18\n"
                    "set Would you like a closing event? = on\nset ") +
            kClosingLookFor + " = Y greater than\nset " + kClosingValue + " = 5\nset " + kClosingFromFrame +
            " = 30\nset " + kClosingToFrame + " = 40\nok");
    setText(channelField(CH_X), "X(slide,#r)");
    closePanel();
    EXPECT_EQ(instanceOf(h).compiled, 1);
    const auto ballAt = [&](int f) { return vx.motionAt(*ball, f).position[1]; };
    int down = 1, up = 0;  // the first frames with the ball below 5, and above it again
    while (down < 100 && !(ballAt(down) < 5)) ++down;
    for (up = down; up < 100 && !(ballAt(up) > 5);) ++up;
    ASSERT_GT(down, 6);
    ASSERT_LT(ballAt(down + 20), 5) << "the opening stretch ends before the ball comes back";
    ASSERT_LT(up, 45);
    const auto doorAt = [&](int f) { return vx.motionAt(*door, f).position[0]; };
    const auto slideAt = [&](int f) { return vx.motionAt(*slide, f).position[0]; };
    struct Check {
        int frame, played;
    };
    // (Frame 0 comes after another: a repeated request for the time the panel was open at is
    // answered from the values of before the professor wrote.)
    const Check checks[] = {
        {down - 1, 6}, {0, 6},                          // waiting at the first frame
        {down, 7}, {down + 5, 12}, {down + 11, 18},    // one frame in at the event's own frame
        {down + 12, 18}, {down + 20, 18},              // held at the end
        {up, 31}, {up + 9, 40},                        // the closing stretch
        {up + 10, 6}, {up + 20, 6},                    // over: the event's first frame again
    };
    for (const Check &c : checks) EXPECT_NEAR(doorAt(c.frame), slideAt(c.played), 1e-6) << "frame " << c.frame;
    EXPECT_GT(slideAt(12) - slideAt(6), 0.3) << "the slide moves between the played frames";
}

}  // namespace
}  // namespace vantrix::test
