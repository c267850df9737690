// The evaluation pipeline: run-time tokens, variable references, placeholders and the
// family dispatch, the order of evaluateInstance, degree conversion, limits, the special and
// point steps, slot caching and the once-only rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "fake_host.h"
#include "test_family.h"

namespace vantrix {
namespace {

using test::FakeHost;
using test::messageLines;
using test::testFamily;

// Fixture for driving the pipeline at two depths. substitute() sends one text through evaluateText
// and shows the rewritten string, while run() compiles if needed and evaluates a whole instance,
// leaving its results in channelValues. Both read what the test put in the instance beforehand, so
// hostValues() normally comes first.
class PipelineTest : public ::testing::Test {
protected:
    PipelineTest() {
        host.bind(state);
        test::useTestFamily(state);
        // These positions belong to the test family and are found by name. The tests sample Box
        // without adding a host item called Box.
        testFamily.positions["Box"] = {1.0, 2.0, 3.0};
        testFamily.positions["Ball"] = {-4.0, 0.5, 0.0};
    }
    ExprInstance *motion(const std::string &name = "Ball") {
        return create(state, InstanceKind::Motion, host.addItem(name));
    }
    // What a motion handler does before the pipeline: the host's values in both arrays.
    void hostValues(ExprInstance &inst, std::vector<double> values) {
        // Channels beyond the given list become 0, so an empty list zeroes all of them, scales
        // included. Writing both arrays matters: a channel without a result of its own must still
        // show the host's value.
        for (int k = 0; k < kChannelCount; ++k) {
            inst.hostValues[k] = k < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k)] : 0.0;
            inst.channelValues[k] = inst.hostValues[k];
        }
    }
    // One text through evaluateText; returns the rewritten text, or "FAIL".
    std::string substitute(ExprInstance &inst, const std::string &source, int channel, int frame = 0,
                           double time = 0.0) {
        // The text is rewritten in place inside this working copy, so the caller's source stays as
        // it was. The x, y and z arguments are 0 here.
        ExprText work(source);
        if (!evaluateText(state, inst, work.span(), frame, 0.0, 0.0, 0.0, time, channel)) return "FAIL";
        return std::string(work.view());
    }
    // Compiles just once per instance, so a test that changes a text after a run must clear
    // inst.compiled. The -1 keeps a failed compile apart from the 0 that evaluateInstance can
    // return. The first three host values double as x, y and z.
    int run(ExprInstance &inst, double time = 0.0, int frame = 0) {
        if (!inst.compiled && !compilePass(state, inst)) return -1;
        return evaluateInstance(state, inst, frame, time, inst.hostValues[0], inst.hostValues[1], inst.hostValues[2]);
    }

    // Members are destroyed in reverse order, so the state goes before the host it is bound to.
    FakeHost host;
    ModuleState state;
};

TEST_F(PipelineTest, RunTimeTokens) {
    ExprInstance *inst = motion("Ball12");
    compilePass(state, *inst);  // takes the item number
    hostValues(*inst, {2.5, 0, 0, std::numbers::pi / 2, 0, 0, 1, 1, 1});
    host.scene.framesPerSecond = 24.0;
    refreshSceneInfo(*inst);
    struct Case {
        const char *source;
        int channel, frame;
        const char *result;
    } cases[] = {
        {"#frm", CH_X, 12, "12"},
        {"#FRM+#Frm", CH_X, -3, "-3+-3"},
        {"#fps", CH_X, 0, "24.000000"},
        {"#def", CH_X, 0, "2.500000"},
        {"#DEF", CH_H, 0, "1.570796"},
        {"#def", kFirstVariableContext, 0, "0.000000"},  // a variable of a motion instance
        {"#def", kSpecialContext, 0, "0.000000"},
        {"#ex", CH_X, 0, "12"},
        {"#eX*2", CH_X, 0, "12*2"},  // any case at run time
        {"#frmx", CH_X, 7, "7x"},
        {"1+2", CH_X, 0, "1+2"},
    };
    // The results are text, not values: "#eX*2" becomes "12*2" and is not multiplied out. A token
    // also needs no word boundary after it, so "#frmx" at frame 7 gives "7x".
    for (const Case &c : cases) EXPECT_EQ(substitute(*inst, c.source, c.channel, c.frame), c.result) << c.source;
}

