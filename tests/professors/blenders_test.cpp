// Dr. Motion Blender and Dr. Chan Blender: the blends they write for every channel, by a
// constant or a control object, their messages, and the blended motion the texts play.
#include <cmath>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

// The constant's question holds " = ", so answers reach it by its place in the panel: after the
// two object fields with their buttons and the nine toggles (Motion), after the toggle and the
// two channel fields with their buttons (Chan).
constexpr const char *kMotionConstant = "#14";
// Counted from 1, Motion has 2 fields, 2 buttons and 9 toggles ahead of its constant, 13 controls
// in all, which makes it #14. Chan has 1 toggle, 2 fields and 2 buttons ahead, which makes it #6.
// A control added before the question in either panel shifts these numbers.
constexpr const char *kChanConstant = "#6";
constexpr const char *kControl = "Or, Would you like a blend control object?";

// Gives one answer line with its newline, so that calls can be joined with + in the order the
// panel is to be answered. The closing "ok" or "cancel" is left to the caller.
std::string set(const std::string &label, const std::string &value) { return "set " + label + " = " + value + "\n"; }

// The templates of each channel, as printed with that channel's letters.
const char *const kConstantForms[9] = {
    "%s(X(%s,t),0,X(%s,t),1,%f)",   "%s(Y(%s,t),0,Y(%s,t),1,%f)",   "%s(Z(%s,t),0,Z(%s,t),1,%f)",
    "%s(H(%s,t),0,H(%s,t),1,%f)",   "%s(P(%s,t),0,P(%s,t),1,%f)",   "%s(B(%s,t),0,B(%s,t),1,%f)",
    "%s(XS(%s,t),0,XS(%s,t),1,%f)", "%s(YS(%s,t),0,YS(%s,t),1,%f)", "%s(ZS(%s,t),0,ZS(%s,t),1,%f)",
};
// The last %s takes a finished expression, which the test fills first from kDegreePieces or
// kRadianPieces. Entry k of all four tables has to belong to the same channel, since one index
// runs through them together.
const char *const kFreeControlForms[9] = {
    "%s(X(%s,t),0,X(%s,t),1,%s)",   "%s(Y(%s,t),0,Y(%s,t),1,%s)",   "%s(Z(%s,t),0,Z(%s,t),1,%s)",
    "%s(H(%s,t),0,H(%s,t),1,%s)",   "%s(P(%s,t),0,P(%s,t),1,%s)",   "%s(B(%s,t),0,B(%s,t),1,%s)",
    "%s(XS(%s,t),0,XS(%s,t),1,%s)", "%s(YS(%s,t),0,YS(%s,t),1,%s)", "%s(ZS(%s,t),0,ZS(%s,t),1,%s)",
};
// Turns a channel of the control object into a blend weight: a position as it is, a rotation in
// whole turns (90 / 360 = 0.25), a scale less 1, so that an unscaled control weighs 0 and one of
// double size weighs 1.
const char *const kDegreePieces[9] = {"X(%s,t)",     "Y(%s,t)",    "Z(%s,t)",    "H(%s,t)/360", "P(%s,t)/360",
                                      "B(%s,t)/360", "XS(%s,t)-1", "YS(%s,t)-1", "ZS(%s,t)-1"};
// Only the rotations differ from kDegreePieces. A whole turn is 2*_pi here, so a quarter turn
// again weighs 0.25 and one pose of the control blends alike in both units.
const char *const kRadianPieces[9] = {"X(%s,t)",         "Y(%s,t)",         "Z(%s,t)",
                                      "H(%s,t)/(2*_pi)", "P(%s,t)/(2*_pi)", "B(%s,t)/(2*_pi)",
                                      "XS(%s,t)-1",      "YS(%s,t)-1",      "ZS(%s,t)-1"};

const std::string kAllChannels =
    "set X = on\nset Y = on\nset Z = on\nset H = on\nset P = on\nset B = on\n"
    "set XScale = on\nset YScale = on\nset ZScale = on\n";

