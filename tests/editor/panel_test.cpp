// The instance panel: its controls per kind, the field table in both directions, the pages of
// "Current Item", debug mode, the hot keys and the close handler.
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace vantrix::test {
namespace {

// Controls without a label are left out, so a comparison covers the labelled ones in the order the
// panel holds them.
std::vector<std::string> labels(const lwsim::Panel &panel) {
    std::vector<std::string> out;
    for (const auto &c : panel.controls())
        if (!c->label().empty()) out.push_back(c->label());
    return out;
}

const std::vector<std::string> kButtons = {"Limits", "Save", "Library Listing", "ZodedivedUrided", "Run Script",
                                           "Revert Script"};

TEST_F(EditorTest, EachKindShowsItsControlsInOrder) {
    const std::vector<std::string> head = {"Current Item", "Disable", "Rot in Deg", "Explicit WC's",
                                           "Target Rot Continuity", "After IK", "Textures"};
    const std::vector<std::string> tail = {"Limits", "Variables", "Clear", "Copy", "Paste", "Copy to Descendants",
                                           "Search/Replace", "Load", "Save", "Library Listing", "ZodedivedUrided",
                                           "Run Script", "Revert Script"};
    struct Case {
        const char *what;
        std::vector<std::string> middle;
    };
    // The middle part is what depends on the kind: a motion shows nine channel rows, a morph its
    // three toggles and the rows MORPH, X, Y and Z but no Debug Frame, and a channel a single X
    // row.
    const Case cases[] = {
        {"motion", {"X:", "Y:", "Z:", "H:", "P:", "B:", "XS:", "YS:", "ZS:", "Debug Frame"}},
        {"morph",
         {"Evaluate Expression Point-by-Point", "Evaluate Points Using World Coordinates", "Transform Morph Target(s)",
          "MORPH:", "X:", "Y:", "Z:"}},
        {"channel", {"Output in Degrees", "X:", "Debug Frame"}},
    };
    for (const Case &c : cases) {
        lwsim::Item *item = vx.scene().addNull(c.what);
        const std::string kind = c.what;
        lwsim::HandlerAttachment *h = kind == "motion" ? motion(*item) : kind == "morph" ? morph(*item) : channel(*item);
        open(*h);
        std::vector<std::string> expected = head;
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(labels(mainPanel()), expected) << c.what;
        // Widths: expression fields 110, comments 147; the hot key caption closes the panel.
        EXPECT_EQ(control(panel().c.channel[0]).width, 110) << c.what;
        EXPECT_EQ(control(panel().c.comments[5]).width, 147) << c.what;
        EXPECT_EQ(control(panel().c.hotKeys).lines.at(0),
                  "HotKeys: Up/Down Arrow=go up/down list,C=Copy,V=Paste,D=Copy Descendants,S=Save,L=Load");
        closePanel();
    }
}

TEST_F(EditorTest, ChannelDegreesAreRotPlusTenTimesOutput) {
    lwsim::Item *ball = vx.scene().addNull("Ball");
    // useDegrees packs two switches as decimal digits: Rot in Deg is the units and Output in
    // Degrees the tens. 11 shows both on, and switching off the first leaves 10.
    lwsim::HandlerAttachment *h = channel(*ball, {"UseDegrees=11"});
    open(*h);
    // A channel is listed by its group and its name.
    EXPECT_EQ(editor::editorState().list.at(0).label,
              "      " + ball->channels().name() + "." + ball->motionChannel(CH_Y).name() + "      ");
    EXPECT_EQ(control(panel().c.rotInDeg).intValue, 1);
    EXPECT_EQ(control(panel().c.outputInDegrees).intValue, 1);
    act("press Rot in Deg");
    closePanel();
    EXPECT_EQ(instanceOf(h).useDegrees, 10);
}

TEST_F(EditorTest, MorphTogglesShowAndStoreEachBit) {
    lwsim::HandlerAttachment *five = morph(*vx.scene().addNull("Five"), {"EVALPP=5"});
    lwsim::HandlerAttachment *zero = morph(*vx.scene().addNull("Zero"), {"EVALPP=0"});
    open(*five);
    const auto bits = [&] {
        std::vector<int> out;
        for (editor::ControlRef t : panel().c.morphToggle) out.push_back(control(t).intValue);
        return out;
    };
    // evalPP is a bit mask with one toggle per bit, lowest first: 5 is 1+4 and shows 1, 0, 1.
    // Pressing the middle toggle on the other instance turns its 0 into 2.
    EXPECT_EQ(bits(), (std::vector<int>{1, 0, 1}));
    act("set Current Item = 1");
    EXPECT_EQ(panel().inst, &instanceOf(zero));
    EXPECT_EQ(bits(), (std::vector<int>{0, 0, 0}));
    act("press Evaluate Points Using World Coordinates");
    closePanel();
    EXPECT_EQ(instanceOf(zero).evalPP, 2);
    // Changing the current item must not carry toggle states across: the press made on Zero may
    // not reach Five.
    EXPECT_EQ(instanceOf(five).evalPP, 5);
}

TEST_F(EditorTest, FortyFiveInstancesPageByTwentyBothWays) {
    std::vector<lwsim::HandlerAttachment *> handlers;
    for (int i = 0; i < 45; ++i) handlers.push_back(motion(*vx.scene().addNull("Null" + std::to_string(i))));
    open(*handlers[0]);
    // A reference to the live list, which is refilled at each page change, so the later checks see
    // the current page.
    const auto &list = editor::editorState().list;
    // Twenty instances and the entry for the next page make 21. The middle page has a page entry
    // at both ends, which makes 22, and the last holds 45 - 40 = 5 instances plus one entry, 6.
    ASSERT_EQ(list.size(), 21u);
    EXPECT_EQ(list[0].label, "      Null0      ");
    EXPECT_EQ(list[20].label, editor::kNextPage);
    // The list runs newest first after the opened instance.
    EXPECT_EQ(list[1].instance, &instanceOf(handlers[44]));

    act(std::string("set Current Item = ") + editor::kNextPage);
    ASSERT_EQ(list.size(), 22u);
    EXPECT_EQ(list[0].label, editor::kPreviousPage);
    EXPECT_EQ(list[21].label, editor::kNextPage);
    // Choosing a page entry does not select the entry itself: the panel lands on the first
    // instance of the new page, at index 1 because index 0 is the way back.
    EXPECT_EQ(panel().inst, list[1].instance);
    EXPECT_EQ(control(panel().c.currentItem).intValue, 1);

    act(std::string("set Current Item = ") + editor::kNextPage);
    ASSERT_EQ(list.size(), 6u);  // the last five and the way back
    EXPECT_EQ(list[0].label, editor::kPreviousPage);

    act(std::string("set Current Item = ") + editor::kPreviousPage);
    act(std::string("set Current Item = ") + editor::kPreviousPage);
    ASSERT_EQ(list.size(), 21u);
    // Going backwards lands on the page's last instance, not its first. On the first page that is
    // index 19, ahead of the next-page entry at 20.
    EXPECT_EQ(panel().inst, list[19].instance);  // the last instance of the page
    closePanel();
}

TEST_F(EditorTest, ARowToggleOnASyntaxErrorShowsTheFailingInstanceAndStaysOff) {
    lwsim::HandlerAttachment *good = motion(*vx.scene().addNull("Good"), {"X=t"});
    lwsim::HandlerAttachment *bad = motion(*vx.scene().addNull("Bad"), {"X=sin(t"});
    open(*good);
    // Pressing a row toggle checks more than the shown instance: Good is fine, yet the unclosed
    // bracket in Bad stops the switch to debug mode and brings Bad into the panel.
    act("press X:");
    EXPECT_EQ(panel().inst, &instanceOf(bad));
    EXPECT_EQ(control(panel().c.rowToggle[0]).intValue, 0);
    EXPECT_FALSE(editor::editorState().debugMode);
    EXPECT_FALSE(control(panel().c.copy).ghosted);
    EXPECT_FALSE(vx.messages().empty());
    EXPECT_EQ(control(panel().c.channel[0]).text, "sin(t");
    closePanel();
}

TEST_F(EditorTest, DebugModeGhostsTheEditorAndReadsOutToggledChannels) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mover"), {"X=2*t", "Y=t+1", "H=5"});
    open(*h);
    // Frame 30 reads out as t = 1, so X = 2*t and Y = t+1 both give 2. H has an expression too,
    // but its row is not toggled, so it is absent from the readout.
    act("press X:\npress Y:\nset Debug Frame = 30");
    EXPECT_TRUE(editor::editorState().debugMode);
    EXPECT_EQ(editor::editorState().status, "time=1.000000: X=2.000000, Y=2.000000, ");
    EXPECT_TRUE(control(panel().c.copy).ghosted);
    EXPECT_TRUE(control(panel().c.channel[0]).ghosted);
    // The row toggles stay usable because switching off the last one is how debug mode ends here.
    EXPECT_FALSE(control(panel().c.rowToggle[3]).ghosted);
    // Typing a hot key meanwhile changes nothing.
    act("key c");
    EXPECT_EQ(editor::editorState().status, "time=1.000000: X=2.000000, Y=2.000000, ");
    // Y is still toggled, so debug mode goes on; it ends with the next press, when no row is left.
    act("press X:");
    EXPECT_TRUE(editor::editorState().debugMode);
    act("press Y:");
    EXPECT_FALSE(editor::editorState().debugMode);
    EXPECT_FALSE(control(panel().c.copy).ghosted);
    EXPECT_TRUE(control(panel().c.revertScript).ghosted);
    closePanel();
}

TEST_F(EditorTest, HotKeysCopyPasteAndMoveThroughTheList) {
    lwsim::HandlerAttachment *a = motion(*vx.scene().addNull("A"), {"X=1", "Y=2"});
    lwsim::HandlerAttachment *b = motion(*vx.scene().addNull("B"), {"X=9"});
    open(*a);
    // Upper and lower case both work: C copies here and v pastes below.
    act("key C");
    EXPECT_EQ(editor::editorState().status, "Expressions have been copied to the buffer");
    act("key down");
    EXPECT_EQ(panel().inst, &instanceOf(b));
    act("key v");
    EXPECT_EQ(editor::editorState().status, "Expressions have been pasted from the buffer");
    EXPECT_EQ(instanceOf(b).channelText[CH_Y].view(), "2");
    act("key up");
    EXPECT_EQ(panel().inst, &instanceOf(a));
    act("key up");  // nothing above the first entry
    EXPECT_EQ(panel().inst, &instanceOf(a));
    closePanel();
}

TEST_F(EditorTest, ClosingStoresTheFieldsAndCompiles) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mover"));
    // Control #9 is the X field and #40 the first comment line. The instance is checked after the
    // panel closes, since closing is what stores the fields and compiles.
    open(*h, "set #9 = t*3\nset #40 = a comment\npress Disable\npress Explicit WC's");
    closePanel();
    ExprInstance &inst = instanceOf(h);
    EXPECT_EQ(inst.channelText[CH_X].view(), "t*3");
    EXPECT_EQ(inst.comments[0].view(), "a comment");
    EXPECT_EQ(inst.disabled, 1);
    EXPECT_EQ(inst.exwc, 1);
    EXPECT_EQ(inst.compiled, 1);
    EXPECT_FALSE(editor::editorState().panelOpen);
    EXPECT_TRUE(ui().openPanels().empty());
}

