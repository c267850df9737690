// Dr. Cycler: the cycle function of the field asked from, over the frames given as times, driven
// by time or by a driving object; its message on missing answers, and the cycle it plays.
#include <cmath>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

constexpr const char *kNotEnough = "You haven't given me enough parameters - TRY AGAIN!";
// The slots are function, cycled item, delay, end of the delay, stride, first and last time. The
// delay opens a bracket that the next slot must close: "-(0.25" and "*#ex)" give (t-(0.25*#ex)).
// Without a delay both stay empty.
constexpr const char *kNoDriver = "%s(%s,(t%s%s)%s,%f,%f)";
// The same form with t replaced by a function of the driving object, so that the object's value
// moves the cycle on.
constexpr const char *kDriven = "%s(%s,(%s(%s,t)%s%s)%s,%f,%f)";

// Runs the scene at 24 frames a second, so that a frame count divided by a fixed 30 would show:
// the default last frame, 30, has to come out as 1.25 seconds.
class CyclerTest : public ProfessorTest {
protected:
    void SetUp() override {
        lwsim::SceneSettings settings = vx.scene().settings();
        settings.framesPerSecond = kFps;
        vx.scene().setSettings(settings);
    }
    static constexpr double kFps = 24;
};

TEST_F(CyclerTest, CyclerWritesTheFieldsCycleFunctionOverTheFramesAsTimes) {
    struct Case {
        const char *what;
        int channel;
        std::string answers, expected;
    };
    // Delay and stride are pasted as typed, less the blanks around them: "  1 " becomes -(1). The
    // frames are divided by the rate but not put in order, so 48 and 12 are written as 2 and 0.5
    // seconds.
    const Case cases[] = {
        {"the defaults", CH_H, "ok", filled(kNoDriver, "HCYCLE", "SELF", "", "", "", 0.0, 30 / kFps)},
        {"an object driven by its distance travelled, with a stride", CH_XS,
         "set Take cycle data from? = Object:\nset Object: = walker\nset First frame of the cycle? = 10\n"
         "set last frame? = 40\nset Driving object: = hips\nset Would you like an optional stride length for the "
         "cycle? = 2.5\nok",
         filled(kDriven, "XSCYCLE", "walker", "ODIST", "hips", "", "", "/2.5", 10 / kFps, 40 / kFps)},
        {"the parent driven by a channel, its delay tied to the extension with an offset", CH_Z,
         "set Take cycle data from? = Its parent (PARENT)\nset Driving object: = ctrl\n"
         "set What function of the driving object should be used? = Y\n"
         "set Would you like an optional length delay? = 0.5\nset Tie length delay to object extension? = on\n"
         "set Extension offset: = 2\nok",
         filled(kDriven, "ZCYCLE", "PARENT", "Y", "ctrl", "-(0.5", filled("*(#ex-%d))", 2).c_str(), "", 0.0,
                30 / kFps)},
        {"time, its delay tied to the extension", CH_P,
         "set Would you like an optional length delay? = 0.25\nset Tie length delay to object extension? = on\n"
         "set First frame of the cycle? = 48\nset last frame? = 12\nok",
         filled(kNoDriver, "PCYCLE", "SELF", "-(0.25", "*#ex)", "", 48 / kFps, 12 / kFps)},
        {"time with a plain delay and a stride", CH_YS,
         "set Would you like an optional length delay? =  1 \n"
         "set Would you like an optional stride length for the cycle? = 4\nok",
         filled(kNoDriver, "YSCYCLE", "SELF", "-(1", ")", "/4", 0.0, 30 / kFps)},
        {"the distance from the origin, rotation driven", CH_B,
         "set Driving object: = spinner\nset What function of the driving object should be used? = Distance from "
         "the origin (DIST)\nok",
         filled(kDriven, "BCYCLE", "SELF", "DIST", "spinner", "", "", "", 0.0, 30 / kFps)},
    };
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Cycled"));
    open(*h);
    for (const Case &c : cases) {
        // The popup asked from picks the function, HCYCLE for the heading and so on. Each visit
        // starts from the defaults again: the stride and frames of the second case must be gone in
        // the third.
        ask(channelPopup(c.channel), "Dr. Cycler", c.answers);
        EXPECT_EQ(text(channelField(c.channel)), c.expected) << c.what;
    }
    EXPECT_EQ(opened("Error!"), 0);
    // A variable field is no channel: the X cycle.
    askFromVariables(2, "Dr. Cycler", "set Driving object: = hips\nok");
    // Were the field's index taken for a channel, 2 would mean Z and the text would begin with
    // ZCYCLE.
    EXPECT_EQ(text(variableField(2)), filled(kDriven, "XCYCLE", "SELF", "ODIST", "hips", "", "", "", 0.0, 30 / kFps));
}

