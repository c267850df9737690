// Dr. Oscillator: the waves it writes into the toggled fields or the field asked from, what it
// refuses, and the swing the written text plays.
#include <cmath>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

// Scripted answers find a control by its label, so these constants have to follow the panel's
// wording.
constexpr const char *kFrequency = "How many times a second (frequency) do you want the oscillation to happen?";
constexpr const char *kIntensity = "How intense do you want the oscillation to be?";
constexpr const char *kUseFrequencyController = "Or, would you prefer a Frequency Controller?";
constexpr const char *kUseIntensityController = "Or, would you prefer an Intensity Controller?";

std::string set(const std::string &label, const std::string &value) { return "set " + label + " = " + value + "\n"; }

// The wave and the intensity as the templates build them.
std::string numberWave(double frequency) { return filled("sin(6.2832*t*%f)", frequency); }
// The controller's X takes the number's place and is read at t, so the frequency can change during
// the swing: sin(6.2832*t*X(freq,t)).
std::string controlledWave(const char *controller) { return filled("sin(6.2832*t*X(%s,t))", controller); }
std::string numberIntensity(double intensity) { return filled("%f", intensity); }
std::string controlledIntensity(const char *controller) { return filled("X(%s,t)", controller); }

TEST_F(ProfessorTest, OscillatorWritesTheWaveIntoTheToggledChannelsWithTurnsForRotations) {
    struct Case {
        const char *useDegrees;
        std::string answers, intensity, wave;
        // Picks the factor expected on H: 360 when a turn is counted in degrees, 6.2832 when in
        // radians. The position and scale fields carry no factor.
        bool degrees;
    };
    // A controller switched on wins over a number given as well: the last case answers 5 for the
    // frequency, yet freq's X is in the wave. The third gives X the text
    // 0.250000*sin(6.2832*t*3.000000), and H the same behind 360*.
    const Case cases[] = {
        {"UseDegrees=1", "", numberIntensity(1.0), numberWave(1.0), true},  // the starting values
        {"UseDegrees=0", "", numberIntensity(1.0), numberWave(1.0), false},
        {"UseDegrees=1", set(kFrequency, "3") + set(kIntensity, "0.25"), numberIntensity(0.25), numberWave(3.0), true},
        {"UseDegrees=0",
         set(kUseFrequencyController, "on") + set("Frequency Controller:", "freq") +
             set(kUseIntensityController, "on") + set("Intensity Controller:", "amp"),
         controlledIntensity("amp"), controlledWave("freq"), false},
        {"UseDegrees=1",
         set(kFrequency, "5") + set(kUseFrequencyController, "on") + set("Frequency Controller:", "freq") +
             set(kIntensity, "2"),
         numberIntensity(2.0), controlledWave("freq"), true},
    };
    int n = 0;
    for (const Case &c : cases) {
        const std::string &given = c.answers;
        // UseDegrees is handed over when the handler is attached, so each case takes a new item; n
        // keeps the names apart.
        lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Swing" + std::to_string(n++)), {c.useDegrees});
        open(*h);
        // Z is the field asked from and P a rotation left untoggled; both are marked so that a
        // stray write shows.
        setText(channelField(CH_Z), "keep");
        setText(channelField(CH_P), "keep");
        ask(channelPopup(CH_Z), "Dr. Oscillator", "set X = on\nset H = on\nset YScale = on\n" + given + "ok");
        const std::string plain = filled("%s*%s", c.intensity.c_str(), c.wave.c_str());
        EXPECT_EQ(text(channelField(CH_X)), plain) << given;
        EXPECT_EQ(text(channelField(CH_YS)), plain) << given;
        EXPECT_EQ(text(channelField(CH_H)),
                  filled(c.degrees ? "360*%s*%s" : "6.2832*%s*%s", c.intensity.c_str(), c.wave.c_str()))
            << given;
        // Fields not toggled keep their texts, the one asked from too.
        EXPECT_EQ(text(channelField(CH_Z)), "keep");
        EXPECT_EQ(text(channelField(CH_P)), "keep");
        EXPECT_EQ(text(channelField(CH_Y)), "");
        closePanel();
    }
}

TEST_F(ProfessorTest, OscillatorWithCurrentSlotWritesOnlyTheFieldAskedFrom) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Swing"), {"UseDegrees=0"});
    open(*h);
    // Y is toggled on purpose: with Current Slot on, its field has to stay empty. Only the
    // frequency is answered, so the intensity is the starting 1.0.
    const std::string answers = "set Current Slot = on\nset Y = on\n" + set(kFrequency, "2") + "ok";
    const std::string intensity = numberIntensity(1.0), wave = numberWave(2.0);
    // A rotation field takes the turns of its units, any other the plain wave.
    ask(channelPopup(CH_B), "Dr. Oscillator", answers);
    // B is a rotation and UseDegrees is 0, hence the factor 6.2832 rather than 360.
    EXPECT_EQ(text(channelField(CH_B)), filled("6.2832*%s*%s", intensity.c_str(), wave.c_str()));
    ask(channelPopup(CH_ZS), "Dr. Oscillator", answers);
    EXPECT_EQ(text(channelField(CH_ZS)), filled("%s*%s", intensity.c_str(), wave.c_str()));
    // The ok inside answers closes the professor's panel; askFromVariables adds a second one for
    // the variables panel around it.
    askFromVariables(4, "Dr. Oscillator", answers);
    EXPECT_EQ(text(variableField(4)), filled("%s*%s", intensity.c_str(), wave.c_str()));
    EXPECT_EQ(text(channelField(CH_Y)), "") << "the toggles give way to the current slot";
}

