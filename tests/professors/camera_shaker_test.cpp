// Dr. Camera Shaker: the warning for J to R, the nine variables and the toggled channels it
// writes from its templates in degrees and radians, what it refuses, and the shake it plays.
#include <algorithm>
#include <cmath>
#include <vector>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

constexpr const char *kTitle = "Ask the Professor - 'Help me set up automated camera shake'";
constexpr int kJ = 9, kR = 17;
constexpr double kSixDegrees = 6 * M_PI / 180;

// The nine texts J to R for the answers, from the printed templates.
struct Shake {
    const char *value;          // the watched value
    const char *comparison;
    double threshold;
    std::string l, m;           // the falloffs
    double length, shakes;
    bool degrees;
    std::vector<std::string> texts() const {
        const auto wave = [this](const char *inDegrees, const char *inRadians) {
            return degrees ? filled(inDegrees, shakes) : filled(inRadians, kSixDegrees, shakes);
        };
        return {
            filled("EVTIME(IF(%s%s%f)) //looking for the event to occur", value, comparison, threshold),
            "t-#j-(2/#fps) //timestamp of the event",
            l,
            m,
            filled("COND(#j<=%f, 0+#j, %f) //limits the time value to the chosen interval", length, length),
            wave("-6*sin(6.2832*#n*%f)*#l*#m //jolt wave one (sin-based)",
                 "-%f*sin(6.2832*#n*%f)*#l*#m //jolt wave one (sin-based)"),
            filled("COND(#n<%f,#o*((%f-#n)/%f),0) //decaying jolt wave one", length, length, length),
            wave("-6*cos(6.2832*#n*%f)*#l*#m //jolt wave two (cos-based)",
                 "-%f*cos(6.2832*#n*%f)*#l*#m //jolt wave two (cos-based)"),
            filled("COND(#n<%f,#q*((%f-#n)/%f),0) //decaying jolt wave one", length, length, length),
        };
    }
};

std::string velocity(double factor, const std::string &v) {
    return filled("%f*IF(#j>0)*(-%s) //the velocity of the object at the timestamp", factor, v.c_str());
}

TEST_F(ProfessorTest, CameraShakerWarnsOfJThroughRAndCancelledThereChangesNothing) {
    open(*motion(*vx.scene().addCamera("Camera")));
    for (int k = 0; k < kVariableCount; ++k) setText(variableField(k), std::string("old ") + kVariableNames[k]);
    setText(channelField(CH_H), "old H");
    ask(channelPopup(CH_H), "Dr. Camera Shaker", "cancel");
    // J is written too, so it is announced and cleared with the others.
    EXPECT_EQ(said("Warning!"), "In order for this professor to set up class, | he'll need to clear out variable slots J "
                                "through R. | Press OK to give him permission, or cancel | to take care of it yourself");
    EXPECT_EQ(opened(kTitle), 0);
    for (int k = 0; k < kVariableCount; ++k) EXPECT_EQ(text(variableField(k)), std::string("old ") + kVariableNames[k]);
    EXPECT_EQ(text(channelField(CH_H)), "old H");
    // Confirmed, then cancelled at its panel: J to R empty, I and the channels kept.
    ask(channelPopup(CH_H), "Dr. Camera Shaker", "ok\ncancel");
    for (int k = 0; k < kVariableCount; ++k)
        EXPECT_EQ(text(variableField(k)), k >= kJ ? "" : std::string("old ") + kVariableNames[k]) << kVariableNames[k];
    EXPECT_EQ(text(channelField(CH_H)), "old H");
}

