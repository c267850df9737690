// Dr. Equation Maker (choices put in at "@" or appended, descriptions shown, OK and Cancel,
// the script runner's "Create Expression") and the "MORPH:" field's professors: Dr. Morph-o's
// texts and refusals and a played morph, Dr. Texture Displacement with and without textures.
#include <cmath>
#include <string>
#include <vector>

#include "functions/catalogue.h"
#include "point_fixture.h"
#include "professor_fixture.h"

namespace vantrix::test {
namespace {

// Runs the professors' dialogs in a simulated host from scripted answers, then compares the text
// left in the panel's fields with the exact text expected. An answer script is a list of lines,
// each setting a control, pressing a button or ending a panel with ok or cancel, and "#2" names a
// control by position instead of label. The tests open the instance's panel first, because the
// fields, the popups and the module state are all reached through it. Some go on to close the
// panel and play the written expression, so the text is also proved to compile and give the right
// numbers.
constexpr const char *kMaker = "Ask the Professor - 'Help me build an expression'";
// Ends in a newline so that another press, or the closing "ok", can be joined straight on.
constexpr const char *kAdd = "press Add Choice to Expression\n";

class EquationMakerTest : public ProfessorTest {
protected:
    // Finds the builder's panel by its title and gives null while none exists. The helpers below
    // turn that null into an empty list, so an empty result can mean either no panel or nothing in
    // it.
    lwsim::Panel *makerPanel() {
        for (lwsim::Panel *p : ui().panels())
            if (p->title() == kMaker) return p;
        return nullptr;
    }
    // The lines the builder's panel drew last.
    std::vector<std::string> drawn() {
        std::vector<std::string> out;
        if (lwsim::Panel *p = makerPanel())
            for (const lwsim::DrawnText &d : p->drawn) out.push_back(d.text);
        return out;
    }
    // The label is given as the control carries it, with its colon where it has one ("Textures:"
    // but "Vtx Channels"). An unknown label gives an empty list.
    std::vector<std::string> entries(const char *list) {
        lwsim::Panel *p = makerPanel();
        lwsim::Control *c = p ? p->find(list) : nullptr;
        return c ? c->entries() : std::vector<std::string>{};
    }
};

TEST_F(EquationMakerTest, TheLastChoiceGoesInAtTheMarkerOrAfterTheText) {
    lwsim::Item *box = vx.scene().addNull("Box");
    keyChannel(*box, CH_Y, {{0.0, 2.0}, {1.0, 4.0}});
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mover"));
    open(*h);
    // The envelope and texture are added to the module state after the panel is open, so the
    // builder has to read its lists when it is asked.
    ModuleState &state = *panel().state;
    SharedEnvelope envelope;
    envelope.groupName = "Rig";
    envelope.name = "Lift";
    state.envelopes.push_back(envelope);
    SharedTexture texture;
    texture.name = "Marble";
    state.textures.push_back(texture);

    struct Case {
        const char *start, *answers;
        std::string expected;
    };
    // With a marker, the choice replaces the "@" where it stands: "1+@*2" becomes "1+X(obj,t)*2".
    // Without one it is appended with nothing between, so "1+2" becomes "1+2X(obj,t)".
    const std::vector<Case> cases = {
        {"1+@*2", "set Vantrix Functions: = X(obj,t)\n", "1+X(obj,t)*2"},
        {"1+2", "set Vantrix Functions: = X(obj,t)\n", "1+2X(obj,t)"},
        {"@+@", "set Functions: = sin(expr)\n", "sin(expr)+@"},  // the first marker only
        {"", "set Math Constants: = _c\n", "_c"},
        {"", "set Special Vantrix Objects: = SELF\n", "SELF"},
        {"", "set Special Functions: = TARGET(objname,t)\n", "TARGET(objname,t)"},
        {"X(@,t)", "set Objects: = Box\n", "X(Box,t)"},
        {"X(@,t)", "set VtxObjects: = Mover\n", "X(Mover,t)"},
        {"", "set Pick a Channel = Position.Y\n", filled("CHAN(%s,t)", "Box.Position.Y")},
        {"", "set Vtx Channels = Rig.Lift\n", filled("CHAN(%s,t)", "Rig.Lift")},
        {"TXDISPX(@,1)", "set Textures: = Marble\n", "TXDISPX(Marble,1)"},
        // The choice is the row picked last, in whichever list.
        {"@", "set Functions: = cos(expr)\nset Objects: = Box\n", "Box"},
        {"@", "set Objects: = Box\nset Functions: = cos(expr)\n", "cos(expr)"},
        // Headings, separators and group lines put nothing in, and leave no choice behind.
        {"@", "set Functions: = [Functions]\n", "@"},
        {"@", "set Functions: = cos(expr)\nset Math Constants: = 6\n", "@"},  // a separator
        {"@", "set Functions: = cos(expr)\nset Pick a Channel = Box\n", "@"},  // a group line
        {"@", "set Textures: = [Textures]\n", "@"},
    };
    // A case above picks the constants' row 6 by number and relies on it being a separator. If the
    // catalogue is reordered, the test stops here instead of trying that case on a row that does
    // put text in.
    ASSERT_TRUE(isCatalogueSeparator(functionCatalogue().constants.entries[6]));
    for (const Case &c : cases) {
        // The field is reset for each case because OK in the previous one left its result there,
        // and the builder starts from the field's text.
        setText(channelField(CH_Z), c.start);
        ask(channelPopup(CH_Z), "Dr. Equation Maker", std::string(c.answers) + kAdd + "ok");
        EXPECT_EQ(text(channelField(CH_Z)), c.expected) << c.start << " / " << c.answers;
    }
    // Adding again puts the same choice in at the next marker.
    setText(channelField(CH_Z), "@+@");
    // The choice outlives the first press: "@+@" becomes "abs(expr)+@", and the second press fills
    // the marker that is left.
    ask(channelPopup(CH_Z), "Dr. Equation Maker", std::string("set Functions: = abs(expr)\n") + kAdd + kAdd + "ok");
    EXPECT_EQ(text(channelField(CH_Z)), "abs(expr)+abs(expr)");

    // The textures list shows the module's textures in place of the catalogue's samples; the
    // instances' items are listed once each.
    EXPECT_EQ(entries("Textures:"), (std::vector<std::string>{" [Textures] ", "Marble"}));
    // Box is in the scene too but carries no instance, so it is missing from this list.
    EXPECT_EQ(entries("VtxObjects:"), (std::vector<std::string>{"Mover"}));
    EXPECT_EQ(entries("Vtx Channels"), (std::vector<std::string>{"[Vtx Channels]", "Rig.Lift"}));
    const auto &special = functionCatalogue().specialFunctions.entries;
    EXPECT_EQ(entries("Special Functions:"), (std::vector<std::string>(special.begin(), special.end())));
    // After all these askings there is still a single builder panel, so it is reused. The lookup
    // by title depends on this, since it returns the first match.
    EXPECT_EQ(panelsTitled(kMaker), 1);
    state.envelopes.clear();
    state.textures.clear();
}

TEST_F(EquationMakerTest, PickingAnEntryShowsItsDescription) {
    vx.scene().addNull("Box");
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mover"));
    open(*h);
    struct Case {
        const char *answers;
        std::vector<std::string> shown;
    };
    const auto &arithmetic = functionCatalogue().arithmetic;
    const auto &references = functionCatalogue().itemReferences;
    // Entries and descriptions are paired by index within a catalogue group, so the expected text
    // is taken from the catalogue by number where it isn't spelled out.
    const std::vector<Case> cases = {
        {"set Functions: = cos(expr)", {"Get the cosine of expr"}},
        {"set Special Vantrix Objects: = PARENT", {"Pick the parent of this object"}},
        {"set Functions: = atan2(expr1,expr2)", {arithmetic.descriptions[7]}},
        {"set Special Vantrix Objects: = NEXTSIB", {references.descriptions[8]}},
        // The last pick speaks: an item or a heading has no description.
        {"set Functions: = cos(expr)\nset Objects: = Box", {}},
        {"set Functions: = cos(expr)\nset Functions: = [Functions]", {}},
        {"", {}},  // every opening starts without one
    };
    for (const Case &c : cases) {
        // These answers have no newline at their end, so one is put before "ok". What was drawn is
        // read after the panel has ended, from the record of its last drawing.
        ask(channelPopup(CH_X), "Dr. Equation Maker", std::string(c.answers) + "\nok");
        EXPECT_EQ(drawn(), c.shown) << c.answers;
    }
    // Ties index 7 used above to its entry. If the group's order changes, this shows that the
    // index has to move and not that the description is wrong.
    EXPECT_EQ(arithmetic.entries[7], std::string("atan2(expr1,expr2)"));
}

TEST_F(EquationMakerTest, OkReplacesTheFieldWithTheEquationAndCancelLeavesIt) {
    lwsim::Item *mover = vx.scene().addNull("Mover");
    lwsim::HandlerAttachment *h = motion(*mover);
    open(*h);
    // The equation starts as the field's text (#2: the edit field below the caption).
    setText(channelField(CH_H), "t*@");
    ask(channelPopup(CH_H), "Dr. Equation Maker", std::string("set Functions: = sin(expr)\n") + kAdd + "ok");
    EXPECT_EQ(text(channelField(CH_H)), "t*sin(expr)");
    // Setting #2 throws away the text the builder started with. The heading leaves no choice, then
    // _pi becomes the last pick, so "2*@" turns into "2*_pi".
    ask(channelPopup(CH_H), "Dr. Equation Maker", "set #2 = 2*@\nset Functions: = [Functions]\nset Math Constants: = _pi\n" + std::string(kAdd) + "ok");
    EXPECT_EQ(text(channelField(CH_H)), "2*_pi");
    // The choice is added before the cancel, so the builder's own text has already changed to
    // "cos(expr)" and only the field must stay as it was.
    ask(channelPopup(CH_H), "Dr. Equation Maker", std::string("set #2 = @\nset Functions: = cos(expr)\n") + kAdd + "cancel");
    EXPECT_EQ(text(channelField(CH_H)), "2*_pi");
    // Asked from a variable field, the equation goes there.
    askFromVariables(4, "Dr. Equation Maker", "set #2 = 2*t\nok");
    EXPECT_EQ(instanceOf(h).variableText[4].view(), "2*t");
    // The built text is a working expression: H turns a full circle (radians).
    closePanel();
    EXPECT_EQ(instanceOf(h).compiled, 1);
    // H holds "2*_pi", which doesn't depend on the time, so any frame would give about 6.2832.
    EXPECT_NEAR(vx.motionAt(*mover, 15).rotation[0], 2 * M_PI, 1e-4);
}

TEST_F(EquationMakerTest, TheScriptRunnersCreateExpressionFillsTheStepsValue) {
    vx.scene().addNull("Ball");
    // X holds nothing but the word WHO, which the script's GREP step replaces with its answer. The
    // channel's final text is therefore exactly what the step answered, here "X(Ball,t)*2".
    lwsim::HandlerAttachment *h =
        motion(*vx.scene().addNull("A"), {"X=WHO", "ProfScript0=GREP(\"WHO\",\"Who follows?\")"});
    // The step's value becomes the equation's start; the built text is the step's answer.
    open(*h, std::string("press Run Script\npress Create Expression\nset #2 = X(@,t)*2\nset Objects: = Ball\n") + kAdd +
                 "ok\npress Next >>\nok");
    EXPECT_EQ(instanceOf(h).channelText[CH_X].view(), "X(Ball,t)*2");
    // Cancelled, the step keeps the value it had.
    closePanel();
    // The first run has replaced WHO, so it is put back; without it the second run's GREP would
    // have nothing to match.
    ExprInstance &inst = instanceOf(h);
    inst.channelText[CH_X] = "WHO";
    // The step is given "Ball" before the builder opens. The 5 typed in the builder is dropped by
    // the cancel, so X becomes "Ball" and not "5".
    open(*h, "press Run Script\nset #1 = Ball\npress Create Expression\nset #2 = 5\ncancel\npress Next >>\nok");
    EXPECT_EQ(inst.channelText[CH_X].view(), "Ball");
    closePanel();
}

// ---- Dr. Morph-o and Dr. Texture Displacement ---------------------------------------------

constexpr const char *kMorphTitle = "Ask the Professor - 'Please help me set up a morph'";
// Stops just before the value, so a test adds the target's name and a newline.
constexpr const char *kTargetQuestion = "set Please specify the morph target object: = ";

// Gives each morph test its own pair of meshes. They are built by member initializers, which run
// after the base fixture's constructor, so the scene they are added to already exists.
class MorphProfessorTest : public ProfessorTest {
protected:
    lwsim::Item *base = meshObject(vx.scene(), "Base", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // The same four points as the base, each moved by (0, 2, 4). A morph of weight w must
    // therefore put point i at (i, 2w, 4w), which the playing tests rely on.
    lwsim::Item *target = meshObject(vx.scene(), "Target", {{0, 2, 4}, {1, 2, 4}, {2, 2, 4}, {3, 2, 4}});
    editor::ControlRef morphField() { return panel().c.special; }
    editor::ControlRef morphPopup() { return panel().c.specialPopup; }
};

// The radius as the professor writes it: nine decimals, left aligned and padded to 16 characters.
// For 0.5 that is "0.500000000" and five spaces, and the spaces count in the comparisons.
std::string radius(double r) { return filled("%-16.9f", r); }

TEST_F(MorphProfessorTest, MorphOAddsAControlledOrEffectorMorphToTheField) {
    lwsim::HandlerAttachment *h = morph(*base);
    open(*h);
    struct Case {
        const char *before, *answers;
        std::string added;
    };
    // Dial, Eff, Near and Far are not added to the scene in this test, which checks the text
    // alone. Where no sign is chosen "&" is expected, even right after a case that chose "+", so
    // each asking starts from the defaults. With the null option on, the radii give way to GAP
    // distances from the effector to each null.
    const std::vector<Case> cases = {
        {"", "set Pick an object to control this morph = Dial\n", filled("%cMORPH(%s,X(%s,t))", '&', "Target", "Dial")},
        {"+MORPH(Target,1)", "set Sign of this morph? = - Subtract\nset Pick an object to control this morph = Dial\n",
         filled("%cMORPH(%s,X(%s,t))", '-', "Target", "Dial")},
        {"", "set Sign of this morph? = + Add\nset Type of morph? = Effector\nset Ok, what's the morph effector? = Eff\n"
             "set What's the Min Radius? = 0.5\nset What's the Max Radius? = 2.25\n",
         filled("%cEMORPH(%s,%s,%s,%s)", '+', "Target", "Eff", radius(0.5).c_str(), radius(2.25).c_str())},
        {"", "set Type of morph? = Effector\nset Ok, what's the morph effector? = Eff\n",  // the default radii
         filled("%cEMORPH(%s,%s,%s,%s)", '&', "Target", "Eff", radius(0.0).c_str(), radius(1.0).c_str())},
        {"", "set Sign of this morph? = ^ Blend where different\nset Type of morph? = Effector\n"
             "set Ok, what's the morph effector? = Eff\nset What's the Min Radius? = 3\nset What's the Max Radius? = 0\n",
         filled("%cEMORPH(%s,%s,%s,%s)", '^', "Target", "Eff", radius(3.0).c_str(), radius(0.0).c_str())},
        {"&MORPH(Target,0.5)",
         "set Type of morph? = Effector\nset Ok, what's the morph effector? = Eff\n"
         "set No, I want a min and max null = on\nset Ok, what's the min null? = Near\nset Ok, what's the max null? = Far\n",
         filled("%cEMORPH(%s,%s,%s,%s)", '&', "Target", "Eff", filled("GAP(%s,t,%s,t)", "Eff", "Near").c_str(),
                filled("GAP(%s,t,%s,t)", "Eff", "Far").c_str())},
    };
    for (const Case &c : cases) {
        setText(morphField(), c.before);
        ask(morphPopup(), "Dr. Morph-o", std::string(kTargetQuestion) + "Target\n" + c.answers + "ok");
        // The new morph is joined to the end of what the field held: "+MORPH(Target,1)" becomes
        // "+MORPH(Target,1)-MORPH(Target,X(Dial,t))".
        EXPECT_EQ(text(morphField()), filled("%s%s", c.before, c.added.c_str())) << c.answers;
    }
    EXPECT_EQ(panelsTitled(kMorphTitle), 1);
}

TEST_F(MorphProfessorTest, MorphOSaysWhatIsMissingAndWritesNothing) {
    lwsim::HandlerAttachment *h = morph(*base);
    open(*h);
    const std::string effector = "set Type of morph? = Effector\nset Ok, what's the morph effector? = Eff\n";
    struct Case {
        std::string answers;
        const char *message;
    };
    // The radii default to 0 and 1, so setting the max to 0 alone makes both zero, which is
    // refused. A min of 3 with a max of 0 is accepted in the test above, so the order of the two
    // is not what is checked.
    const std::vector<Case> cases = {
        {"set Pick an object to control this morph = Dial\n", "I can't set up a morph vithout a target!"},
        {std::string(kTargetQuestion) + "Target\n", "I can't set up a morph without a controller"},
        {std::string(kTargetQuestion) + "Target\nset Type of morph? = Effector\n",
         "I can't set up an effector morph vithout a effector!"},
        {std::string(kTargetQuestion) + "Target\n" + effector + "set What's the Max Radius? = 0\n",
         "Your effector is pointless without a non-zero min and max!"},
        {std::string(kTargetQuestion) + "Target\n" + effector +
             "set No, I want a min and max null = on\nset Ok, what's the min null? = Near\n",
         "You forgot to assign a Min and/or Max null!"},
        {std::string(kTargetQuestion) + "Target\n" + effector +
             "set No, I want a min and max null = on\nset Ok, what's the max null? = Far\n",
         "You forgot to assign a Min and/or Max null!"},
    };
    // Set once and not per case, since no refusal may touch the field.
    setText(morphField(), "keep");
    for (const Case &c : cases) {
        // Cleared so that the count and message below belong to this case and not to an earlier
        // "Nope".
        vx.host().log().clear();
        // The first ok ends the professor's panel and the second dismisses the message it brings
        // up.
        ask(morphPopup(), "Dr. Morph-o", c.answers + "ok\nok");
        EXPECT_EQ(opened("Nope"), 1) << c.answers;
        EXPECT_EQ(said("Nope"), c.message) << c.answers;
        EXPECT_EQ(text(morphField()), "keep") << c.answers;
    }
    vx.host().log().clear();
    ask(morphPopup(), "Dr. Morph-o",
        std::string(kTargetQuestion) + "Target\nset Pick an object to control this morph = Dial\ncancel");
    EXPECT_EQ(text(morphField()), "keep");
    // These answers were complete, so cancelling neither writes nor complains.
    EXPECT_EQ(opened("Nope"), 0);
}

TEST_F(MorphProfessorTest, AMorphOMorphPlaysTowardsItsTargetByTheController) {
    lwsim::Item *dial = vx.scene().addNull("Dial");
    // The built text reads the dial's X as the morph's weight, so this value sets how far the
    // points travel.
    setChannel(*dial, CH_X, 0.5);
    lwsim::HandlerAttachment *h = morph(*base);
    open(*h);
    ask(morphPopup(), "Dr. Morph-o",
        std::string(kTargetQuestion) + "Target\nset Pick an object to control this morph = Dial\nok");
    EXPECT_EQ(text(morphField()), filled("%cMORPH(%s,X(%s,t))", '&', "Target", "Dial"));
    closePanel();
    // Half way from (i, 0, 0) to (i, 2, 4).
    const std::vector<lwsim::Vec3> points = vx.scene().deformedPoints(base, 0.0);
    ASSERT_EQ(points.size(), 4u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i][0], static_cast<double>(i), 1e-6) << i;
        EXPECT_NEAR(points[i][1], 1.0, 1e-6) << i;
        EXPECT_NEAR(points[i][2], 2.0, 1e-6) << i;
    }
    // The streamed front() is evaluated only if the check fails, when there is at least one
    // message, so it isn't called on an empty list.
    EXPECT_TRUE(vx.messages().empty()) << vx.messages().front();
}

TEST_F(MorphProfessorTest, AnEffectorMorphWithPaddedRadiiPlaysByDistance) {
    lwsim::Item *effector = vx.scene().addNull("Eff");
    // With the effector at X 0, base point i at (i, 0, 0) lies at distance i from it.
    setChannel(*effector, CH_X, 0.0);
    lwsim::HandlerAttachment *h = morph(*base);
    open(*h);
    ask(morphPopup(), "Dr. Morph-o",
        std::string(kTargetQuestion) +
            "Target\nset Type of morph? = Effector\nset Ok, what's the morph effector? = Eff\n"
            "set What's the Min Radius? = 1.5\nset What's the Max Radius? = 2.5\nok");
    // The padding spaces stay in the text, in front of the comma and the closing bracket, so
    // playing it below also shows that the compiler accepts them.
    EXPECT_EQ(text(morphField()), filled("%cEMORPH(%s,%s,%s,%s)", '&', "Target", "Eff", radius(1.5).c_str(),
                                         radius(2.5).c_str()));
    closePanel();
    // Within 1.5 of the effector the full weight, beyond 2.5 none, falling between.
    const std::vector<lwsim::Vec3> expected = {{0, 2, 4}, {1, 2, 4}, {2, 1, 2}, {3, 0, 0}};
    const std::vector<lwsim::Vec3> points = vx.scene().deformedPoints(base, 0.0);
    // The loop indexes the expected points by the count of the actual ones, so a different count
    // has to stop the test here.
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(points[i][k], expected[i][k], 1e-6) << i << "," << k;
    EXPECT_TRUE(vx.messages().empty()) << vx.messages().front();
}

TEST_F(MorphProfessorTest, TextureDisplacementNeedsATextureAndWritesTheAxisFunction) {
    lwsim::HandlerAttachment *h = morph(*base);
    open(*h);
    setText(morphField(), "keep");
    const char *title = "Unable to do texture displacement";
    // No textures: said before any question.
    ask(morphPopup(), "Dr. Texture Displacement", "ok");
    EXPECT_EQ(said(title), "You must define some Vantrix textures first");
    // The one ok in the script went to the message, as no question panel came up to take it.
    EXPECT_EQ(opened("Set up a Texture Displacement"), 0);
    EXPECT_EQ(text(morphField()), "keep");

    // This reference is still used after the panel is closed, so the state must outlive the panel.
    ModuleState &state = *panel().state;
    for (const char *name : {"Marble", "Ripples"}) {
        SharedTexture texture;
        texture.name = name;
        state.textures.push_back(texture);
    }
    // The next refusal has the same title as the one before it, so the old entry is removed before
    // the message is looked up.
    vx.host().log().clear();
    // The strength of 2 entered here must not carry over: the first case below sets no strength
    // and expects 1.0.
    ask(morphPopup(), "Dr. Texture Displacement", "set Displacement Strength: = 2\nok\nok");
    EXPECT_EQ(said(title), "You must select a texture first");
    EXPECT_EQ(text(morphField()), "keep");
    ask(morphPopup(), "Dr. Texture Displacement", "set Textures: = Ripples\ncancel");
    EXPECT_EQ(text(morphField()), "keep");

    struct Case {
        const char *answers, *pattern, *texture;
        double strength;
    };
    // The strength is written with six decimals, so 0.25 on the Y axis gives
    // "TXDISPY(Ripples,0.250000)".
    const Case cases[] = {
        {"set Textures: = Marble\n", "TXDISPX(%s,%f)", "Marble", 1.0},  // the defaults: X, 1.0
        {"set Textures: = Ripples\nset Displacement Axis: = Y\nset Displacement Strength: = 0.25\n", "TXDISPY(%s,%f)",
         "Ripples", 0.25},
        {"set Textures: = Marble\nset Displacement Axis: = Z\nset Displacement Strength: = -3\n", "TXDISPZ(%s,%f)",
         "Marble", -3.0},
    };
    for (const Case &c : cases) {
        ask(morphPopup(), "Dr. Texture Displacement", std::string(c.answers) + "ok");
        // Unlike Dr. Morph-o, this professor replaces the field's text: "keep" is gone after the
        // first case, and each later result stands alone.
        EXPECT_EQ(text(morphField()), filled(c.pattern, c.texture, c.strength)) << c.answers;
    }
    closePanel();
    state.textures.clear();
}

}  // namespace
}  // namespace vantrix::test
