// Dr. Delayer and Dr. Chan Delayer: the texts they write for a fixed delay and for a delay
// controller, what they refuse, and the delayed motion their texts play.
#include <cmath>
#include <map>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

// This prefix, like kController, kFrom and kOffset, ends where the value begins, and the caller
// adds the value and a newline. kTie is a whole line already.
constexpr const char *kFixed = "set Would you like a fixed time delay? = ";
constexpr const char *kController = "set Or, would you like a delay controller? = ";
constexpr const char *kFrom = "set What channel(s) of the controller object should we use = ";
constexpr const char *kTie = "set Tie Delay to Object Extension = on\n";
constexpr const char *kOffset = "set Extension Offset = ";

// One visit to Dr. Delayer. A channel missing from the map is checked too: it has to keep the text
// it had before.
struct Case {
    const char *what;
    std::string answers;
    std::map<int, std::string> expected;  // channel: text; the other channels keep theirs
};

TEST_F(ProfessorTest, DelayerWritesEachToggledChannelLateByAFixedTimeOrAController) {
    const std::string half = filled("t-%f", 0.5);
    // The tie multiplies the delay by #ex, less a whole-number offset where one is given. With
    // 0.25 and an offset of 3, an #ex of 5 is late by 0.25 * 2 = 0.5 seconds.
    const std::string tied = filled("t-(%f*(#ex-%d))", 0.25, 3);
    const std::string tiedPlain = filled("t-(%f*(#ex))", 1.5);
    // A controller takes the place of the fixed delay when both are given. Its rotation is divided
    // by 360, so a whole turn is one second, while a scale is used as it is, without the 1 taken
    // off: an unscaled controller delays by a second. The tie multiplies the heading inside the
    // bracket, before the division.
    const Case degreeCases[] = {
        {"a fixed delay", std::string(kFixed) + "0.5\nset X = on\nset ZScale = on\nok",
         {{CH_X, filled("X(SELF,%s)", half.c_str())}, {CH_ZS, filled("ZS(SELF,%s)", half.c_str())}}},
        {"a fixed delay tied to the extension with an offset",
         std::string(kFixed) + "0.25\n" + kTie + kOffset + "3\nset Y = on\nset H = on\nok",
         {{CH_Y, filled("Y(SELF,%s)", tied.c_str())}, {CH_H, filled("H(SELF,%s)", tied.c_str())}}},
        {"a fixed delay tied to the extension", std::string(kFixed) + " 1.5 \n" + kTie + "set P = on\nok",
         {{CH_P, filled("P(SELF,%s)", tiedPlain.c_str())}}},
        {"a controller's same channels, before the fixed delay",
         std::string(kFixed) + "0.5\n" + kController + "ctrl\nset X = on\nset H = on\nset ZScale = on\nok",
         {{CH_X, filled("X(SELF,t-(X(%s,t)%s))", "ctrl", "")},
          {CH_H, filled("H(SELF,t-((H(%s,t)%s)/360.0))", "ctrl", "")},
          {CH_ZS, filled("ZS(SELF,t-(ZS(%s,t)%s))", "ctrl", "")}}},
        {"a controller's heading for every channel, tied to the extension with an offset",
         std::string(kController) + "ctrl\n" + kFrom + "H\n" + kTie + kOffset + "1\nset X = on\nset B = on\nok",
         {{CH_X, filled("X(SELF,t-((H(%s,t)%s)/360.0))", "ctrl", filled("*(#ex-%d)", 1).c_str())},
          {CH_B, filled("B(SELF,t-((H(%s,t)%s)/360.0))", "ctrl", filled("*(#ex-%d)", 1).c_str())}}},
        {"a controller's Y scale for a heading, tied to the extension",
         std::string(kController) + "ctrl\n" + kFrom + "YScale\n" + kTie + "set H = on\nok",
         {{CH_H, filled("H(SELF,t-(YS(%s,t)%s))", "ctrl", "*(#ex)")}}},
    };
    // In radians the divisor of a rotation becomes 2*_pi, so a whole turn is still one second. Z
    // is toggled along with it to show that positions stay free of the unit.
    const Case radianCases[] = {
        {"a controller's same rotation in radians", std::string(kController) + "ctrl\nset P = on\nset Z = on\nok",
         {{CH_P, filled("P(SELF,t-((P(%s,t)%s)/(2*_pi)))", "ctrl", "")},
          {CH_Z, filled("Z(SELF,t-(Z(%s,t)%s))", "ctrl", "")}}},
    };
    // Two pointers mark the range of cases, since the two arrays differ in length and one loop has
    // to run through both.
    struct Instance {
        const char *useDegrees;
        const Case *begin, *end;
    };
    for (const Instance &in : {Instance{"UseDegrees=1", std::begin(degreeCases), std::end(degreeCases)},
                               Instance{"UseDegrees=0", std::begin(radianCases), std::end(radianCases)}}) {
        lwsim::HandlerAttachment *h = motion(*vx.scene().addNull(std::string("Late") + in.useDegrees), {in.useDegrees});
        open(*h);
        for (const Case *c = in.begin; c != in.end; ++c) {
            // Refilled before each case, so a text left by the case before can't pass for a new
            // one, and a field wrongly emptied differs from one left alone.
            for (int k = 0; k < kChannelCount; ++k) setText(channelField(k), "keep");
            // The panel is asked for from X throughout, also in cases that leave X untoggled,
            // where X has to keep its text.
            ask(channelPopup(CH_X), "Dr. Delayer", c->answers);
            for (int k = 0; k < kChannelCount; ++k) {
                const auto it = c->expected.find(k);
                EXPECT_EQ(text(channelField(k)), it == c->expected.end() ? "keep" : it->second)
                    << c->what << ": " << kChannelNames[k];
            }
        }
        closePanel();
    }
}

