// Dr. Target, Dr. MoveVec, Dr. Matcher (the special functions field) and Dr. Dist Maintainer.
#include <cmath>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

// Plays scripted answers into the dialogs opened from a field's popup and compares the text they
// leave in the special, channel and variable fields. A script sets controls by their label, may
// press a button, and ends in ok. The panel stays open between asks, so a later ask starts from
// the text an earlier one left. One test also closes the panel and samples the item's motion, so
// there the written text has to work as well as match.
TEST_F(ProfessorTest, SpecialFieldProfessorsWriteTheirFunctionOfTheItem) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Watcher"));
    open(*h);
    struct Case {
        const char *entry, *answers, *expected;
    };
    const Case cases[] = {
        {"Dr. Target", "set Ok, what's the object that we want to target? = car\nok", "TARGET(car,t)"},
        {"Dr. Matcher", "set Ok, what's the object that we want to match? = hand\nok", "MATCH(hand,t)"},
        {"Dr. MoveVec", "set Or, would you like an object to control the velocity? = throttle\nok",
         "MOVEVEC(X(throttle,t),t)"},
    };
    for (const Case &c : cases) {
        ask(panel().c.specialPopup, c.entry, c.answers);
        EXPECT_EQ(text(panel().c.special), c.expected) << c.entry;
    }
    ask(panel().c.specialPopup, "Dr. MoveVec", "set Would you like the object to move at a constant velocity? = 2.5\nok");
    EXPECT_EQ(text(panel().c.special), "MOVEVEC(" + filled("%f,t)", 2.5));
    // Without an item the field keeps its text.
    ask(panel().c.specialPopup, "Dr. Target", "ok");
    EXPECT_EQ(text(panel().c.special), "MOVEVEC(" + filled("%f,t)", 2.5));
}

// Only the direction to the car matters, so the 5 could be any positive X. The absolute value lets
// a quarter turn of either sign pass.
TEST_F(ProfessorTest, TargetedWatcherTurnsTowardsItsTarget) {
    lwsim::Item *car = vx.scene().addNull("Car");
    setChannel(*car, CH_X, 5);
    lwsim::Item *watcher = vx.scene().addNull("Watcher");
    lwsim::HandlerAttachment *h = motion(*watcher);
    open(*h);
    ask(panel().c.specialPopup, "Dr. Target", "set Ok, what's the object that we want to target? = car\nok");
    closePanel();
    // Straight along +X: heading a quarter turn.
    EXPECT_NEAR(std::fabs(vx.motionAt(*watcher, 0).rotation[0]), M_PI / 2, 1e-6);
}

TEST_F(ProfessorTest, DistMaintainerSolvesTheFieldsAxisOrWritesTheSphere) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Satellite"));
    open(*h);
    const char *answers =
        "set What's the object to maintain a distance from? = hub\n"
        "set Ok, what's the distance we want to maintain? = 3\nok";
    // For distance 3 and offsets from the hub of 1 and 2 on the other two axes, this gives sqrt(9
    // - 1 - 4) = 2, added to the hub's own coordinate.
    const char *pattern =
        "sqrt(%f - ((%s(SELF,t)-%s(%s,t))*(%s(SELF,t)-%s(%s,t)))-((%s(SELF,t)-%s(%s,t))*(%s(SELF,t)-%s(%s,t))))+%s(%s,t)";
    // The distance enters squared; the field's own axis is solved from the other two.
    ask(channelPopup(CH_Y), "Dr. Dist Maintainer", answers);
    EXPECT_EQ(text(channelField(CH_Y)),
              filled(pattern, 9.0, "X", "X", "hub", "X", "X", "hub", "Z", "Z", "hub", "Z", "Z", "hub", "Y", "hub"));
    ask(channelPopup(CH_Z), "Dr. Dist Maintainer", answers);
    EXPECT_EQ(text(channelField(CH_Z)),
              filled(pattern, 9.0, "X", "X", "hub", "X", "X", "hub", "Y", "Y", "hub", "Y", "Y", "hub", "Z", "hub"));

    ask(channelPopup(CH_H), "Dr. Dist Maintainer",
        "set What's the object to maintain a distance from? = hub\n"
        "set Ok, what's the distance we want to maintain? = 3\npress Spherical distance\nok");
    // The ratio of the present gap to the wanted one. At a gap of 6 it is 2, so dividing each
    // offset by #r halves it and puts the item 3 from the hub.
    EXPECT_EQ(text(variableField(17)), filled("GAP(SELF,t,%s,t)/%f", "hub", 3.0));
    EXPECT_EQ(text(channelField(CH_X)), filled("X(%s,t)+(X(SELF,t)-X(%s,t))/#r", "hub", "hub"));
    // Y and Z still held the single-axis texts from the asks above, so these checks also show that
    // the sphere replaces them.
    EXPECT_EQ(text(channelField(CH_Y)), filled("Y(%s,t)+(Y(SELF,t)-Y(%s,t))/#r", "hub", "hub"));
    EXPECT_EQ(text(channelField(CH_Z)), filled("Z(%s,t)+(Z(SELF,t)-Z(%s,t))/#r", "hub", "hub"));
    EXPECT_EQ(text(channelField(CH_H)), "") << "the field asked from is not one of the sphere's";
}

}  // namespace
}  // namespace vantrix::test
