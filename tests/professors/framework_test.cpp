// What every professor shares: placing results, the item and channel pickers, the menus'
// captions and unanswered entries, and panels made once and reset at each opening.
#include <string>

#include "professor_fixture.h"
#include "professors/professors.h"

namespace vantrix::test {
namespace {

using professors::Placement;
using professors::placedText;

TEST(PlacedText, ReplacesOrInsertsAtTheFirstMarkerOrAppendsAndIsCutAtTheCapacity) {
    struct Case {
        const char *current, *result;
        Placement mode;
        std::size_t capacity;
        const char *expected;
    };
    const Case cases[] = {
        {"X(@,t)+1", "box", Placement::Insert, 602, "X(box,t)+1"},
        {"X(SELF,t)", "box", Placement::Insert, 602, "X(SELF,t)box"},
        {"@+@", "a", Placement::Insert, 602, "a+@"},  // only the first marker
        {"anything", "new", Placement::Replace, 602, "new"},
        {"", "CHAN(a.b,t)", Placement::Insert, 602, "CHAN(a.b,t)"},
        {"12345", "67890", Placement::Insert, 8, "12345678"},  // never past the field's capacity
        {"", "abcdef", Placement::Replace, 3, "abc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(placedText(c.current, c.result, c.mode, c.capacity), c.expected) << c.current << " + " << c.result;
    // Insert mode reads at most 699 characters of the field: a marker beyond them is not seen.
    const std::string longText = std::string(700, 'a') + "@";
    EXPECT_EQ(placedText(longText, "b", Placement::Insert, 2000), std::string(699, 'a') + "b");
}

TEST_F(ProfessorTest, ItemPickerFillsTheMarkerOrAppendsAndPrefersSelfThenParent) {
    vx.scene().addNull("Box");
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mover"));
    open(*h);
    struct Case {
        const char *before, *answers, *after;
    };
    const Case cases[] = {
        {"X(@,t)+1", "set Pick an Object = Box\nok", "X(box,t)+1"},  // names in lower case
        {"X(SELF,t)", "set Pick an Object = Box\nok", "X(SELF,t)box"},
        {"Y(@,t)", "press Pick SELF\npress Pick PARENT\nset Pick an Object = Box\nok", "Y(SELF,t)"},
        {"Y(@,t)", "press Pick PARENT\nok", "Y(PARENT,t)"},
        {"Y(@,t)", "ok", "Y(@,t)"},                                  // nothing chosen
        {"Y(@,t)", "set Pick an Object = Box\ncancel", "Y(@,t)"},  // cancelled
    };
    for (const Case &c : cases) {
        setText(channelField(CH_Y), c.before);
        ask(channelPopup(CH_Y), "Dr. Item Picker", c.answers);
        EXPECT_EQ(text(channelField(CH_Y)), c.after) << c.before << " / " << c.answers;
        EXPECT_EQ(control(channelPopup(CH_Y)).intValue, 0) << "the popup returns to its caption";
    }
    // Every choice starts from a cleared picker: the SELF toggle of an earlier run is off again.
    EXPECT_EQ(panelsTitled("Pick an Item"), 1);
}

TEST_F(ProfessorTest, AnItemPickedAndDeletedAfterwardsIsReportedWhenTheTextIsEvaluated) {
    lwsim::Item *box = vx.scene().addNull("Box");
    lwsim::Item *mover = vx.scene().addNull("Mover");
    lwsim::HandlerAttachment *h = motion(*mover);
    open(*h);
    setText(channelField(CH_X), "X(@,t)");
    ask(channelPopup(CH_X), "Dr. Item Picker", "set Pick an Object = Box\nok");
    closePanel();
    vx.scene().removeItem(box);
    vx.motionAt(*mover, 0);
    EXPECT_TRUE(hasMessage("Error, unknown object - box"));
}

TEST_F(ProfessorTest, CaptionsDoNothingAndEntriesWithoutAProfessorSaySo) {
    lwsim::Item *lamp = vx.scene().addNull("Lamp");
    lwsim::HandlerAttachment *h = channel(*lamp);
    open(*h);
    setText(channelField(0), "t");
    ask(channelPopup(0), "[Ask a Professor]");
    EXPECT_EQ(text(channelField(0)), "t");
    for (const char *entry : {"Dr. Chan Follower", "Dr. Chan Oscillator", "Dr. Chan Cycler", "Dr. Chan Blend Machinist",
                              "Dr. Chan Event Maker", "Dr. DOF-Null", "Dr. Flashlight"}) {
        vx.host().log().clear();
        ask(channelPopup(0), entry);
        EXPECT_TRUE(hasMessage("This function not supported yet")) << entry;
        EXPECT_EQ(text(channelField(0)), "t") << entry;
    }
    closePanel();

    lwsim::HandlerAttachment *m = motion(*vx.scene().addNull("Rider"));
    open(*m);
    for (const char *entry : {"Dr. MorphPoint", "Dr. FollowPoint"}) {
        vx.host().log().clear();
        ask(panel().c.specialPopup, entry, "ok");
        EXPECT_EQ(opened("Sorry"), 1) << entry;
        EXPECT_EQ(said("Sorry"), "This professor has not posted office hours yet") << entry;
    }
    ask(panel().c.specialPopup, "[Ask a Professor]");
    EXPECT_EQ(control(panel().c.special).text, "");
}

TEST_F(ProfessorTest, MenusArePaddedToTheirLongestEntry) {
    struct Case {
        InstanceKind kind;
        bool special;
        size_t count, width;
        const char *caption;
    };
    const Case cases[] = {
        {InstanceKind::Motion, false, 16, 22, "  [Ask a Professor]   "},
        {InstanceKind::Channel, false, 15, 24, "   [Ask a Professor]    "},
        {InstanceKind::Motion, true, 6, 19, "[Ask a Professor]  "},
        {InstanceKind::Morph, true, 3, 24, "[Morph Professors]      "},
    };
    for (const Case &c : cases) {
        const auto &menu = editor::professorMenu(c.kind, c.special);
        ASSERT_EQ(menu.size(), c.count);
        EXPECT_EQ(menu[0], c.caption);
        for (const std::string &entry : menu) EXPECT_EQ(entry.size(), c.width) << "[" << entry << "]";
    }
}

TEST_F(ProfessorTest, AProfessorPanelIsMadeOnceAndEveryOpeningStartsFromTheDefaults) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Wheel"));
    open(*h);
    const char *question = "Ok, what's the wheel's diameter?";
    ask(channelPopup(CH_P), "Dr. Wheel Rotater",
        std::string("set Ok, what's the object driving this rotation? = car\nset ") + question + " = 3\nok");
    EXPECT_EQ(text(channelField(CH_P)), filled("2*ODIST(%s,t)/(%f)", "car", 3.0));
    // The second time the object is empty again and the diameter 1.0: the object alone is asked.
    ask(channelPopup(CH_B), "Dr. Wheel Rotater", "set Ok, what's the object driving this rotation? = van\nok");
    EXPECT_EQ(text(channelField(CH_B)), filled("2*ODIST(%s,t)/(%f)", "van", 1.0));
    EXPECT_EQ(panelsTitled("Ask the Professor - 'How do I set up a wheel's rotation'"), 1);
    // Closing the instance panel takes the professors' panels with it.
    closePanel();
    EXPECT_EQ(panelsTitled("Ask the Professor - 'How do I set up a wheel's rotation'"), 0);
}

TEST_F(ProfessorTest, APickButtonPutsTheItemIntoItsOwnField) {
    vx.scene().addNull("Driver");
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Wheel"));
    open(*h);
    // "Pick Object" opens the item picker on the professor's object field, which it replaces.
    ask(channelPopup(CH_H), "Dr. Wheel Rotater", "press Pick Object\nset Pick an Object = Driver\nok\nok");
    EXPECT_EQ(text(channelField(CH_H)), filled("2*ODIST(%s,t)/(%f)", "driver", 1.0));
}

TEST_F(ProfessorTest, ChannelPickersInsertTheChosenChannel) {
    lwsim::Item *box = vx.scene().addNull("Box");
    keyChannel(*box, CH_Y, {{0.0, 2.0}, {1.0, 4.0}});
    lwsim::HandlerAttachment *h = motion(*box);
    open(*h);
    ModuleState &state = *panel().state;
    setText(channelField(CH_X), "1+@");
    // The host's list: the caption, the group Box, then its channels, Position.X first.
    ask(channelPopup(CH_X), "Dr. Channel Picker", "set Pick a Channel = Position.Y\nok");
    EXPECT_EQ(text(channelField(CH_X)), "1+CHAN(Box.Position.Y,t)");
    // A group line is not a channel: nothing is written.
    ask(channelPopup(CH_X), "Dr. Channel Picker", "set Pick a Channel = Box\nok");
    EXPECT_EQ(text(channelField(CH_X)), "1+CHAN(Box.Position.Y,t)");
    closePanel();
    // The written text names a channel the engine finds: X follows Box's keyed Y.
    EXPECT_NEAR(vx.motionAt(*box, 15).position[0], 1 + 3.0, 1e-6);

    // The module's own channels are listed as group.channel.
    SharedEnvelope envelope;
    envelope.groupName = "Rig";
    envelope.name = "Lift";
    state.envelopes.push_back(envelope);
    open(*h);
    setText(channelField(CH_Z), "");
    ask(channelPopup(CH_Z), "Dr. Vtx Channel Picker", "set Pick a Channel = Rig.Lift\nok");
    EXPECT_EQ(text(channelField(CH_Z)), "CHAN(Rig.Lift,t)");
    state.envelopes.clear();
}

}  // namespace
}  // namespace vantrix::test
