// The editor operations: the copy buffer, clear, copy to descendants, search and replace, the
// variable shifts and the limits panel.
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace vantrix::test {
namespace {

TEST_F(EditorTest, PasteBeforeAnyCopyGivesThePlaceholders) {
    // The copy buffer is module state, not part of a panel or an instance, so it is reset here; a
    // copy made earlier would hide the placeholders.
    moduleState().copyBuffer = CopyBuffer{};
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mover"), {"X=1", "LIM0=-1"});
    open(*h, "press Paste");
    ExprInstance &inst = instanceOf(h);
    EXPECT_EQ(inst.channelText[CH_ZS].view(), "//insert ZS channel expression here");
    EXPECT_EQ(inst.variableText[17].view(), "//insert R variable expression here");
    EXPECT_EQ(inst.specialText.view(), "//insert 'special' functions here");
    EXPECT_EQ(inst.limits[0], UNSET);
    EXPECT_EQ(control(panel().c.channel[CH_X]).text, "//insert X channel expression here");
    closePanel();
}

TEST_F(EditorTest, CopyAndPasteRoundTripBetweenItemsAndKinds) {
    lwsim::HandlerAttachment *a = motion(*vx.scene().addNull("A"),
                                         {"X=1", "ZS=9", "A=#b", "SPECIAL=MATCH(B,t);", "COMMENT1=c", "LIM3=2",
                                          "UseDegrees=1", "AfterIK=1", "ProfScript0=GREP(\"A\",\"?\")"});
    lwsim::HandlerAttachment *b = motion(*vx.scene().addNull("B"));
    open(*a, "press Copy\nset Current Item = 1\npress Paste");
    closePanel();
    // Both are references to the live instances, so the checks after the second paste read B's new
    // state through the same name.
    const ExprInstance &from = instanceOf(a), &to = instanceOf(b);
    for (int k = 0; k < kChannelCount; ++k) EXPECT_EQ(to.channelText[k].view(), from.channelText[k].view());
    EXPECT_EQ(to.variableText[0].view(), "#b");
    EXPECT_EQ(to.specialText.view(), "MATCH(B,t);");
    EXPECT_EQ(to.comments[0].view(), "c");
    EXPECT_EQ(to.limits[3], 2.0);
    EXPECT_EQ(to.useDegrees, 1);
    EXPECT_EQ(to.afterIK, 1);
    ASSERT_NE(to.profScriptBlock, nullptr);
    EXPECT_EQ(to.profScript[0]->view(), "GREP(\"A\",\"?\")");

    // A channel instance's copy holds X alone: a motion paste empties the other channels.
    lwsim::HandlerAttachment *chan = channel(*vx.scene().addNull("Chan"), {"X=#def*2"});
    // A paste replaces the target's channels as a whole. ZS came to B as 9 in the first paste and
    // ends up empty here, since the channel instance has none to offer.
    open(*chan, "press Copy");
    closePanel();
    open(*b, "press Paste");
    closePanel();
    EXPECT_EQ(to.channelText[CH_X].view(), "#def*2");
    EXPECT_EQ(to.channelText[CH_ZS].view(), "");
}

// Clear is selective: texts, comments, limits and useDegrees are reset, while afterIK and the
// script lines stay. Comment keys count from 1 and limit keys from 0, so COMMENT2 is comments[1]
// and LIM1 is limits[1].
TEST_F(EditorTest, ClearEmptiesTextsAndKeepsScriptAndIkFlags) {
    lwsim::HandlerAttachment *h =
        motion(*vx.scene().addNull("A"), {"X=1", "C=2", "COMMENT2=x", "LIM1=4", "AfterIK=1", "UseDegrees=1",
                                          "ProfScript0=keep"});
    open(*h, "press Clear");
    closePanel();
    const ExprInstance &inst = instanceOf(h);
    EXPECT_EQ(inst.channelText[CH_X].view(), "");
    EXPECT_EQ(inst.variableText[2].view(), "");
    EXPECT_EQ(inst.comments[1].view(), "");
    EXPECT_EQ(inst.limits[1], UNSET);
    EXPECT_EQ(inst.useDegrees, 0);
    EXPECT_EQ(inst.afterIK, 1);
    ASSERT_NE(inst.profScriptBlock, nullptr);
    EXPECT_EQ(inst.profScript[0]->view(), "keep");
}

TEST_F(EditorTest, CopyToDescendantsReachesEveryLevelBelow) {
    lwsim::Scene &scene = vx.scene();
    lwsim::Item *top = scene.addNull("Top"), *mid = scene.addNull("Mid"), *low = scene.addNull("Low"),
                *other = scene.addNull("Other");
    // Low hangs below Mid, not directly below Top, so reaching it takes a walk through the whole
    // subtree. Other stays outside the tree.
    ASSERT_TRUE(scene.setParent(mid, top));
    ASSERT_TRUE(scene.setParent(low, mid));
    lwsim::HandlerAttachment *t = motion(*top, {"X=old"});
    lwsim::HandlerAttachment *m = motion(*mid, {"X=mid"});
    lwsim::HandlerAttachment *l = motion(*low, {"X=low"});
    lwsim::HandlerAttachment *o = motion(*other, {"X=other"});
    // Control #9 is the X field of a motion panel. The copy has to pick up the text just typed
    // there, not the "old" that the instance started with.
    open(*t, "set #9 = X(Other,t)+1\npress Copy to Descendants");
    closePanel();
    EXPECT_EQ(instanceOf(m).channelText[CH_X].view(), "X(Other,t)+1");
    EXPECT_EQ(instanceOf(l).channelText[CH_X].view(), "X(Other,t)+1");
    EXPECT_EQ(instanceOf(o).channelText[CH_X].view(), "other");
    EXPECT_TRUE(hasMessage("Expressions Have Been Copied | To All Descendants of This Object"));
}

TEST(ReplaceInText, ReplacesEveryOccurrenceThroughTheMarker) {
    struct Case {
        const char *text, *search, *replace;
        bool caseSensitive;
        const char *expected;
    };
    // The replacement works in two steps, first search to "@", then "@" to the replacement. "a@b"
    // with b to c goes through "a@@" to "acc", and "aaa" with a to aa goes through "@@@" to
    // "aaaaaa", so inserted text is not searched again.
    const Case cases[] = {
        {"Obj.x+obj.y", "obj", "OBJ2", false, "OBJ2.x+OBJ2.y"},
        {"Obj.x+obj.y", "obj", "OBJ2", true, "Obj.x+OBJ2.y"},
        {"a@b", "b", "c", true, "acc"},                // an "@" already there becomes the replacement
        {"aaa", "a", "aa", true, "aaaaaa"},             // the replacement holds the search: no loop
        {"same", "same", "SAME", false, "same"},        // equal without regard to case: nothing
        {"keep", "", "x", true, "keep"},                // an empty search changes nothing
        {"x", "x", "", true, ""},
    };
    for (const Case &c : cases) {
        ExprText text(c.text);
        editor::replaceInText(text.span(), c.search, c.replace, c.caseSensitive);
        EXPECT_EQ(text.view(), c.expected) << c.text << " / " << c.search;
    }
    // Growing past the capacity cuts the text at 602 characters.
    ExprText full(std::string(600, 'a'));
    // Doubling 600 letters asks for 1200; the first 602 are kept.
    editor::replaceInText(full.span(), "a", "bb", true);
    EXPECT_EQ(full.view(), std::string(602, 'b'));
}

TEST_F(EditorTest, SearchReplaceRunsOverAllTwentySevenTextsAndTheSpecialText) {
    std::vector<std::string> lines = {"SPECIAL=TARGET(Obj,t);"};
    // The keys are in slot order, A at 0 to R at 17. BV, HV and PV carry a second letter, as B, H
    // and P alone name channels.
    const char *varKeys[] = {"A", "BV", "C", "D", "E", "F", "G", "HV", "I", "J", "K", "L", "M", "N", "O", "PV", "Q", "R"};
    for (const char *c : kChannelNames) lines.push_back(std::string(c) + "=X(Obj,t)");
    // The channel lines spell the name Obj and the variable lines obj, so one search has to match
    // both spellings.
    for (const char *v : varKeys) lines.push_back(std::string(v) + "=Y(obj,t)");
    lines.push_back("COMMENT1=Obj");
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("A"), lines);
    open(*h, "press Search/Replace\nset Search For: = obj\nset Replace With: = OBJ2\nok");
    closePanel();
    const ExprInstance &inst = instanceOf(h);
    for (int k = 0; k < kChannelCount; ++k) EXPECT_EQ(inst.channelText[k].view(), "X(OBJ2,t)");
    for (int k = 0; k < kVariableCount; ++k) EXPECT_EQ(inst.variableText[k].view(), "Y(OBJ2,t)");
    EXPECT_EQ(inst.specialText.view(), "TARGET(OBJ2,t);");
    EXPECT_EQ(inst.comments[0].view(), "Obj");  // comments are not searched
    // The settings are kept for the next use; Cancel changes nothing.
    open(*h, "press Search/Replace\ncancel");
    EXPECT_EQ(editor::editorState().searchFor.view(), "obj");
    EXPECT_EQ(editor::editorState().replaceWith.view(), "OBJ2");
    closePanel();
}

TEST(ShiftReferences, MovesEachReferenceAndWarnsAtTheEnds) {
    struct Case {
        const char *text;
        bool up;
        const char *expected;
        int warnings;
    };
    // Up lowers the letter by one and down raises it, with upper and lower case kept. At the ends
    // there is nowhere to go: "#A" shifted up and "#r" shifted down stay as they are and cost one
    // warning each.
    const Case cases[] = {
        {"#A+#b", true, "#A+#a", 1},
        {"#c*#R", true, "#b*#Q", 0},
        {"#bx+#b", true, "#bx+#a", 0},  // #bx is no reference
        {"#r+#a", false, "#r+#b", 1},
        {"#Q-#s", false, "#R-#s", 0},   // #s names no variable
    };
    for (const Case &c : cases) {
        ExprText text(c.text);
        int warnings = 0;
        editor::shiftReferences(text.span(), c.up, [&](const char *) { ++warnings; });
        EXPECT_EQ(text.view(), c.expected) << c.text;
        EXPECT_EQ(warnings, c.warnings) << c.text;
    }
}

TEST_F(EditorTest, ShiftingVariablesMovesTextsAndIsRefusedWhenTheFreedSlotHoldsText) {
    // A is empty, so shifting up has room: BV moves from slot 1 to 0 and R from 17 to 16. The
    // references follow, so X changes from #c to #b. The #A in the BV text cannot follow and
    // brings the message.
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("A"), {"BV=#A+#b", "X=#c", "R=last"});
    open(*h, "press Variables\npress Shift Variables Up\nok");
    const ExprInstance &inst = instanceOf(h);
    EXPECT_EQ(inst.variableText[0].view(), "#A+#a");
    EXPECT_EQ(inst.variableText[16].view(), "last");
    EXPECT_EQ(inst.variableText[17].view(), "");
    EXPECT_EQ(inst.channelText[CH_X].view(), "#b");
    EXPECT_TRUE(hasMessage("Can't shift up reference to variable #a"));
    // A now holds text: up is refused silently; down moves everything back.
    act("press Variables\npress Shift Variables Up\npress Shift Variables Down\nok");
    // The round trip does not restore the first text. "#A+#b" became "#A+#a" on the way up, as #A
    // stayed put, and going down moves both references, giving "#B+#b".
    EXPECT_EQ(inst.variableText[1].view(), "#B+#b");
    EXPECT_EQ(inst.variableText[17].view(), "last");
    EXPECT_EQ(inst.channelText[CH_X].view(), "#c");
    // R holds text: down is refused.
    act("press Variables\npress Shift Variables Down\nok");
    // A shift down would push R's text off the end, so the refusal must leave the slots as they
    // were.
    EXPECT_EQ(inst.variableText[0].view(), "");
    EXPECT_EQ(inst.variableText[17].view(), "last");
    closePanel();
}

TEST_F(EditorTest, TheLimitsPanelSetsAndUnsetsEachLimit) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("A"), {"LIM0=-1", "LIM17=3"});
    // Limits come in pairs, minimum at 2k and maximum at 2k+1 for channel k, so Y Max is index 3
    // and ZS Max is 17. Pressing X Min switches a set limit off, which stores UNSET; Y Max is
    // switched on before #8 gives it a value.
    open(*h, "press Limits\npress X Min\nset Y Max = on\nset #8 = 2.5\nok");
    closePanel();
    const ExprInstance &inst = instanceOf(h);
    EXPECT_EQ(inst.limits[0], UNSET);
    EXPECT_EQ(inst.limits[3], 2.5);
    EXPECT_EQ(inst.limits[17], 3.0);
    // Cancel keeps the instance's limits.
    open(*h, "press Limits\npress ZS Max\ncancel");
    closePanel();
    EXPECT_EQ(instanceOf(h).limits[17], 3.0);
}

}  // namespace
}  // namespace vantrix::test