// Toggles all nine channels in one visit to the professor, then builds each expected text from the
// tables above. The cases cover both functions, both rotation units, and a constant as well as a
// control object.
TEST_F(ProfessorTest, MotionBlenderWritesEveryToggledChannelsBlend) {
    struct Case {
        const char *useDegrees;
        std::string answers;
        const char *function;
        double constant;      // used without a control object
        const char *control;  // null: the constant
    };
    // The last case answers both questions and the control object wins: its 0.8 must not turn up
    // in a text. The constant forms carry no unit, so UseDegrees makes no difference to the first
    // two cases.
    const Case cases[] = {
        {"UseDegrees=1", "", "BLEND", 0.5, nullptr},  // the starting constant
        {"UseDegrees=0", set(kMotionConstant, "0.25") + "set Truncated Blend = on\n", "TBLEND", 0.25, nullptr},
        {"UseDegrees=1", set(kControl, "knob"), "BLEND", 0, "knob"},
        {"UseDegrees=0", set(kControl, "knob") + set(kMotionConstant, "0.8") + "set Truncated Blend = on\n", "TBLEND",
         0, "knob"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets a null and a handler of its own, so a channel the professor skipped can't
        // pass on the text left by the case before.
        lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mix" + std::to_string(n++)), {c.useDegrees});
        open(*h);
        ask(channelPopup(CH_X), "Dr. Motion Blender",
            set("Object 1", "walk") + set("Object 2", "run") + kAllChannels + c.answers + "ok");
        const bool degrees = std::string(c.useDegrees) == "UseDegrees=1";
        for (int k = 0; k < 9; ++k) {
            // The inner call makes the weight and the outer one places it. For k = 3 in degrees
            // the weight is H(knob,t)/360, and the whole text is
            // BLEND(H(walk,t),0,H(run,t),1,H(knob,t)/360).
            const std::string expected =
                c.control ? filled(kFreeControlForms[k], c.function, "walk", "run",
                                   filled(degrees ? kDegreePieces[k] : kRadianPieces[k], c.control).c_str())
                          : filled(kConstantForms[k], c.function, "walk", "run", c.constant);
            EXPECT_EQ(text(channelField(k)), expected) << kChannelNames[k] << " " << c.answers;
        }
        closePanel();
    }
}

TEST_F(ProfessorTest, MotionBlenderWithAControlObjectWritesTheControllerForms) {
    // The controller forms printed whole, for the position, rotation and scale channels.
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mix"), {"UseDegrees=1"});
    open(*h);
    ask(channelPopup(CH_X), "Dr. Motion Blender",
        set("Object 1", "a") + set("Object 2", "b") + "set Y = on\nset P = on\nset ZScale = on\n" + set(kControl, "c") +
            "ok");
    // Written out here instead of being read from the piece tables, so a wrong entry in those
    // can't hide a wrong text. One channel stands for each kind: position, rotation, scale.
    EXPECT_EQ(text(channelField(CH_Y)), filled("%s(Y(%s,t),0,Y(%s,t),1,Y(%s,t))", "BLEND", "a", "b", "c"));
    EXPECT_EQ(text(channelField(CH_P)), filled("%s(P(%s,t),0,P(%s,t),1,P(%s,t)/360)", "BLEND", "a", "b", "c"));
    EXPECT_EQ(text(channelField(CH_ZS)), filled("%s(ZS(%s,t),0,ZS(%s,t),1,ZS(%s,t)-1)", "BLEND", "a", "b", "c"));
    closePanel();
    lwsim::HandlerAttachment *r = motion(*vx.scene().addNull("Mix2"), {"UseDegrees=0"});
    open(*r);
    ask(channelPopup(CH_X), "Dr. Motion Blender",
        set("Object 1", "a") + set("Object 2", "b") + "set B = on\nset Truncated Blend = on\n" + set(kControl, "c") +
            "ok");
    EXPECT_EQ(text(channelField(CH_B)), filled("%s(B(%s,t),0,B(%s,t),1,B(%s,t)/(2*_pi))", "TBLEND", "a", "b", "c"));
    // X is the channel whose popup was asked, yet it was not toggled. The popup used does not
    // decide where this professor writes.
    EXPECT_EQ(text(channelField(CH_X)), "") << "only toggled channels are written";
}

TEST_F(ProfessorTest, MotionBlenderNeedsTwoObjectsAndWarnsOfANoughtConstant) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Mix"));
    open(*h);
    setText(channelField(CH_X), "keep");
    // Object 1 alone, object 2 alone, and neither: each is refused, and the text already in the
    // field has to survive.
    for (const std::string &objects : {set("Object 1", "walk"), set("Object 2", "run"), std::string()}) {
        vx.host().log().clear();
        // The first ok answers the professor's panel, the second the message that follows it. The
        // log is cleared before each pass, so a count of 1 belongs to this refusal alone.
        ask(channelPopup(CH_X), "Dr. Motion Blender", objects + "set X = on\nok\nok");
        EXPECT_EQ(opened("Umm..."), 1) << objects;
        EXPECT_EQ(said("Umm..."), "You need to define two objects to blend between");
        EXPECT_EQ(text(channelField(CH_X)), "keep") << objects;
    }
    // Both objects are given this time, so it is the cancel that keeps the field from being
    // written.
    ask(channelPopup(CH_X), "Dr. Motion Blender",
        set("Object 1", "walk") + set("Object 2", "run") + "set X = on\ncancel");
    EXPECT_EQ(text(channelField(CH_X)), "keep");

    // A constant of 0 is written after the warning; with a control object the constant is not used.
    vx.host().log().clear();
    // Unlike the missing object, a constant of 0 is no refusal: once the second ok has answered
    // the warning, the blend is written with weight 0, which leaves object 1's motion.
    ask(channelPopup(CH_X), "Dr. Motion Blender",
        set("Object 1", "walk") + set("Object 2", "run") + "set X = on\n" + set(kMotionConstant, "0") + "ok\nok");
    EXPECT_EQ(opened("Warning"), 1);
    EXPECT_EQ(said("Warning"), "A constant blend amount of 0 will just copy the motion of object 1");
    EXPECT_EQ(text(channelField(CH_X)), filled(kConstantForms[CH_X], "BLEND", "walk", "run", 0.0));
    vx.host().log().clear();
    // One ok is enough here. The 0 is still entered, but the control object supplies the weight,
    // so no warning comes up to be answered.
    ask(channelPopup(CH_X), "Dr. Motion Blender",
        set("Object 1", "walk") + set("Object 2", "run") + "set X = on\n" + set(kMotionConstant, "0") +
            set(kControl, "knob") + "ok");
    EXPECT_EQ(opened("Warning"), 0);
    EXPECT_EQ(text(channelField(CH_X)), filled("%s(X(%s,t),0,X(%s,t),1,X(%s,t))", "BLEND", "walk", "run", "knob"));
}