TEST_F(ProfessorTest, OscillatorRefusesAControllerWithoutAnObjectAndCancel) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Swing"));
    open(*h);
    setText(channelField(CH_X), "keep");
    // Each controller needs its own object: the second case names one only for the frequency while
    // the intensity toggle is on, and the third leaves the frequency's empty with both on.
    const std::string refused[] = {
        set(kUseFrequencyController, "on"),
        set(kUseIntensityController, "on") + set("Frequency Controller:", "freq"),
        set(kUseFrequencyController, "on") + set(kUseIntensityController, "on") + set("Intensity Controller:", "amp"),
    };
    for (const std::string &answers : refused) {
        vx.host().log().clear();
        // The first ok answers the professor, the second dismisses the "Nope!" panel; an answer
        // left over would fail in ask.
        ask(channelPopup(CH_X), "Dr. Oscillator", "set X = on\n" + answers + "ok\nok");
        EXPECT_EQ(opened("Nope!"), 1) << answers;
        EXPECT_EQ(said("Nope!"), "Can't have an object controller without an object picked!");
        EXPECT_EQ(text(channelField(CH_X)), "keep") << answers;
    }
    // A controller's name without its toggle is not asked for: the number is used.
    ask(channelPopup(CH_X), "Dr. Oscillator", "set X = on\n" + set("Frequency Controller:", "freq") + "ok");
    EXPECT_EQ(text(channelField(CH_X)), filled("%s*%s", numberIntensity(1.0).c_str(), numberWave(1.0).c_str()));
    ask(channelPopup(CH_X), "Dr. Oscillator", "set X = on\nset Y = on\n" + set(kFrequency, "4") + "cancel");
    // A frequency of 4 would have changed this text, so finding 1.0 still in it shows that cancel
    // wrote nothing.
    EXPECT_EQ(text(channelField(CH_X)), filled("%s*%s", numberIntensity(1.0).c_str(), numberWave(1.0).c_str()));
    EXPECT_EQ(text(channelField(CH_Y)), "");
}

TEST_F(ProfessorTest, OscillatedItemSwingsAtItsFrequencyAndIntensity) {
    lwsim::Item *amp = vx.scene().addNull("Amp");
    setChannel(*amp, CH_X, 3);
    lwsim::Item *buoy = vx.scene().addNull("Buoy");
    lwsim::HandlerAttachment *h = motion(*buoy, {"UseDegrees=1"});
    open(*h);
    // Y bobs twice a second by amp's X; H rocks once a second by a quarter turn.
    ask(channelPopup(CH_Y), "Dr. Oscillator",
        "set Current Slot = on\n" + set(kFrequency, "2") + set(kUseIntensityController, "on") +
            set("Intensity Controller:", "amp") + "ok");
    // No frequency is given, so H keeps the starting 1.0. With UseDegrees=1 the text peaks at
    // 360*0.25 = 90 degrees, which the motion reports as pi/2 radians.
    ask(channelPopup(CH_H), "Dr. Oscillator", "set Current Slot = on\n" + set(kIntensity, "0.25") + "ok");
    closePanel();
    EXPECT_EQ(instanceOf(h).compiled, 1);
    struct Sample {
        double frame, y, heading;
    };
    // At 30 frames a second: a quarter period of Y is 3.75 frames, of H 7.5 frames.
    const Sample samples[] = {{0, 0, 0},
                              {3.75, 3, M_SQRT1_2 * M_PI / 2},
                              {7.5, 0, M_PI / 2},
                              {11.25, -3, M_SQRT1_2 * M_PI / 2},
                              {22.5, 0, -M_PI / 2}};
    // Frame 3.75 is 0.125 seconds: Y is 3*sin(pi/2) = 3 and H is sin(pi/4) of its quarter turn.
    // Frame 22.5 is 0.75 seconds, where Y crosses zero after one and a half periods and H is at
    // its lowest.
    for (const Sample &s : samples) {
        const lwsim::Motion m = vx.motionAt(*buoy, s.frame);
        // The tolerance leaves room for 6.2832 being a rounded 2*pi, an error that grows with time
        // but stays under 1e-4 at the last sample.
        EXPECT_NEAR(m.position[1], s.y, 1e-3) << s.frame;
        EXPECT_NEAR(m.rotation[0], s.heading, 1e-3) << s.frame;
    }
}

}  // namespace
}  // namespace vantrix::test