TEST_F(ProfessorTest, DelayerWritesNothingWithoutChannelsOrADelayOrOnCancel) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Late"));
    open(*h);
    for (int k = 0; k < kChannelCount; ++k) setText(channelField(k), "keep");
    // In turn: no channel, no delay, a word for a number, a unit after the number, blanks alone, a
    // controller without a channel, and complete answers that are cancelled. The fields are filled
    // once, before the loop, since no pass may change them.
    for (const std::string &answers :
         {std::string(kFixed) + "0.5\nok", std::string("set X = on\nok"), std::string(kFixed) + "abc\nset X = on\nok",
          std::string(kFixed) + "0.5s\nset X = on\nok", std::string(kFixed) + "   \nset X = on\nok",
          std::string(kController) + "ctrl\nok", std::string(kFixed) + "0.5\nset X = on\ncancel"}) {
        ask(channelPopup(CH_X), "Dr. Delayer", answers);
        for (int k = 0; k < kChannelCount; ++k) EXPECT_EQ(text(channelField(k)), "keep") << answers;
    }
}

TEST_F(ProfessorTest, ChanDelayerWritesTheChannelsOwnValueLate) {
    // The delay goes into CHANVAL, and no item or channel is named. With no channel chosen, the
    // controller's X is used. Its heading goes in as it stands, without the division by 360 that
    // Dr. Delayer writes.
    const struct {
        const char *what;
        std::string answers, expected;
    } cases[] = {
        {"a fixed delay", std::string(kFixed) + "0.5\nok", filled("CHANVAL(%s)", filled("t-%f", 0.5).c_str())},
        {"a fixed delay tied to the extension with an offset", std::string(kFixed) + "0.5\n" + kTie + kOffset + "2\nok",
         filled("CHANVAL(%s)", filled("t-(%f*(#ex-%d))", 0.5, 2).c_str())},
        {"a fixed delay tied to the extension", std::string(kFixed) + "2\n" + kTie + "ok",
         filled("CHANVAL(%s)", filled("t-(%f*(#ex))", 2.0).c_str())},
        {"a controller's Z", std::string(kFixed) + "0.5\n" + kController + "ctrl\n" + kFrom + "Z\nok",
         filled("CHANVAL(t-(Z(%s,t)%s))", "ctrl", "")},
        {"a controller's X tied to the extension", std::string(kController) + "ctrl\n" + kTie + "ok",
         filled("CHANVAL(%s)", (filled("t-(X(%s,t)", "ctrl") + "*(#ex))").c_str())},
        {"a controller's heading tied to the extension with an offset",
         std::string(kController) + "ctrl\n" + kFrom + "H\n" + kTie + kOffset + "4\nok",
         filled("CHANVAL(%s)", (filled("t-(H(%s,t)", "ctrl") + filled("*(#ex-%d))", 4)).c_str())},
    };
    lwsim::HandlerAttachment *h = channel(*vx.scene().addNull("Lamp"));
    open(*h);
    for (const auto &c : cases) {
        // Puts a known text back first, so that a visit that wrote nothing can't pass on the
        // result of the case before.
        setText(channelField(0), "keep");
        ask(channelPopup(0), "Dr. Chan Delayer", c.answers);
        EXPECT_EQ(text(channelField(0)), c.expected) << c.what;
    }
    // The panel has no channel toggles; nothing without a delay, on a bad one, or on Cancel.
    for (const std::string &answers : {std::string("set X = on\nok"), std::string("ok"), std::string(kFixed) + "x\nok",
                                       std::string(kFixed) + "0.5\ncancel"}) {
        setText(channelField(0), "keep");
        // The answers are loaded and the popup set by hand here, not through ask. The clear after
        // it drops whatever the panel left unused, so one pass does not feed the next.
        vx.host().user().clear();
        // A value coming back from load ends the test, since the field would then keep its text
        // for the wrong reason.
        ASSERT_FALSE(vx.host().user().load(answers).has_value());
        lwsim::Control &popup = control(channelPopup(0));
        ui().set(popup.panel(), "#" + std::to_string(popup.number()), "Dr. Chan Delayer");
        vx.host().user().clear();
        EXPECT_EQ(text(channelField(0)), "keep") << answers;
    }
}