// Plays the texts instead of comparing them. Walk and Run differ in X (0 and 10), Y scale (1 and
// 3) and heading (0 and half a turn), so each kind of channel has a range to blend across.
TEST_F(ProfessorTest, BlendedItemMovesBetweenItsTwoObjectsAsTheControlTurns) {
    lwsim::Item *walk = vx.scene().addNull("Walk");
    lwsim::Item *run = vx.scene().addNull("Run");
    setChannel(*run, CH_X, 10);
    setChannel(*walk, CH_YS, 1);
    setChannel(*run, CH_YS, 3);
    setChannel(*run, CH_H, M_PI);
    lwsim::Item *knob = vx.scene().addNull("Knob");
    // X runs on to 2, beyond the weight of 1 at which Run is reached, which is what sets the
    // truncated blend apart from the plain one. The heading and the Y scale end at a weight of
    // exactly 1.
    keyChannel(*knob, CH_X, {{0.0, 0.0}, {1.0, 2.0}});
    keyChannel(*knob, CH_H, {{0.0, 0.0}, {1.0, 2 * M_PI}});
    keyChannel(*knob, CH_YS, {{0.0, 1.0}, {1.0, 2.0}});
    struct Case {
        const char *useDegrees;
        bool truncated;
    };
    // The unit changes together with the function. The knob's heading is keyed in radians for
    // both, so the same heading is expected from the /360 text and from the /(2*_pi) text.
    for (const Case &c : {Case{"UseDegrees=1", false}, Case{"UseDegrees=0", true}}) {
        lwsim::Item *mix = vx.scene().addNull(std::string("Mix") + c.useDegrees);
        lwsim::HandlerAttachment *h = motion(*mix, {c.useDegrees});
        open(*h);
        ask(channelPopup(CH_X), "Dr. Motion Blender",
            set("Object 1", "walk") + set("Object 2", "run") + "set X = on\nset H = on\nset YScale = on\n" +
                set(kControl, "knob") + (c.truncated ? "set Truncated Blend = on\n" : "") + "ok");
        closePanel();
        // Stops the test if the texts did not compile, since the samples below would then say
        // nothing about the blend.
        ASSERT_EQ(instanceOf(h).compiled, 1) << c.useDegrees;
        // Knob's X runs 0..2, its heading a whole turn, its Y scale 1..2 over the second.
        struct Sample {
            double frame, x, heading, yScale;
        };
        // At 30 frames a second, frame 7.5 is 0.25 s: knob X is 0.5, so x = 5; its quarter turn
        // gives a quarter of M_PI; its Y scale of 1.25 weighs 0.25, so 1 + 0.25 * 2 = 1.5. At
        // frame 30 knob X is 2: the plain blend runs on to 20, the truncated one holds at 10.
        const Sample samples[] = {
            {0, 0, 0, 1}, {7.5, 5, M_PI / 4, 1.5}, {15, 10, M_PI / 2, 2}, {30, c.truncated ? 10.0 : 20.0, M_PI, 3}};
        for (const Sample &s : samples) {
            const lwsim::Motion m = vx.motionAt(*mix, s.frame);
            EXPECT_NEAR(m.position[0], s.x, 1e-6) << c.useDegrees << " " << s.frame;
            EXPECT_NEAR(m.rotation[0], s.heading, 1e-6) << c.useDegrees << " " << s.frame;
            EXPECT_NEAR(m.scaling[1], s.yScale, 1e-6) << c.useDegrees << " " << s.frame;
        }
    }
}