TEST_F(PipelineTest, DefaultValueInDegreesAndForChannelInstances) {
    ExprInstance *inst = motion();
    hostValues(*inst, {0, 0, 0, std::numbers::pi / 2, -std::numbers::pi, 0, 0, 0, 0});
    // With degrees on, the stored radians are converted before printing: pi/2 * 180/pi gives
    // 90.000000. X is no rotation and prints unconverted.
    inst->useDegrees = 1;
    EXPECT_EQ(substitute(*inst, "#def", CH_H), "90.000000");
    EXPECT_EQ(substitute(*inst, "#def", CH_P), "-180.000000");
    EXPECT_EQ(substitute(*inst, "#def", CH_X), "0.000000");
    inst->useDegrees = 11;  // only the last digit counts
    EXPECT_EQ(substitute(*inst, "#def", CH_H), "90.000000");
    // 10 is nonzero but ends in 0, so degrees are off and pi/2 prints as 1.570796. Testing the
    // field merely for nonzero would break this.
    inst->useDegrees = 10;
    EXPECT_EQ(substitute(*inst, "#def", CH_H), "1.570796");

    LWChanGroupID group = host.addGroup("Ball", nullptr);
    ExprInstance *channel =
        create(state, InstanceKind::Channel, reinterpret_cast<LWItemID>(host.addChannel("Position.Y", group)));
    // A channel instance keeps its single host value at index 0. Here #def yields it even in a
    // variable's context, where a motion instance gives 0.
    channel->hostValues[0] = -7.25;
    EXPECT_EQ(substitute(*channel, "#def", kFirstVariableContext + 4), "-7.250000");
}

TEST_F(PipelineTest, VariableReferences) {
    ExprInstance *inst = motion();
    // Each variable gets a value that names its index: A is 0.5 and R, index 17, is 17.5. B is
    // then replaced by -1/3 to show the sign and the rounding to nine decimals.
    for (int k = 0; k < kVariableCount; ++k) inst->variableValues[k] = k + 0.5;
    inst->variableValues[1] = -1.0 / 3.0;
    struct Case {
        const char *source;
        int channel;
        const char *result;
    } cases[] = {
        {"#a", CH_X, "0.500000000"},
        {"#B*2", CH_X, "-0.333333333*2"},
        {"#r", CH_ZS, "17.500000000"},
        {"#a+#c", kFirstVariableContext + 2, "0.500000000+"},  // C: itself removed
        {"#b+5", kFirstVariableContext, "+5"},                 // A: a later one removed
        {"#q#r", kLastVariableContext, "16.500000000"},
        {"#a", kSpecialContext, "0.500000000"},
        {"#s", CH_X, "FAIL"},  // s is past r
        {"1+#S", kFirstVariableContext + 3, "FAIL"},
        {"#1", CH_X, "FAIL"},
        {"#", CH_X, "FAIL"},
    };
    // Inside a variable's own text, a reference to itself or to a later variable is replaced by
    // nothing, so C's "#a+#c" leaves "0.500000000+". That is still a success; a letter past r or a
    // missing letter fails the whole text.
    for (const Case &c : cases) EXPECT_EQ(substitute(*inst, c.source, c.channel), c.result) << c.source;
}

// Variables run in order from A and before the channels: A = 3, B = 3*2 = 6, C = 3+6 = 9, then X =
// 9*10 = 90.
TEST_F(PipelineTest, VariablesSeeTheValuesOfThisEvaluation) {
    ExprInstance *inst = motion();
    inst->variableText[0] = "3";
    inst->variableText[1] = "#a*2";
    inst->variableText[2] = "#a+#b";
    inst->channelText[CH_X] = "#c*10";
    inst->channelText[CH_Y] = "#r";  // R has no text: 0
    hostValues(*inst, {9, 9, 9});
    // The leftover must not survive: R has no text, so Y, which reads #r, has to come out as 0 and
    // not 99.
    inst->variableValues[17] = 99;  // from an earlier evaluation
    ASSERT_EQ(run(*inst), 1);
    EXPECT_EQ(inst->variableValues[0], 3.0);
    EXPECT_EQ(inst->variableValues[1], 6.0);
    EXPECT_EQ(inst->variableValues[2], 9.0);
    EXPECT_EQ(inst->channelValues[CH_X], 90.0);
    EXPECT_EQ(inst->channelValues[CH_Y], 0.0);
    EXPECT_EQ(inst->channelValues[CH_Z], 9.0);  // no text: the host's value
    // The done flag separates a computed channel from one that merely kept the host's value.
    EXPECT_EQ(inst->channelDone[CH_X], 1);
    EXPECT_EQ(inst->channelDone[CH_Z], 0);
}