// The runner's keys: X from 0 to 10 over the first second, linearly.
double keyedX(double seconds) { return seconds <= 0 ? 0 : seconds >= 1 ? 10 : 10 * seconds; }

// The host evaluates an item read at another time through its own handlers, so the delayed
// item reads itself delayed again: its own keys come back only where the delay it reads there is
// none. A controller that switches the delay on at one second shows the lag for one delay
// length after it, in either rotation unit.
TEST_F(ProfessorTest, DelayedMotionPlaysItsOwnKeysLateByTheControllersDelay) {
    lwsim::Item *ctrl = vx.scene().addNull("Ctrl");
    // The switch takes a thousandth of a second, so it is complete by frame 31. Up to one second
    // the controller reads 0 and the runner plays its keys undelayed.
    keyChannel(*ctrl, CH_H, {{0.0, 0.0}, {1.0, 0.0}, {1.001, M_PI}});  // half a turn: half a second late
    keyChannel(*ctrl, CH_Y, {{0.0, 0.0}, {1.0, 0.0}, {1.001, 0.25}});
    struct Case {
        const char *name, *useDegrees, *from;
        double lateSeconds;
    };
    // Both H cases expect half a second from the same half turn, through 360 in one and 2*_pi in
    // the other. Y has no divisor, so a height of 0.25 is 0.25 seconds.
    const Case cases[] = {
        {"TurnInDegrees", "UseDegrees=1", "H", 0.5},
        {"TurnInRadians", "UseDegrees=0", "H", 0.5},
        {"Height", "UseDegrees=1", "Y", 0.25},
    };
    for (const Case &c : cases) {
        lwsim::Item *runner = vx.scene().addNull(c.name);
        // The way back down makes a delay after the peak visible: at 1.2 seconds the undelayed
        // keys give 8, half a second earlier they give 7.
        keyChannel(*runner, CH_X, {{0.0, 0.0}, {1.0, 10.0}, {2.0, 0.0}});
        lwsim::HandlerAttachment *h = motion(*runner, {c.useDegrees});
        open(*h);
        ask(channelPopup(CH_X), "Dr. Delayer",
            std::string(kController) + "ctrl\n" + kFrom + c.from + "\nset X = on\nok");
        closePanel();
        EXPECT_EQ(instanceOf(h).compiled, 1) << c.name;
        // Up to one second this is keyedX itself. After that it falls by the same slope: at 1.2
        // seconds, 10 - 2 = 8.
        auto runnerKeys = [](double s) { return s <= 1 ? keyedX(s) : 10 - keyedX(s - 1); };
        // Both frames lie before the switch, so the keys come back on time: 4 at frame 12 and 8 at
        // frame 24.
        for (double frame : {12.0, 24.0})
            EXPECT_NEAR(vx.motionAt(*runner, frame).position[0], runnerKeys(frame / 30), 1e-6) << c.name << frame;
        // The time read must fall before the switch, where the runner is not delayed again. At
        // frame 36 that is 1.2 - 0.25 = 0.95 seconds for the Y case, giving 9.5, and 0.7 for the H
        // cases, giving 7. Beyond frame 37.5 the Y case would read past one second and be delayed
        // twice.
        for (double frame : {31.0, 33.0, 36.0}) {  // within a quarter second of the switch
            EXPECT_NEAR(vx.motionAt(*runner, frame).position[0], runnerKeys(frame / 30 - c.lateSeconds), 1e-6)
                << c.name << " at frame " << frame;
        }
    }
}

}  // namespace
}  // namespace vantrix::test