TEST_F(ProfessorTest, BlendedItemWithAConstantStaysBetweenItsTwoObjects) {
    lwsim::Item *walk = vx.scene().addNull("Walk");
    keyChannel(*walk, CH_Z, {{0.0, 0.0}, {1.0, 4.0}});
    lwsim::Item *run = vx.scene().addNull("Run");
    setChannel(*run, CH_Z, 8);
    lwsim::Item *mix = vx.scene().addNull("Mix");
    lwsim::HandlerAttachment *h = motion(*mix);
    open(*h);
    ask(channelPopup(CH_Z), "Dr. Motion Blender",
        set("Object 1", "walk") + set("Object 2", "run") + "set Z = on\n" + set(kMotionConstant, "0.25") + "ok");
    closePanel();
    for (double frame : {0.0, 15.0, 30.0}) {
        const double walkZ = 4.0 * frame / 30;
        // The constant is the share of object 2, and object 1 has the rest. At frame 15 walkZ is
        // 2, so 0.75 * 2 + 0.25 * 8 = 3.5.
        EXPECT_NEAR(vx.motionAt(*mix, frame).position[2], 0.75 * walkZ + 0.25 * 8, 1e-6) << frame;
    }
}

TEST_F(ProfessorTest, ChanBlenderBlendsTwoChannelsIntoItsField) {
    lwsim::HandlerAttachment *h = channel(*vx.scene().addNull("Lamp"));
    open(*h);
    // These texts go into the blend unchanged. The channels need not exist for the text to be
    // written: the scene has neither a Box nor a Ball.
    const std::string channels =
        set("Channel 1", "CHAN(Box.Position.Y,t)") + set("Channel 2", "CHAN(Ball.Position.X,t)");
    struct Case {
        std::string answers;
        const char *function;
        double constant;
        const char *control;
    };
    // The control object weighs in with its X as it stands, whichever channels are blended, so
    // there is no unit to vary here.
    const Case cases[] = {
        {"", "BLEND", 0.5, nullptr},
        {set(kChanConstant, "0.75") + "set Truncated Blend = on\n", "TBLEND", 0.75, nullptr},
        {set(kControl, "dial"), "BLEND", 0, "dial"},
        {set(kControl, "dial") + "set Truncated Blend = on\n", "TBLEND", 0, "dial"},
    };
    for (const Case &c : cases) {
        // One field serves all the cases, each overwriting the last. The third expects BLEND right
        // after a truncated case, so answers must not carry over from one visit to the next.
        ask(channelPopup(0), "Dr. Chan Blender", channels + c.answers + "ok");
        EXPECT_EQ(text(channelField(0)), c.control
                                             ? filled("%s(%s,0,%s,1,X(%s,t))", c.function, "CHAN(Box.Position.Y,t)",
                                                      "CHAN(Ball.Position.X,t)", c.control)
                                             : filled("%s(%s,0,%s,1,%f)", c.function, "CHAN(Box.Position.Y,t)",
                                                      "CHAN(Ball.Position.X,t)", c.constant))
            << c.answers;
    }
}