TEST_F(CyclerTest, CyclerSaysWhenAnswersAreMissingAndWritesNothing) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Cycled"));
    open(*h);
    setText(channelField(CH_X), "keep");
    // One fault to an entry: an object asked for but not named, a last frame of 0, a negative
    // first frame, a stride that is no number or is 0 (it is a divisor), a delay with a letter
    // after it, and a tie with no delay to multiply.
    const std::string refused[] = {
        "set Take cycle data from? = Object:\nok",
        "set last frame? = 0\nok",
        "set First frame of the cycle? = -5\nok",
        "set Would you like an optional stride length for the cycle? = long\nok",
        "set Would you like an optional stride length for the cycle? = 0\nok",
        "set Would you like an optional length delay? = 2x\nok",
        "set Tie length delay to object extension? = on\nok",
    };
    int messages = 0;
    for (const std::string &answers : refused) {
        ask(channelPopup(CH_X), "Dr. Cycler", answers);
        // The log is not cleared between passes, so the count must grow by exactly one for each
        // refusal.
        EXPECT_EQ(opened("Error!"), ++messages) << answers;
        EXPECT_EQ(said("Error!"), kNotEnough) << answers;
        EXPECT_EQ(text(channelField(CH_X)), "keep") << answers;
    }
    ask(channelPopup(CH_X), "Dr. Cycler", "set Driving object: = hips\ncancel");
    EXPECT_EQ(opened("Error!"), messages) << "Cancel says nothing";
    EXPECT_EQ(text(channelField(CH_X)), "keep");
}

// The keyed step: X from 0 to 3 over the first second, linearly.
double stepX(double seconds) { return 3 * seconds; }

TEST_F(CyclerTest, CycledKeysRepeatEverySecondOrEveryStrideOfTheDriver) {
    lwsim::Item *pusher = vx.scene().addNull("Pusher");
    keyChannel(*pusher, CH_Y, {{0.0, 0.0}, {2.0, 10.0}});  // 5 units a second
    lwsim::Item *step = vx.scene().addNull("Step");
    keyChannel(*step, CH_X, {{0.0, 0.0}, {1.0, 3.0}});
    struct Case {
        const char *name, *answers;
        // The pusher rises 5 units a second and the stride is 2 units to a cycle, so the second
        // case makes 5 / 2 = 2.5 cycles a second.
        double cyclesPerSecond;
    };
    const Case cases[] = {
        // Its own keys, once a second: read at the time it is evaluated at, they are its keys.
        {"TimeWalker", "ok", 1.0},
        {"PushedWalker",
         "set Take cycle data from? = Object:\nset Object: = step\nset Driving object: = pusher\n"
         "set What function of the driving object should be used? = Y\n"
         "set Would you like an optional stride length for the cycle? = 2\nok",
         2.5},
    };
    for (const Case &c : cases) {
        lwsim::Item *walker = vx.scene().addNull(c.name);
        keyChannel(*walker, CH_X, {{0.0, 0.0}, {1.0, 3.0}});
        lwsim::HandlerAttachment *h = motion(*walker);
        open(*h);
        // Frame 24 at this rate is one second, the length of the keyed step. The line has to stand
        // before the case's answers, which end in ok.
        ask(channelPopup(CH_X), "Dr. Cycler", "set last frame? = 24\n" + std::string(c.answers));
        closePanel();
        EXPECT_EQ(instanceOf(h).compiled, 1) << c.name;
        // The whole cycles are dropped from the phase. At frame 39 time gives 1.625, so X is 3 *
        // 0.625 = 1.875; the pusher gives 4.0625, so X is 0.1875. No frame lands on a whole cycle,
        // where X jumps from 3 back to 0.
        for (double frame : {6.0, 18.0, 30.0, 39.0}) {
            const double phase = frame / kFps * c.cyclesPerSecond;
            EXPECT_NEAR(vx.motionAt(*walker, frame).position[0], stepX(phase - std::floor(phase)), 1e-6)
                << c.name << " at frame " << frame;
        }
    }
}

}  // namespace
}  // namespace vantrix::test