// A failed variable counts as 0, while a failed channel falls back to the host's value. Z
// therefore still computes, as 0 + 2 = 2, although A failed before it.
TEST_F(PipelineTest, AFailedTextKeepsTheHostsValueAndTheOthersGoOn) {
    ExprInstance *inst = motion();
    inst->variableText[0] = "FAIL(Nope)";
    inst->variableText[1] = "2";
    inst->channelText[CH_X] = "#s";
    inst->channelText[CH_Y] = "X(Nope,t)";
    inst->channelText[CH_Z] = "#a+#b";
    hostValues(*inst, {1.5, 2.5, 3.5});
    ASSERT_EQ(run(*inst), 1);
    EXPECT_EQ(inst->variableValues[0], 0.0);
    EXPECT_EQ(inst->channelValues[CH_X], 1.5);
    EXPECT_EQ(inst->channelValues[CH_Y], 2.5);
    EXPECT_EQ(inst->channelValues[CH_Z], 2.0);
    // Both family errors came from the once-only road: only the first is shown.
    EXPECT_EQ(messageLines(host), std::vector<std::string>{"Ball | Error, unknown object - Nope"});
    // Showing the first message clears the flag, which silences the second error. Setting it to 1
    // again allows exactly one more message on the next run, hence two in total.
    EXPECT_EQ(state.reportErrors, 0);
    state.reportErrors = 1;
    run(*inst);
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(PipelineTest, DegreeConversionOfTheRotationChannels) {
    struct Case {
        int useDegrees, channel;
        const char *text;
        double expected;
    } cases[] = {
        {1, CH_H, "90", std::numbers::pi / 2},
        {0, CH_H, "90", 90.0},
        {1, CH_P, "-180", -std::numbers::pi},
        {1, CH_B, "360", 2 * std::numbers::pi},
        {21, CH_B, "45", std::numbers::pi / 4},
        {10, CH_H, "90", 90.0},
        {1, CH_X, "90", 90.0},
        {1, CH_XS, "90", 90.0},
    };
    // Only H, P and B are converted, and only when useDegrees ends in 1: 21 converts, 10 does not.
    // Angles are not wrapped, so 360 becomes 2*pi and not 0.
    for (const Case &c : cases) {
        ExprInstance *inst = motion();
        inst->useDegrees = c.useDegrees;
        inst->channelText[c.channel] = c.text;
        hostValues(*inst, {});
        ASSERT_EQ(run(*inst), 1);
        // The tolerance allows for rounding in the multiplication by pi/180.
        EXPECT_NEAR(inst->channelValues[c.channel], c.expected, 1e-12) << c.useDegrees << " " << c.text;
    }
}

TEST_F(PipelineTest, LimitsClampTheValuesHandedToTheHost) {
    struct Case {
        double low, high;
        const char *text;
        double expected;
    } cases[] = {
        {0, 10, "-5", 0},      {0, 10, "12", 10},  {0, 10, "5", 5},      {UNSET, 10, "-5", -5},
        {UNSET, 10, "12", 10}, {0, UNSET, "12", 12}, {0, UNSET, "-0.5", 0}, {UNSET, UNSET, "-1e9", -1e9},
        {5, 1, "3", 1},        // a minimum above the maximum: the maximum is applied last
    };
    // Limits lie in pairs, the minimum at 2*channel and the maximum right after it. UNSET switches
    // off one side alone. In the crossed case 3 is first raised to 5 and then lowered to 1.
    for (const Case &c : cases) {
        ExprInstance *inst = motion();
        inst->limits[2 * CH_Y] = c.low;
        inst->limits[2 * CH_Y + 1] = c.high;
        inst->channelText[CH_Y] = c.text;
        hostValues(*inst, {});
        ASSERT_EQ(run(*inst), 1);
        EXPECT_EQ(inst->channelValues[CH_Y], c.expected) << c.low << " " << c.high << " " << c.text;
    }
}

TEST_F(PipelineTest, LimitsOfRotationsAreInRadiansAndApplyToHostValuesToo) {
    ExprInstance *inst = motion();
    inst->useDegrees = 1;
    inst->channelText[CH_H] = "90";
    // 90 degrees becomes about 1.5708 before the clamp, which cuts it to 1.0. Clamping before the
    // conversion would give 1 degree, about 0.0175.
    inst->limits[2 * CH_H + 1] = 1.0;  // radians
    inst->limits[2 * CH_Z] = 4.0;      // Z has no text: the host's value is clamped as well
    hostValues(*inst, {0, 0, 3.0});
    ASSERT_EQ(run(*inst), 1);
    EXPECT_EQ(inst->channelValues[CH_H], 1.0);
    EXPECT_EQ(inst->channelValues[CH_Z], 4.0);
}

TEST_F(PipelineTest, TheTypicalEvent) {
    // X(Box,t-0.5)*2 at 1.5 s: Box's x at 1.0 (the test family adds the time) times 2.
    ExprInstance *inst = motion();
    inst->channelText[CH_X] = "X(Box,t-0.5)*2";
    hostValues(*inst, {});
    ASSERT_EQ(run(*inst, 1.5, 45), 1);
    // Compiling moves the whole call into slot 0 and leaves a three-digit placeholder; the
    // arithmetic around it stays for the evaluator.
    EXPECT_EQ(inst->compiledChannelText[CH_X], "%000*2");
    EXPECT_DOUBLE_EQ(inst->channelValues[CH_X], (1.0 + 1.0) * 2);
    EXPECT_EQ(inst->slots[0].value, 2.0);
    // The cache is keyed by the time of the evaluation, 1.5, not by the shifted time 1.0 at which
    // Box was sampled.
    EXPECT_EQ(inst->slots[0].cacheTime, 1.5);
}

// Three texts use the same call, so they share one slot and one sample. At 1.0 Box's x is 1 + 1 =
// 2, giving X = 2 + 2 and Y = 2*3. A new time makes the cached value stale, and at 2.0 Y becomes
// 3*3 = 9.
TEST_F(PipelineTest, ASlotSharedByTextsIsComputedOncePerTime) {
    ExprInstance *inst = motion();
    inst->variableText[0] = "X(Box,t)";
    inst->channelText[CH_X] = "X(Box,t)+#a";
    inst->channelText[CH_Y] = "X(Box,t)*3";
    hostValues(*inst, {});
    ASSERT_EQ(run(*inst, 1.0), 1);
    EXPECT_EQ(inst->slotCount, 1);
    EXPECT_EQ(testFamily.samples, 1);
    EXPECT_EQ(inst->channelValues[CH_X], 4.0);
    EXPECT_EQ(inst->channelValues[CH_Y], 6.0);
    run(*inst, 2.0);
    EXPECT_EQ(testFamily.samples, 2);
    EXPECT_EQ(inst->channelValues[CH_Y], 9.0);
    // Each of the three references now samples for itself, even at an unchanged time: 2 + 3 = 5.
    inst->interactive = 1;  // no cached value is reused
    run(*inst, 2.0);
    EXPECT_EQ(testFamily.samples, 5);
}

TEST_F(PipelineTest, PlaceholderPass) {
    ExprInstance *inst = motion();
    inst->channelText[CH_X] = "X(Box,t)";
    inst->channelText[CH_Y] = "FIX(a,-2.25)";
    inst->specialText = "TARGET(Box)";
    ASSERT_EQ(compilePass(state, *inst), 1);
    // Slots are numbered in the order the texts are compiled, channels before the special text.
    // The placeholders below rely on these numbers.
    ASSERT_EQ(inst->slotCount, 3);  // X 0, FIX 1, TARGET 2
    struct Case {
        const char *source, *result;
    } cases[] = {
        {"%000", "1.000000000"},
        {"%001*%000", "-2.250000000*1.000000000"},
        {"(%001)", "(-2.250000000)"},
        {"%002+%000", "%002+%000"},          // a special-only kind ends the pass, the rest stays
        {"%000+%002+%001", "1.000000000+%002+%001"},
        {"%003", "FAIL"},                    // not registered
        {"%999", "FAIL"},                    // past the capacity
        {"%00", "FAIL"},                     // not three digits
        {"%0a1", "FAIL"},
        {"5%", "FAIL"},
    };
    // Stopping at a special-only kind counts as success and leaves even a valid later %001
    // untouched. A malformed or unregistered placeholder fails the text instead.
    for (const Case &c : cases) EXPECT_EQ(substitute(*inst, c.source, CH_X), c.result) << c.source;
}

TEST_F(PipelineTest, ASubstitutionThatWouldNotFitIsCut) {
    ExprInstance *inst = motion();
    // Printed with nine decimals, 1e300 takes 301 digits plus 10 characters, 311 in all. Behind
    // 590 ones and a plus sign that is far beyond the capacity.
    testFamily.positions["Big"] = {1e300, 0, 0};
    inst->channelText[CH_X] = "X(Big,t)";
    ASSERT_EQ(compilePass(state, *inst), 1);
    std::string source = std::string(590, '1') + "+%000+%000";
    const std::string result = substitute(*inst, source, CH_X);
    EXPECT_EQ(result.size(), kExprTextCapacity);
    // The text before the placeholder must be intact, and the number must start right after the
    // plus sign; only the tail is lost.
    EXPECT_EQ(result.substr(0, 592), std::string(590, '1') + "+1");
}

// Texts without tokens go to the evaluator as they stand, the others through the token pass:
// wherever the first "#" stands (either side of every 8-byte boundary), and at full capacity.
TEST_F(PipelineTest, TextsWithAndWithoutTokensOfEveryLength) {
    ExprInstance *inst = motion();
    std::string fullPlain, fullToken;
    // 299 pairs make 598 characters that add up to 0, so the value depends entirely on the last
    // term. Losing the end of the text would show at once.
    for (int i = 0; i < 299; ++i) fullPlain += "0+";
    fullToken = fullPlain + "#frm";  // 602 characters
    fullPlain += "7";                // 599
    struct Case {
        std::string text;
        double expected;
    };
    std::vector<Case> cases = {{fullPlain, 7.0}, {fullToken, 12.0}};
    // In the second form the "#" stands at offset length + 1, so the offsets run from 2 to 41 and
    // meet each position within an 8-byte block five times. The third form puts it at offset 0.
    for (int length = 1; length <= 40; ++length) {
        const std::string ones(static_cast<std::size_t>(length), '1');
        const double value = std::strtod(ones.c_str(), nullptr);
        cases.push_back({ones, value});
        cases.push_back({ones + "+#frm", value + 12.0});
        cases.push_back({"#frm+" + ones, 12.0 + value});
    }
    for (const Case &c : cases) {
        ASSERT_LE(c.text.size(), kExprTextCapacity);
        inst->channelText[CH_X] = c.text;
        // The instance is reused, so the flag must be cleared or run() would keep the previous
        // compiled text.
        inst->compiled = 0;
        // No case expects -1, so a text that fails and leaves the host's value cannot pass by
        // accident.
        hostValues(*inst, {-1});
        ASSERT_EQ(run(*inst, 0.5, 12), 1) << c.text;
        EXPECT_EQ(inst->channelValues[CH_X], c.expected) << c.text;
    }
}

TEST_F(PipelineTest, AUserTypedPlaceholderThatNamesItsOwnSlotEnds) {
    // X(Box,%000) registers slot 0 whose time names slot 0: the nesting guard ends it.
    ExprInstance *inst = motion();
    inst->channelText[CH_X] = "X(Box,%000)";
    hostValues(*inst, {7});
    ASSERT_EQ(run(*inst), 1);
    // The text that refers to itself fails like any other, and the host's 7 stays.
    EXPECT_EQ(inst->channelValues[CH_X], 7.0);
    // The depth is kept in the module state and outlives this evaluation, so it must return to 0
    // even when the nesting was broken off.
    EXPECT_EQ(state.evaluateDepth, 0);
}

TEST_F(PipelineTest, SpecialFunctionsRunOnlyWhenTheirTextIsThere) {
    ExprInstance *inst = motion();
    inst->channelText[CH_H] = "5";
    hostValues(*inst, {});
    ASSERT_EQ(run(*inst), 1);
    EXPECT_EQ(testFamily.targetCalls, 0);
    EXPECT_EQ(inst->channelValues[CH_H], 5.0);

    ExprInstance *aimed = motion();
    aimed->channelText[CH_H] = "5";
    aimed->specialText = "TARGET(Box)";
    hostValues(*aimed, {});
    ASSERT_EQ(run(*aimed), 1);
    EXPECT_EQ(testFamily.targetCalls, 1);
    // The special function writes H after the channel's own text has set 5, so its 1.25 is what
    // remains.
    EXPECT_EQ(aimed->channelValues[CH_H], 1.25);  // after the channels
}

TEST_F(PipelineTest, PointStepEvaluatesThePointFunctionsOfTheSpecialText) {
    ExprInstance *inst = motion();
    inst->variableText[0] = "2";
    // The argument uses #a, so the variables must be ready before the point step: 2 + 1 = 3. The
    // expected values match Box's (1, 2, 3) times 3, which is (3, 6, 9), with Z then cut to 8.
    inst->specialText = "FOLLOW(Box,#a+1)";
    inst->limits[2 * CH_Z + 1] = 8.0;  // limits come after the point step
    hostValues(*inst, {});
    ASSERT_EQ(run(*inst), 1);
    EXPECT_EQ(inst->channelValues[CH_X], 3.0);
    EXPECT_EQ(inst->channelValues[CH_Y], 6.0);
    EXPECT_EQ(inst->channelValues[CH_Z], 8.0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PipelineTest, AFailingPointFunctionShowsItsOwnTitle) {
    ExprInstance *inst = motion();
    inst->specialText = "FOLLOW(bad,1)";
    hostValues(*inst, {4, 5, 6});
    ASSERT_EQ(run(*inst), 1);
    // This message carries a general title where the family errors show the item's name. The run
    // itself still returns 1 and the channels keep the host's values.
    EXPECT_EQ(messageLines(host), std::vector<std::string>{"Vantrix: ERROR! | Error evaluating FOLLOWPNT"});
    EXPECT_EQ(inst->channelValues[CH_X], 4.0);
    run(*inst);
    // The second run fails in the same way but adds no message.
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(PipelineTest, WithoutAnEvaluatorNothingIsComputed) {
    ExprInstance *inst = motion();
    inst->channelText[CH_X] = "5";
    inst->host.expressEval = nullptr;
    hostValues(*inst, {1});
    // A result of 0, not -1, shows that compiling worked and the evaluation itself was refused. X
    // keeps the host's 1.
    EXPECT_EQ(run(*inst), 0);
    EXPECT_EQ(inst->channelValues[CH_X], 1.0);
}

TEST_F(PipelineTest, MorphInstancesEvaluateXYZOnly) {
    ExprInstance *inst = create(state, InstanceKind::Morph, host.addItem("Mesh"));
    for (int k = 0; k < kChannelCount; ++k) inst->channelText[k] = "x+y+z+t";
    hostValues(*inst, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(compilePass(state, *inst), 1);
    // Called directly, because run() would pass the host's 1, 2 and 3 as x, y and z. With 10, 20
    // and 30 the sum is 60 + 0.5 = 60.5, which proves that the arguments are used. H has the same
    // text but keeps the host's 4.
    ASSERT_EQ(evaluateInstance(state, *inst, 0, 0.5, 10, 20, 30), 1);
    EXPECT_EQ(inst->channelValues[CH_X], 60.5);
    EXPECT_EQ(inst->channelValues[CH_Z], 60.5);
    EXPECT_EQ(inst->channelValues[CH_H], 4.0);
}

}  // namespace
}  // namespace vantrix
