// Dr. Blend Machinist: trigger-based blends into the field asked from, time-based blends through
// a free variable slot, every refusal with its message, and the played result of both.
#include <cmath>

#include "professor_fixture.h"

namespace vantrix::test {
namespace {

std::string set(const std::string &label, const std::string &value) { return "set " + label + " = " + value + "\n"; }

const std::string kTriggers = set("Lower Blend Trigger Value:", "0") + set("Upper Blend Trigger Value:", "90");
const std::string kValues = set("First Value:", "1") + set("Second Value:", "#a*2");
const std::string kTimeBased = set("What type of blend would you like?", "Time Based");

TEST_F(ProfessorTest, BlendMachinistBlendsTheTwoValuesAsTheTrackedValueRuns) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Lid"));
    open(*h);
    struct Case {
        std::string answers;
        const char *pattern, *tracked;
    };
    const Case cases[] = {
        {set("Of Object:", "handle"), "BLEND(%s,%s,%s,%s,%s)", "X(handle,t)"},
        {set("Track what value for the blend?", "H") + set("Of Object:", "handle") + "set Truncated Blend = on\n",
         "TBLEND(%s,%s,%s,%s,%s)", "H(handle,t)"},
        {set("Track what value for the blend?", "YScale") + set("Of Object:", "handle"), "BLEND(%s,%s,%s,%s,%s)",
         "YS(handle,t)"},
        {set("Track what value for the blend?", "Expression") +
             set("Track what expr. for the blend?", "GAP(SELF,t,door,t)") + set("Of Object:", "ignored"),
         "BLEND(%s,%s,%s,%s,%s)", "GAP(SELF,t,door,t)"},
    };
    for (const Case &c : cases) {
        ask(channelPopup(CH_P), "Dr. Blend Machinist", kValues + kTriggers + c.answers + "ok");
        EXPECT_EQ(text(channelField(CH_P)), filled(c.pattern, "1", "0", "#a*2", "90", c.tracked)) << c.answers;
    }
    // The tracked channels as printed, each from its entry.
    const char *const entries[9] = {"X", "Y", "Z", "H", "P", "B", "XScale", "YScale", "ZScale"};
    const char *const tracked[9] = {"X(%s,t)", "Y(%s,t)",  "Z(%s,t)",  "H(%s,t)", "P(%s,t)",
                                    "B(%s,t)", "XS(%s,t)", "YS(%s,t)", "ZS(%s,t)"};
    for (int k = 0; k < 9; ++k) {
        askFromVariables(2, "Dr. Blend Machinist",
                         kValues + kTriggers + set("Track what value for the blend?", entries[k]) +
                             set("Of Object:", "lever") + "ok");
        EXPECT_EQ(text(variableField(2)),
                  filled("BLEND(%s,%s,%s,%s,%s)", "1", "0", "#a*2", "90", filled(tracked[k], "lever").c_str()))
            << entries[k];
    }
}

TEST_F(ProfessorTest, TimeBasedBlendPutsTheTimeInTheHighestFreeSlotAndReadsTheChannelThen) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Door"));
    open(*h);
    const std::string answers = kTimeBased + set("Beginning Frame:", "10") + set("Ending Frame:", "40") +
                                set("Of Object:", "lever") + set("Lower Blend Trigger Value:", "0") +
                                set("Upper Blend Trigger Value:", "1") + "ok";
    const double fps = 30;
    const std::string timeBase = filled("BLEND(%f,%s,%f,%s,%s)", 10 / fps, "0", 40 / fps, "1", "X(lever,t)");
    ask(channelPopup(CH_H), "Dr. Blend Machinist", answers);
    EXPECT_EQ(text(variableField(17)), timeBase);
    EXPECT_EQ(text(channelField(CH_H)), filled("%s(SELF,%s)", "H", "#r"));
    // R is taken now: the next one down is used, truncated this time.
    ask(channelPopup(CH_ZS), "Dr. Blend Machinist", "set Truncated Blend = on\n" + answers);
    EXPECT_EQ(text(variableField(16)), filled("TBLEND(%f,%s,%f,%s,%s)", 10 / fps, "0", 40 / fps, "1", "X(lever,t)"));
    EXPECT_EQ(text(channelField(CH_ZS)), filled("%s(SELF,%s)", "ZS", "#q"));
    EXPECT_EQ(text(variableField(17)), timeBase);
    // A slot of blanks counts as free.
    setText(variableField(17), "  ");
    ask(channelPopup(CH_X), "Dr. Blend Machinist", answers);
    EXPECT_EQ(text(variableField(17)), timeBase);
    EXPECT_EQ(text(channelField(CH_X)), filled("%s(SELF,%s)", "X", "#r"));
    // Asked from a variable field, that field holds the time base.
    askFromVariables(5, "Dr. Blend Machinist", answers);
    EXPECT_EQ(text(variableField(5)), timeBase);
    EXPECT_EQ(text(variableField(15)), "");
}

