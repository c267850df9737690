// Dr. Wheel Rotater and Dr. Gear Grinder: the texts they write from their templates, what they
// refuse, and the rotation the wheel's text plays.
#include <cmath>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

// Has two dialogs write rotation expressions and compares them with the same templates filled in
// by the test. The wheel's text turns distance travelled into an angle, and the gear's scales
// another item's rotation by a size ratio. Refused input is tested by putting a known word in the
// field first and finding it unchanged. One wheel expression is also played, to tie the text to a
// real rotation.
constexpr const char *kObjectQuestion = "Ok, what's the object driving this rotation?";
constexpr const char *kDiameterQuestion = "Ok, what's the wheel's diameter?";

// An empty object still yields its set line, with nothing after the equals sign, which is how the
// refusal test answers with a blank name.
std::string wheelAnswers(const std::string &object, const std::string &diameter) {
    return std::string("set ") + kObjectQuestion + " = " + object + "\nset " + kDiameterQuestion + " = " + diameter +
           "\nok";
}

TEST_F(ProfessorTest, WheelRotaterWritesDegreesOrRadiansFromTheDistanceTravelled) {
    struct Case {
        const char *useDegrees, *object, *diameter;
        bool degrees;
    };
    const Case cases[] = {{"UseDegrees=1", "wheel_driver", "2", true}, {"UseDegrees=0", "car", "0.5", false}};
    for (const Case &c : cases) {
        // The setting is given when the handler is attached, and the object's name in the item's
        // name keeps the two cases' wheels apart.
        lwsim::HandlerAttachment *h = motion(*vx.scene().addNull(std::string("Wheel") + c.object), {c.useDegrees});
        open(*h);
        ask(channelPopup(CH_P), "Dr. Wheel Rotater", wheelAnswers(c.object, c.diameter));
        const double d = std::stod(c.diameter);
        // Both forms describe one turn per circumference. With diameter 2 and a distance of 2*pi,
        // the first gives 360 and the second 2*pi.
        EXPECT_EQ(text(channelField(CH_P)), c.degrees ? filled("360.0*ODIST(%s,t)/(_pi*%f)", c.object, d)
                                                      : filled("2*ODIST(%s,t)/(%f)", c.object, d));
        closePanel();
    }
}

TEST_F(ProfessorTest, WheelRotaterWritesNothingWithoutAnObjectOrAPositiveDiameterOrOnCancel) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Wheel"));
    open(*h);
    setText(channelField(CH_P), "keep");
    for (const std::string &answers : {wheelAnswers("", "2"), wheelAnswers("car", "0"), wheelAnswers("car", "-1"),
                                       std::string("set ") + kObjectQuestion + " = car\ncancel"}) {
        ask(channelPopup(CH_P), "Dr. Wheel Rotater", answers);
        EXPECT_EQ(text(channelField(CH_P)), "keep") << answers;
    }
}

TEST_F(ProfessorTest, TheRotatedWheelTurnsOnceForEachCircumferenceItsDriverTravels) {
    lwsim::Item *car = vx.scene().addNull("Car");
    keyChannel(*car, CH_Z, {{0.0, 0.0}, {1.0, M_PI}});  // forwards: one diameter-1 circumference
    lwsim::Item *wheel = vx.scene().addNull("Wheel");
    lwsim::HandlerAttachment *h = motion(*wheel, {"UseDegrees=1"});
    open(*h);
    ask(channelPopup(CH_P), "Dr. Wheel Rotater", wheelAnswers("car", "1"));
    closePanel();
    // Checked before the motion, so a text that did not compile is reported here and not just as a
    // wrong angle.
    EXPECT_EQ(instanceOf(h).compiled, 1);
    EXPECT_NEAR(vx.motionAt(*wheel, 30).rotation[1], 2 * M_PI, 1e-3);  // a full turn, in radians
}

TEST_F(ProfessorTest, GearGrinderFollowsTheRotationChannelOfItsField) {
    const char *answers =
        "set Ok, what's the controlling gear? = gear\n"
        "set Ok, what's the control gear's radius or diameter? = 2\n"
        "set Ok, what's this gear's radius or diameter? = 0.5\nok";
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Pinion"));
    open(*h);
    struct Case {
        int channel;
        const char *letter;
    };
    // Pitch, bank and heading fields read the same channel of the gear; the position and scale
    // fields tried here fall back to heading.
    const Case cases[] = {{CH_P, "P"}, {CH_B, "B"}, {CH_H, "H"}, {CH_X, "H"}, {CH_ZS, "H"}};
    for (const Case &c : cases) {
        ask(channelPopup(c.channel), "Dr. Gear Grinder", answers);
        // Sizes 2 and 0.5 give a factor of -4: the small gear turns four times as far, the other
        // way.
        EXPECT_EQ(text(channelField(c.channel)), filled("-(%f/%f)*%s(%s,t)", 2.0, 0.5, c.letter, "gear"))
            << kChannelNames[c.channel];
    }
    // A variable field takes H too.
    askFromVariables(0, "Dr. Gear Grinder", answers);
    EXPECT_EQ(text(variableField(0)), filled("-(%f/%f)*%s(%s,t)", 2.0, 0.5, "H", "gear"));
    // No gear, or a size that is not above 0: nothing.
    setText(channelField(CH_H), "keep");
    ask(channelPopup(CH_H), "Dr. Gear Grinder",
        "set Ok, what's the controlling gear? = gear\nset Ok, what's this gear's radius or diameter? = 0\nok");
    ask(channelPopup(CH_H), "Dr. Gear Grinder", "ok");
    // One check covers both asks, since a text written by either would have replaced the word.
    EXPECT_EQ(text(channelField(CH_H)), "keep");
}

}  // namespace
}  // namespace vantrix::test