TEST_F(ProfessorTest, CameraShakerWritesJThroughRAndEachToggledChannelWithItsPower) {
    struct Case {
        const char *useDegrees;
        std::string answers;
        Shake shake;
        std::vector<std::pair<int, double>> channels;  // toggled, with their powers
    };
    const Case cases[] = {
        // Degrees; no falloff: L and M are 1. The defaults: one second of ten shakes a second.
        {"UseDegrees=1",
         "set Look for Event: = Y less than\nset Value = 0.5\npress X\nset X Power = 0.5\npress P\nset P Power = 2\nok",
         {"Y(rock,t)", "<", 0.5, "1", "1", 1.0, 10.0, true},
         {{CH_X, 0.5}, {CH_P, 2.0}}},
        // Radians; closer than 4 to the camera, weakened linearly beyond 5, strengthened by speed.
        {"UseDegrees=0",
         "set Look for Event: = Distance less than\nset Value = 4\nset From What Object: = camera\n"
         "set Length of shaking: = 2.5\nset # Shakes per second: = 6\n"
         "set Would you like the shake to fall off with distance? = on\nset Distance when the shake is optimal = 5\n"
         "set Would you like the shake to fall off with impact velocity? = on\nset Velocity strength factor = 3\n"
         "press Z\npress H\npress XScale\nset XS Power = 0.25\nok",
         {"GAP(rock,t,camera,t)", "<", 4.0, velocity(3.0, "SPEED(rock,#k)"),
          filled("%f/GAP(%s,#k,SELF,#k) //the distance at the timestamp", 5.0, "rock"), 2.5, 6.0, false},
         {{CH_Z, 1.0}, {CH_H, 1.0}, {CH_XS, 0.25}}},
        // Quadratic falloff: 1 at the optimal distance, so its square is divided.
        {"UseDegrees=0",
         "set Look for Event: = X greater than\nset Value = 1\n"
         "set Would you like the shake to fall off with distance? = on\nset Distance when the shake is optimal = 2\n"
         "press Quadratic Falloff\nset Would you like the shake to fall off with impact velocity? = on\n"
         "press Y\npress ZScale\nset ZS Power = 3\nok",
         {"X(rock,t)", ">", 1.0, velocity(1.0, "VX(rock,#k)"),
          filled("%f/(GAP(%s,#k,SELF,#k)*GAP(%s,#k,SELF,#k)) //the distance at the timestamp", 4.0, "rock", "rock"),
          1.0, 10.0, false},
         {{CH_Y, 1.0}, {CH_ZS, 3.0}}},
        {"UseDegrees=1",
         "set Look for Event: = Z less than\nset Value = -1\nset Would you like the shake to fall off with impact velocity? = on\n"
         "press B\npress YScale\nok",
         {"Z(rock,t)", "<", -1.0, velocity(1.0, "VZ(rock,#k)"), "1", 1.0, 10.0, true},
         {{CH_B, 1.0}, {CH_YS, 1.0}}},
        {"UseDegrees=1", "set Look for Event: = Y greater than\nset Would you like the shake to fall off with impact velocity? = on\nok",
         {"Y(rock,t)", ">", 0.0, velocity(1.0, "VY(rock,#k)"), "1", 1.0, 10.0, true},
         {}},
    };
    vx.scene().addNull("Rock");
    vx.scene().addNull("Camera");
    int n = 0;
    for (const Case &c : cases) {
        lwsim::Item *shaken = vx.scene().addCamera("Shaken" + std::to_string(++n));
        lwsim::HandlerAttachment *h = motion(*shaken, {c.useDegrees});
        open(*h);
        for (int k = 0; k < kChannelCount; ++k) setText(channelField(k), "keep");
        setText(variableField(kJ - 1), "old I");
        ask(channelPopup(CH_X), "Dr. Camera Shaker", "ok\nset What object should shake the camera? = rock\n" + c.answers);
        const std::vector<std::string> expected = c.shake.texts();
        for (int k = kJ; k <= kR; ++k)
            EXPECT_EQ(text(variableField(k)), expected[static_cast<size_t>(k - kJ)]) << kVariableNames[k] << " / " << n;
        EXPECT_EQ(text(variableField(kJ - 1)), "old I");
        for (int k = 0; k < kChannelCount; ++k) {
            const auto it = std::find_if(c.channels.begin(), c.channels.end(), [k](auto &p) { return p.first == k; });
            // X, H and XS take the cosine wave R, the others the sine wave P.
            const char *pattern = k % 3 == 0 ? "#def+(IF(#n>0)*#r*%f)" : "#def+(IF(#n>0)*#p*%f)";
            EXPECT_EQ(text(channelField(k)), it == c.channels.end() ? "keep" : filled(pattern, it->second))
                << kChannelNames[k] << " / " << n;
        }
        closePanel();
        // The texts compile and play.
        vx.motionAt(*shaken, 12);
        EXPECT_EQ(instanceOf(h).compiled, 1) << n;
    }
    EXPECT_EQ(vx.messages(), std::vector<std::string>{});
}