TEST_F(ProfessorTest, BlendMachinistSaysWhatItNeedsAndWritesNothing) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Lid"));
    open(*h);
    const std::string tracking = set("Of Object:", "handle");
    const std::string frames = set("Beginning Frame:", "5") + set("Ending Frame:", "20");
    struct Case {
        std::string answers;
        const char *message;
    };
    const Case cases[] = {
        {kValues + tracking + set("Upper Blend Trigger Value:", "1"), "I need a lower blend trigger value!"},
        {kValues + tracking + set("Lower Blend Trigger Value:", "0"), "I need an upper blend trigger value!"},
        {kValues + kTriggers + set("Track what value for the blend?", "Expression") + tracking,
         "I need a tracking expression for the blend!"},
        {kValues + kTriggers + set("Track what value for the blend?", "Z"), "I need an object to track!"},
        {kTriggers + tracking + set("Second Value:", "2"), "I need an lower blend value!"},
        {kTriggers + tracking + set("First Value:", "1"), "I need an upper blend value!"},
        {kTimeBased + kTriggers + tracking + set("Beginning Frame:", "12") + set("Ending Frame:", "12"),
         "I need differing start and end frames for a time-based blend!"},
    };
    setText(channelField(CH_Y), "keep");
    for (const Case &c : cases) {
        vx.host().log().clear();
        ask(channelPopup(CH_Y), "Dr. Blend Machinist", c.answers + "ok\nok");
        EXPECT_EQ(opened("Nope!"), 1) << c.message;
        EXPECT_EQ(said("Nope!"), c.message);
        EXPECT_EQ(text(channelField(CH_Y)), "keep") << c.message;
    }
    // Every slot taken: no time base.
    for (int k = 0; k < 18; ++k) setText(variableField(k), "1");
    vx.host().log().clear();
    ask(channelPopup(CH_Y), "Dr. Blend Machinist", kTimeBased + kTriggers + tracking + frames + "ok\nok");
    EXPECT_EQ(said("Nope!"), "I need a clear variable slot for a time-based blend!");
    EXPECT_EQ(text(channelField(CH_Y)), "keep");
    // Cancel leaves everything.
    setText(variableField(17), "");
    ask(channelPopup(CH_Y), "Dr. Blend Machinist", kTimeBased + kTriggers + tracking + frames + "cancel");
    EXPECT_EQ(text(channelField(CH_Y)), "keep");
    EXPECT_EQ(text(variableField(17)), "");
    // The time-based blend needs no first and second value, the trigger-based one no frames.
    ask(channelPopup(CH_Y), "Dr. Blend Machinist", kTimeBased + kTriggers + tracking + frames + "ok");
    EXPECT_EQ(text(channelField(CH_Y)), filled("%s(SELF,%s)", "Y", "#r"));
}

TEST_F(ProfessorTest, BlendMachinistsExpressionButtonsBuildTheirOwnFields) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("Lid"));
    open(*h);
    // The equation builder as the open editor calls it: here it adds a function to the field it is aimed at.
    editor::ProfessorHooks &hooks = editor::editorState().professors;
    const auto saved = hooks.equationMaker;
    hooks.equationMaker = [](editor::InstancePanel &p, editor::ControlRef field, int capacity) {
        p.ui->setText(field, p.ui->text(field, capacity) + "SIN(t)");
    };
    // "Expression" beside the first value (#4), the second value (#6) and the tracked expression (#13).
    ask(channelPopup(CH_X), "Dr. Blend Machinist",
        set("First Value:", "2*") + "press #4\n" + set("Second Value:", "3") + "press #6\n" +
            set("Track what value for the blend?", "Expression") + "press #13\n" + kTriggers + "ok");
    hooks.equationMaker = saved;
    EXPECT_EQ(text(channelField(CH_X)), filled("BLEND(%s,%s,%s,%s,%s)", "2*SIN(t)", "0", "3SIN(t)", "90", "SIN(t)"));
}

TEST_F(ProfessorTest, BlendMachinistsResultsPlayWithTheTrackedValue) {
    lwsim::Item *lever = vx.scene().addNull("Lever");
    lwsim::Item *door = vx.scene().addNull("Door");
    keyChannel(*door, CH_Y, {{0.0, 0.0}, {2.0, 60.0}});  // Y is the frame number, over two seconds
    lwsim::HandlerAttachment *h = motion(*door);
    open(*h);
    const std::string tracking =
        set("Of Object:", "lever") + set("Lower Blend Trigger Value:", "0") + set("Upper Blend Trigger Value:", "1");
    // Y shows its own keys from frame 10 to 40 as the lever's X goes from 0 to 1, and stops there.
    ask(channelPopup(CH_Y), "Dr. Blend Machinist",
        kTimeBased + "set Truncated Blend = on\n" + set("Beginning Frame:", "10") + set("Ending Frame:", "40") +
            tracking + "ok");
    // X blends from 5 to 7 and goes on beyond.
    ask(channelPopup(CH_X), "Dr. Blend Machinist",
        set("First Value:", "5") + set("Second Value:", "7") + tracking + "ok");
    closePanel();
    ASSERT_EQ(instanceOf(h).compiled, 1);
    struct Sample {
        double frame, lever, x, y;
    };
    // Reading its own Y at another time runs the door's expressions there too, so the lever holds
    // still for each sample. The frames go through the time base's "%f": 1e-5 of a second.
    const Sample samples[] = {{0, 0, 5, 10}, {5, 0.5, 6, 25}, {10, 1, 7, 40}, {20, 2, 9, 40}, {25, 0.25, 5.5, 17.5}};
    for (const Sample &s : samples) {
        setChannel(*lever, CH_X, s.lever);
        const lwsim::Motion m = vx.motionAt(*door, s.frame);
        EXPECT_NEAR(m.position[0], s.x, 1e-6) << s.lever;
        EXPECT_NEAR(m.position[1], s.y, 1e-3) << s.lever;
    }
}

}  // namespace
}  // namespace vantrix::test