TEST_F(EditorTest, ACompileTellsWhyATextGivesZero) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mover"), {"X=t", "Y=SINE(t)*2"});
    open(*h, "press X:");
    // rfind with position 0 can match at the start alone, so this is a prefix test. The X row was
    // pressed, yet the status names Y, whose text is the one with the problem.
    EXPECT_EQ(editor::editorState().status.rfind("Y: position ", 0), 0u) << editor::editorState().status;
    closePanel();
}

TEST_F(EditorTest, OnlyInterfaceVersionThreeOpensThePanel) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mover"));
    const lwsim::Server *server = vx.host().modules().find(LWITEMMOTION_ICLASS, "Vantrix");
    ASSERT_NE(server, nullptr);
    LWInterface ui{};  // the host's interface record names the instance
    ui.inst = h->instance();
    // The versions just below and just above 3 are both refused, so the match is exact and 3 is
    // not a minimum.
    EXPECT_EQ(vx.host().activate(*server, 2, &ui), AFUNC_BADVERSION);
    EXPECT_EQ(vx.host().activate(*server, 4, &ui), AFUNC_BADVERSION);
    EXPECT_EQ(vx.host().activate(*server, 3, &ui), AFUNC_OK);
    closePanel();
}

TEST_F(EditorTest, WithoutPanelServicesTheInterfaceSaysSoAndDoesNotOpen) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mover"));
    // Answers the request for the panel services with null. The interface must then report it and
    // leave the editor's open pointer null, so that no panel counts as open.
    vx.host().provide(LWPANELFUNCS_GLOBAL, [](int) -> void * { return nullptr; });
    std::string error;
    EXPECT_EQ(vx.layout().openInterface(*h, error), AFUNC_BADGLOBAL);
    EXPECT_TRUE(hasMessage("Unable to activate global LWPanelServices |      please add plugin lwpanels.p"));
    EXPECT_EQ(editor::editorState().open, nullptr);
}

}  // namespace
}  // namespace vantrix::test