TEST_F(ProfessorTest, ChanBlenderPicksItsChannelsAndSaysWhatIsMissing) {
    lwsim::Item *box = vx.scene().addNull("Box");
    vx.scene().addNull("Ball");
    lwsim::HandlerAttachment *h = channel(*box);
    open(*h);
    // The pick buttons fill their fields with the channel pickers' text.
    ask(channelPopup(0), "Dr. Chan Blender",
        "press Pick Channel 1\nset Pick a Channel = Position.X\nok\n"
        "press Pick Channel 2\nset Pick a Channel = Position.Y\nok\nok");
    // The picks name a channel without an item, and the expected texts name Box, the item the
    // handler sits on. The 0.5 is the starting constant, left unanswered here.
    EXPECT_EQ(text(channelField(0)),
              filled("%s(%s,0,%s,1,%f)", "BLEND", "CHAN(Box.Position.X,t)", "CHAN(Box.Position.Y,t)", 0.5));

    setText(channelField(0), "keep");
    // One channel at a time is given. The refusal uses the same words as the Motion Blender's,
    // objects included.
    for (const std::string &given :
         {set("Channel 1", "CHAN(Box.Position.X,t)"), set("Channel 2", "CHAN(Box.Position.X,t)")}) {
        vx.host().log().clear();
        ask(channelPopup(0), "Dr. Chan Blender", given + "ok\nok");
        EXPECT_EQ(said("Umm..."), "You need to define two objects to blend between") << given;
        EXPECT_EQ(text(channelField(0)), "keep");
    }
    const std::string both = set("Channel 1", "CHAN(Box.Position.X,t)") + set("Channel 2", "CHAN(Ball.Position.X,t)");
    ask(channelPopup(0), "Dr. Chan Blender", both + "cancel");
    EXPECT_EQ(text(channelField(0)), "keep");
    vx.host().log().clear();
    // The second ok answers the warning, after which the text is written with its 0, just as the
    // Motion Blender does.
    ask(channelPopup(0), "Dr. Chan Blender", both + set(kChanConstant, "0") + "ok\nok");
    EXPECT_EQ(said("Warning"), "A constant blend amount of 0 will just copy the motion of object 1");
    EXPECT_EQ(text(channelField(0)),
              filled("%s(%s,0,%s,1,%f)", "BLEND", "CHAN(Box.Position.X,t)", "CHAN(Ball.Position.X,t)", 0.0));
}

TEST_F(ProfessorTest, ChanBlendedChannelRunsBetweenItsTwoChannels) {
    lwsim::Item *ball = vx.scene().addNull("Ball");
    setChannel(*ball, CH_X, 4);
    keyChannel(*ball, CH_Z, {{0.0, 0.0}, {1.0, 8.0}});
    lwsim::Item *dial = vx.scene().addNull("Dial");
    keyChannel(*dial, CH_X, {{0.0, 0.0}, {1.0, 2.0}});
    lwsim::Item *lamp = vx.scene().addNull("Lamp");
    lwsim::HandlerAttachment *h = channel(*lamp);  // on Lamp's Y
    open(*h);
    ask(channelPopup(0), "Dr. Chan Blender",
        set("Channel 1", "CHAN(Ball.Position.X,t)") + set("Channel 2", "CHAN(Ball.Position.Z,t)") +
            set(kControl, "dial") + "set Truncated Blend = on\n" + "ok");
    closePanel();
    // Dial's X runs 0..2: from Ball's X (4) to its Z (0..8), held there from frame 15 on.
    struct Sample {
        double frame, y;
    };
    // At frame 7.5 the dial gives 0.5 and Ball's Z is 2, so y = 2 + 1 = 3. At frame 15 the weight
    // is 1 and y is Z, now 4. At frame 30 the dial gives 2, held at 1 by the truncation, so y = 8;
    // a plain blend would reach 12.
    for (const Sample &s : {Sample{0, 4}, Sample{7.5, 0.5 * 4 + 0.5 * 2}, Sample{15, 4}, Sample{30, 8}})
        EXPECT_NEAR(vx.motionAt(*lamp, s.frame).position[1], s.y, 1e-6) << s.frame;
}

}  // namespace
}  // namespace vantrix::test