TEST_F(ProfessorTest, CameraShakerRefusesWithoutItsObjectsOrADecayLength) {
    struct Case {
        std::string answers, title, message;  // title "": refused without a word
    };
    const std::string rock = "set What object should shake the camera? = rock\n";
    const Case cases[] = {
        {"press X\nok", "Nope", "I can't set up an event without an object to track!"},
        {rock + "set Look for Event: = Distance greater than\npress X\nok", "Nope",
         "Can't use distance from an object without an object"},
        {rock + "set Length of shaking: = 0\npress X\nok", "Huh?", "How can I have it decay with no decay length?"},
        {rock + "set Length of shaking: = -1\npress X\nok", "Huh?", "How can I have it decay with no decay length?"},
        // No distance at which the shake could be optimal.
        {rock + "set Would you like the shake to fall off with distance? = on\n"
                "set Distance when the shake is optimal = 0\npress X\nok",
         "", ""},
    };
    open(*motion(*vx.scene().addCamera("Camera")));
    for (const Case &c : cases) {
        vx.host().log().clear();
        setText(channelField(CH_X), "keep");
        ask(channelPopup(CH_X), "Dr. Camera Shaker", "ok\n" + c.answers + (c.title.empty() ? "" : "\nok"));
        for (const char *title : {"Nope", "Huh?"})
            EXPECT_EQ(opened(title), c.title == title ? 1 : 0) << title << " / " << c.answers;
        if (!c.title.empty()) {
            EXPECT_EQ(said(c.title), c.message) << c.answers;
        }
        EXPECT_EQ(text(channelField(CH_X)), "keep") << c.answers;
        for (int k = kJ; k <= kR; ++k) EXPECT_EQ(text(variableField(k)), "") << c.answers;
    }
}

// A rock dropping below the ground jolts the camera's heading, which settles after the length.
TEST_F(ProfessorTest, TheShakenCameraJoltsOnceTheRockLandsAndSettlesAfterTheLength) {
    const double fps = 30, length = 0.5, shakes = 4, power = 2, heading = 0.3;
    lwsim::Item *rock = vx.scene().addNull("Rock");
    keyChannel(*rock, CH_Y, {{0.0, 10.0}, {2.0, -10.0}});
    lwsim::Item *camera = vx.scene().addCamera("Camera");
    setChannel(*camera, CH_H, heading);
    lwsim::HandlerAttachment *h = motion(*camera);  // radians
    open(*h);
    ask(channelPopup(CH_H), "Dr. Camera Shaker",
        "ok\nset What object should shake the camera? = rock\nset Look for Event: = Y less than\n"
        "set Length of shaking: = 0.5\nset # Shakes per second: = 4\npress H\nset H Power = 2\nok");
    closePanel();
    int event = 0;  // the first frame with the rock below the ground
    while (event < 100 && !(vx.motionAt(*rock, event).position[1] < 0)) ++event;
    ASSERT_GT(event, 5);
    ASSERT_LT(event, 60);
    for (int f : {0, event - 1}) EXPECT_NEAR(vx.motionAt(*camera, f).rotation[0], heading, 1e-9) << f;
    EXPECT_EQ(instanceOf(h).compiled, 1);
    // From the event the cosine jolt, six degrees times the power, fades over the length.
    double largest = 0;
    for (int k = 0; k < 20; ++k) {
        const double n = (k + 1) / fps;
        const double jolt = n < length ? -kSixDegrees * std::cos(6.2832 * n * shakes) * ((length - n) / length) : 0;
        const double shaken = vx.motionAt(*camera, event + k).rotation[0];
        EXPECT_NEAR(shaken, heading + jolt * power, 1e-5) << "frame " << event + k;
        largest = std::max(largest, std::fabs(shaken - heading));
    }
    EXPECT_GT(largest, 0.1);
    EXPECT_NEAR(vx.motionAt(*camera, event + 30).rotation[0], heading, 1e-9);
}

}  // namespace
}  // namespace vantrix::test
