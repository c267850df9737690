// The compiler: comment cut, parenthesis count, scene tokens, the variable rule, the generic
// family parser with its messages, de-duplication through compile, and compilePass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_host.h"
#include "test_family.h"

namespace vantrix {
namespace {

using test::FakeHost;
using test::messageLines;

// Binds a fake host and installs the small test family, whose rows stand in the order FIX, SUMX,
// X, Y among others. Most tests pass one text to compileOne and look at the text, the slots and
// the host's messages; the later ones run compilePass on a whole instance.
class CompilerTest : public ::testing::Test {
protected:
    CompilerTest() {
        host.bind(state);
        test::useTestFamily(state);
    }
    // The name matters in two places: parser messages begin with it, and #ex takes its number from
    // it.
    ExprInstance *motion(const std::string &name = "Ball") {
        return create(state, InstanceKind::Motion, host.addItem(name));
    }
    // Compiles a copy of `source` at top level under `context`; returns the compiled text.
    std::string compileOne(ExprInstance &inst, const std::string &source, int context, int *ok = nullptr) {
        // compileText rewrites its text in place, so it is given a copy that can be read back
        // afterwards.
        SpecialText work(source);
        // The nesting level lives in the shared state. Zero makes this a top-level compile, and
        // the reset after the call keeps the level from leaking into the next one.
        state.compileDepth = 0;
        const int result = compileText(state, inst, work.span(), context);
        if (ok) *ok = result;
        state.compileDepth = 0;
        return std::string(work.view());
    }

    FakeHost host;
    ModuleState state;
};

// Only one cut is made: once a line comment was found, a block comment mark to its left stays in
// the text. Blanks before the cut stay too. The slot counts show that calls inside a comment are
// not registered.
TEST_F(CompilerTest, CommentsAreCutAtTheFirstLineCommentElseAtTheFirstBlockComment) {
    struct Case {
        const char *source, *compiled;
        int slots;
    } cases[] = {
        {"X(Null,t) // X(Other,t)", "%000 ", 1},
        {"X(Null,t)// X(Other,t)", "%000", 1},
        {"1+2 /* X(Other,t)", "1+2 ", 0},
        {"a /* b // c", "a /* b ", 0},  // "//" wins over an earlier "/*"
        {"// all comment", "", 0},
        {"5/2", "5/2", 0},  // one slash divides
        {"X(Null,t)", "%000", 1},
    };
    for (const Case &c : cases) {
        ExprInstance *inst = motion();
        int ok = 0;
        EXPECT_EQ(compileOne(*inst, c.source, CH_X, &ok), c.compiled) << c.source;
        EXPECT_EQ(ok, 1) << c.source;
        EXPECT_EQ(inst->slotCount, c.slots) << c.source;
    }
    EXPECT_TRUE(host.messages.empty());
}

// The check compares totals after the comment cut. "(1 // )" is cut to "(1 ", with one opening and
// no closing parenthesis, and fails; ")(" has one of each and passes.
TEST_F(CompilerTest, UnbalancedParenthesesFailWithTheTextAsSecondLine) {
    struct Case {
        const char *source;
        bool ok;
    } cases[] = {
        {"((1)", false}, {"(1))", false}, {"X(Null,t", false}, {"sin((t)", false},
        {"(1 // )", false},  // the comment's ")" does not count
        {"(1) // (", true},  {")(", true},  // only the counts matter here
        {"", true},
    };
    for (const Case &c : cases) {
        host.messages.clear();
        // The first message switches reportErrors off, so it is turned on again for each case.
        // Otherwise only the first failing case would show anything.
        state.reportErrors = 1;
        ExprInstance *inst = motion();
        int ok = -1;
        const std::string compiled = compileOne(*inst, c.source, CH_Y, &ok);
        EXPECT_EQ(ok, c.ok ? 1 : 0) << c.source;
        if (c.ok) {
            EXPECT_TRUE(host.messages.empty()) << c.source;
        } else {
            // The second line is the text as counted: after the comment cut.
            EXPECT_EQ(messageLines(host), std::vector<std::string>{"Unbalanced parentheses in expression! | " + compiled})
                << c.source;
            // The count is checked before calls are parsed, so even the X call in the text leaves
            // no slot behind.
            EXPECT_EQ(inst->slotCount, 0) << c.source;
        }
    }
}

TEST_F(CompilerTest, UnbalancedParenthesesAreShownOnceUntilErrorsAreRestarted) {
    ExprInstance *inst = motion();
    compileOne(*inst, "((", CH_X);
    compileOne(*inst, "((", CH_X);
    EXPECT_EQ(host.messages.size(), 1u);
    state.reportErrors = 1;
    compileOne(*inst, "((", CH_X);
    EXPECT_EQ(host.messages.size(), 2u);
}

// A variable's text may name only variables with a lower letter, not itself. In the context of C,
// #a and #b pass while #c and everything above it fail; A may name none, and R may go up to #q.
TEST_F(CompilerTest, VariableRuleAcrossContexts) {
    const int C = kFirstVariableContext + 2;
    const int A = kFirstVariableContext;
    const int R = kLastVariableContext;
    struct Case {
        int context;
        const char *source;
        bool ok;
    } cases[] = {
        {C, "#a", true},        {C, "#B", true},       {C, "#a+#b*2", true},
        {C, "#c", false},       {C, "#d", false},      {C, "#R", false},
        {C, "#a+#c", false},    {A, "#a", false},      {A, "1", true},
        {R, "#q", true},        {R, "#r", false},      {R, "#s", false},
        // Tokens are not variables, in any case of their letters.
        {A, "#def+#FPS+#Frm+#ex+#EX", true},
        {A, "#rndrstrt+#RNDREND+#rndrstep+#frmheight+#FRMASPECT", true},
        {A, "#limregx1+#limregx2+#LIMREGY1+#limregy2+#srfex+#cname+#gname+#pname", true},
        {A, "#1", true},        // not a letter: left to the evaluation
        {A, "#", true},
        // Channel texts and the special text may name every variable.
        {CH_X, "#r+#a", true},  {CH_ZS, "#R", true},   {kSpecialContext, "#q", true},
    };
    for (const Case &c : cases) {
        // Unlike in the parenthesis tests, reportErrors is not turned on again here, because this
        // message does not depend on it.
        host.messages.clear();
        ExprInstance *inst = motion();
        int ok = -1;
        compileOne(*inst, c.source, c.context, &ok);
        EXPECT_EQ(ok, c.ok ? 1 : 0) << c.context << " " << c.source;
        const std::vector<std::string> rule = {"Illegal variable use | You have a higher lettered variable in a lower slot"};
        EXPECT_EQ(messageLines(host), c.ok ? std::vector<std::string>{} : rule) << c.context << " " << c.source;
    }
}

TEST_F(CompilerTest, VariableRuleIsShownAtEveryAttemptAndKeepsTheInstanceUncompiled) {
    ExprInstance *inst = motion();
    // Index 2 is variable C, so #d names a higher letter and breaks the rule. The channel text is
    // valid by itself, yet it cannot make the pass succeed.
    inst->variableText[2] = "#d+1";  // C reads D
    inst->channelText[CH_X] = "X(Null,t)";
    state.reportErrors = 0;  // the once-only switch does not hold this message back
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_EQ(compilePass(state, *inst), 0);
        EXPECT_EQ(inst->compiled, 0);
        EXPECT_EQ(host.messages.size(), static_cast<std::size_t>(attempt));
        // The nesting level must return to zero after a failure as well, or the next pass would
        // not start at top level.
        EXPECT_EQ(state.compileDepth, 0);
    }
    // #b is below C, so correcting the text is enough: the next pass compiles the same instance
    // without any other reset.
    inst->variableText[2] = "#b+1";
    EXPECT_EQ(compilePass(state, *inst), 1);
    EXPECT_EQ(inst->compiledChannelText[CH_X], "%000");
}

TEST_F(CompilerTest, AfterTheVariableRuleFailsNothingElseIsCompiledOrShown) {
    ExprInstance *inst = motion();
    inst->variableText[0] = "#a";
    inst->channelText[CH_X] = "X(Null,t";  // would be reported when compiled
    inst->channelText[CH_Y] = "X(Null,t) // X(Other,t)";
    inst->compiledChannelText[CH_Y] = "%005";  // left over from an earlier pass
    inst->specialText = "TARGET(Ball)";
    EXPECT_EQ(compilePass(state, *inst), 0);
    EXPECT_EQ(messageLines(host),
              std::vector<std::string>{"Illegal variable use | You have a higher lettered variable in a lower slot"});
    EXPECT_EQ(inst->slotCount, 0);
    // The old placeholder is cleared rather than kept, since it would name a slot that this pass
    // did not register.
    EXPECT_EQ(inst->compiledChannelText[CH_Y], "");
    EXPECT_EQ(inst->compiledSpecialText, "");
    // Still on, which proves that the unbalanced X text was not compiled: its message would have
    // switched this off.
    EXPECT_EQ(state.reportErrors, 1);
}

// The first case needs its leading ")" so that the totals match; without it the parenthesis count
// would stop the text before the parser saw the X call. SUMX is reported under its own name
// although it ends in X. In the nested case the fault is reported for Y, and the outer X adds no
// second message.
TEST_F(CompilerTest, GenericParserMessages) {
    struct Case {
        const char *source, *message;
    } cases[] = {
        {")X(Null,t", "Invalid syntax (no ending paren) for X() function"},
        {"X()", "Invalid syntax (no arguments) for X() function"},
        {"X(  )", "Invalid syntax (no arguments) for X() function"},
        {"X(Null,t,1)", "Invalid syntax (too many arguments) for X() function"},
        {"X(a,b,c,d,e,f,g)", "Invalid syntax (too many arguments) for X() function"},
        {"X(Null)", "Invalid syntax (not enough arguments) for X() function"},
        {"X(Null, )", "Invalid syntax (too few or blank arguments) for X() function"},
        {"X(,t)", "Invalid syntax (too few or blank arguments) for X() function"},
        {"1+SUMX(Null,t,2)", "Invalid syntax (too many arguments) for SUMX() function"},
        {"X(Null,Y())", "Invalid syntax (no arguments) for Y() function"},  // found in a nested argument
    };
    for (const Case &c : cases) {
        host.messages.clear();
        // These messages are shown once only, so the switch is turned on again for each case.
        state.reportErrors = 1;
        ExprInstance *inst = motion("Ball");
        int ok = -1;
        compileOne(*inst, c.source, CH_X, &ok);
        EXPECT_EQ(ok, 0) << c.source;
        EXPECT_EQ(messageLines(host), std::vector<std::string>{std::string("Ball | ") + c.message}) << c.source;
    }
}

// A call is registered after its arguments were compiled. In X(Null,X(Other,t)) the inner call
// takes slot 0, the outer one is stored with %000 as its second argument and takes slot 1, so only
// %001 is left. The time argument and the component are part of a call's identity, which is why
// t+1 or Y needs another slot.
TEST_F(CompilerTest, CallsBecomePlaceholdersAndEqualCallsShareASlot) {
    struct Case {
        const char *source, *compiled;
        int slots;
    } cases[] = {
        {"X(Null,t)+X(Null,t)", "%000+%000", 1},
        {"X(Null,t)+X(Null,t+1)", "%000+%001", 2},
        {"X(Null,t)*Y(Null,t)", "%000*%001", 2},       // another component
        {"SUMX(Null,t)", "%000", 1},                   // a SUMX slot, not an X one
        {"X(Null,X(Other,t))", "%001", 2},             // the inner call first
        {"2*(X(Null,t-0.5)+1)", "2*(%000+1)", 1},
        {"x(Null,t)", "x(Null,t)", 0},                 // names are case-sensitive
        {"MAX(Null,t)", "MA%000", 1},                  // plain substring search, as stored texts expect
        {"TARGET(Ball)", "TARGET(Ball)", 0},           // first group: special text only
    };
    for (const Case &c : cases) {
        ExprInstance *inst = motion();
        int ok = 0;
        EXPECT_EQ(compileOne(*inst, c.source, CH_X, &ok), c.compiled) << c.source;
        EXPECT_EQ(ok, 1) << c.source;
        EXPECT_EQ(inst->slotCount, c.slots) << c.source;
    }
}

TEST_F(CompilerTest, SlotsHoldTheCompiledArgumentsAndTheFamilyValues) {
    ExprInstance *inst = motion();
    // Rows run in table order (FIX, SUMX, X, Y), so the X inside the Y call is found first.
    EXPECT_EQ(compileOne(*inst, "Y(Null,X(Other,t)) + SUMX(Null, t) + FIX(a,2.5) + FIX(a,b)", CH_X),
              "%004 + %002 + %000 + %001");
    // The two FIX calls took slots 0 and 1, SUMX slot 2, the inner X slot 3, and Y slot 4. Checked
    // with ASSERT because the references below index up to 4.
    ASSERT_EQ(inst->slotCount, 5);
    const CallSlot &sum = inst->slots[2], &inner = inst->slots[3], &outer = inst->slots[4];
    // 2.5 reads as a number and is stored as the constant; b in the next call does not, so its
    // constant stays UNSET.
    EXPECT_EQ(inst->slots[0].constArg, 2.5);
    EXPECT_EQ(inst->slots[1].constArg, UNSET);
    EXPECT_EQ(inst->slots[1].args[1], "b");
    EXPECT_EQ(inst->slots[1].args[2], "");
    EXPECT_EQ(sum.kind, 3);
    EXPECT_EQ(sum.args[1], " t");  // arguments are kept as written; " t" is not exactly "t"
    EXPECT_EQ(sum.timeIsT, 0);
    EXPECT_EQ(inner.kind, 0);
    EXPECT_EQ(inner.group, 1);
    EXPECT_EQ(inner.component, 0);
    EXPECT_EQ(inner.args[0], "Other");
    EXPECT_EQ(inner.timeIsT, 1);
    EXPECT_EQ(outer.component, 1);
    EXPECT_EQ(outer.args[0], "Null");
    // The inner X call was replaced by its placeholder before Y was stored, so the outer slot
    // refers to slot 3 by text.
    EXPECT_EQ(outer.args[1], "%003");
    EXPECT_EQ(outer.timeIsT, 0);
}

// A name of 300 characters is shortened without a message and the compile succeeds. The whole call
// is still replaced, so none of the lost characters remain in the text.
TEST_F(CompilerTest, ArgumentsAreCutAt191Characters) {
    ExprInstance *inst = motion();
    const std::string longName(300, 'n');
    int ok = 0;
    EXPECT_EQ(compileOne(*inst, "FIX(" + longName + ",1)", CH_X, &ok), "%000");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(inst->slots[0].args[0].view(), longName.substr(0, 191));
}

TEST_F(CompilerTest, OverflowThroughCompileFailsAndIsShownOnce) {
    state.options.slotCapacity = 2;
    ExprInstance *inst = motion("Ball");
    int ok = -1;
    // Three calls but only two different ones, so a table of two slots is enough.
    compileOne(*inst, "X(a,t)+X(b,t)+X(a,t)", CH_X, &ok);
    EXPECT_EQ(ok, 1);
    // The instance keeps its slots between these compiles: a and b are found again, and c is the
    // first call without room. The next failure, d, is silent, which leaves one message for both.
    compileOne(*inst, "X(a,t)+X(b,t)+X(c,t)", CH_X, &ok);
    EXPECT_EQ(ok, 0);
    compileOne(*inst, "X(d,t)", CH_X, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(messageLines(host),
              std::vector<std::string>{"Ball | Internal Error - optimizer overflow! Please change the setting in "
                                       "vtxopts.cfg to a higher value"});
}

// The number is the digit run at the end of the name, where a file extension or a closing
// parenthesis may still follow. Leading zeros stay in the text but not in the number: Arm_007
// gives 007 and 7. Without digits the text is empty and the number is 0.
TEST_F(CompilerTest, ItemNumberFromTheDrivenItemsName) {
    struct Case {
        const char *name, *text;
        int number;
    } cases[] = {
        {"Null (3)", "3", 3},     {"Ball12.lwo", "12", 12}, {"Ball", "", 0},     {"Ball12", "12", 12},
        {"Ball12.LWO", "12", 12}, {"Arm_007", "007", 7},    {"Box (12)", "12", 12}, {"7", "7", 7},
        {"Ball123456789", "1234567", 1234567},  // at most seven digits are kept
        {"Cone (x)", "", 0},
    };
    for (const Case &c : cases) {
        ExprInstance *inst = motion(c.name);
        // Both spellings are replaced by the same text; for a name without digits only the plus
        // sign is left.
        EXPECT_EQ(compileOne(*inst, "#ex+#EX", CH_X), std::string(c.text) + "+" + c.text) << c.name;
        EXPECT_EQ(inst->itemNumberText, c.text) << c.name;
        EXPECT_EQ(inst->itemNumber, c.number) << c.name;
    }
}

TEST_F(CompilerTest, SceneTokensInLowerOrUpperCase) {
    // Whole numbers are written without decimals, while the aspect is written with six.
    // Replacement is plain text, so #rndrend-#rndrstrt becomes 60-1 and is not calculated here.
    struct Case {
        const char *source, *compiled;
    } cases[] = {
        {"#rndrstrt", "1"},         {"#RNDREND", "60"},         {"#rndrstep", "1"},
        {"#frmwidth", "640"},       {"#FRMHEIGHT", "480"},      {"#frmaspect", "1.000000"},
        {"#limregx1", "10"},        {"#limregx2", "630"},       {"#LIMREGY1", "20"},
        {"#limregy2", "470"},       {"#srfex+#cname", "+"},     // no channel: empty names
        {"#Rndrend", "#Rndrend"},   // mixed case is not a scene token
        {"#frm+#fps+#def", "#frm+#fps+#def"},  // run-time tokens stay for the evaluation
        {"#rndrend-#rndrstrt", "60-1"},
    };
    for (const Case &c : cases) {
        ExprInstance *inst = motion();
        EXPECT_EQ(compileOne(*inst, c.source, CH_X), c.compiled) << c.source;
    }
    host.scene.pixelAspect = 0.9;
    host.scene.frameEnd = 120;
    ExprInstance *inst = motion();
    EXPECT_EQ(compileOne(*inst, "#frmaspect*#rndrend", CH_X), "0.900000*120");  // the scene is read again
}

// Adds channel instances to the fixture, since the name tokens are empty without a channel.
class ChannelTokens : public CompilerTest {
protected:
    // Builds two nested groups with a channel in the inner one, so that #gname and #pname have
    // different names to find.
    ExprInstance *channelInstance(const std::string &top, const std::string &group, const std::string &channel) {
        LWChanGroupID root = host.addGroup(top, nullptr);
        LWChanGroupID inner = host.addGroup(group, root);
        LWChannelID ch = host.addChannel(channel, inner);
        // create takes an item id, so the channel id is passed through a cast; the Channel kind
        // tells how it is to be read.
        return create(state, InstanceKind::Channel, reinterpret_cast<LWItemID>(ch));
    }
};

TEST_F(ChannelTokens, NamesOfTheChannelItsGroupAndTheTopmostGroup) {
    ExprInstance *inst = channelInstance("Ball7", "Surface12", "Diffuse");
    // #srfex takes its number from the inner group, Surface12, and #ex from the topmost one,
    // Ball7.
    EXPECT_EQ(compileOne(*inst, "#cname #gname #pname #srfex #ex", CH_X), "Diffuse Surface12 Ball7 12 7");
    EXPECT_EQ(compileOne(*inst, "#CNAME #GNAME #PNAME #SRFEX #EX", CH_X), "Diffuse Surface12 Ball7 12 7");
    EXPECT_EQ(inst->itemNumber, 7);
}

// The names are themselves tokens, so each replacement can bring a new one into the text. With the
// channel named #gname and its group named #cname, the two replace each other in turn and would
// not end without a limit.
TEST_F(ChannelTokens, AValueHoldingATokenEndsAfterABoundedNumberOfPasses) {
    struct Case {
        const char *channel, *source;
    } cases[] = {
        {"#cname", "#cname"},
        {"#cname#cname", "#cname"},  // doubles at every pass
        {"#gname", "#cname"},        // the group's name holds the channel's token again
        {"#rndrend", "#cname"},
    };
    for (const Case &c : cases) {
        ExprInstance *inst = channelInstance("#pname", "#cname", c.channel);
        int ok = 0;
        const std::string compiled = compileOne(*inst, c.source, CH_X, &ok);
        EXPECT_EQ(ok, 1) << c.channel;
        // The doubling name grows at every pass, so the length must hold to the capacity of the
        // text as well.
        EXPECT_LE(compiled.size(), kSpecialTextCapacity) << c.channel;
        EXPECT_FALSE(compiled.empty()) << c.channel;
    }
    // A value with a token is expanded a bounded number of times, never forever.
    ExprInstance *inst = channelInstance("P", "G", "#cname#cname");
    const std::string compiled = compileOne(*inst, "#cname", CH_X);
    EXPECT_LE(compiled.size(), kSpecialTextCapacity);
    // A token is still present at the end: the expansion stopped at its limit instead of running
    // until nothing was left to replace.
    EXPECT_NE(compiled.find("#cname"), std::string::npos);
}

// Slots are numbered across all texts of the instance. The variables add none, X takes slot 0 and
// Y slot 1, and the X call in the H text shares slot 0. In the special text TARGET takes slot 2;
// the X call inside FOLLOW shares slot 0 again, and FOLLOW takes slot 3, four in all.
TEST_F(CompilerTest, CompilePassFillsTheWorkingCopiesAndLeavesTheUsersTexts) {
    ExprInstance *inst = motion();
    inst->variableText[0] = "EVTIME(1) // X(a,t)";
    inst->variableText[1] = "#a*2";
    inst->variableText[2] = "EVONE(1)";
    inst->channelText[CH_X] = "X(Null,t)*2 // note";
    inst->channelText[CH_H] = "X(Null,t)+Y(Null,t)";
    inst->specialText = "TARGET(Ball);FOLLOW(Ball,X(Null,t))";
    EXPECT_EQ(compilePass(state, *inst), 1);
    EXPECT_EQ(inst->compiled, 1);
    EXPECT_EQ(inst->channelText[CH_X], "X(Null,t)*2 // note");
    // The event call stays in the text as written and takes no slot; it is only noted in
    // usesEventTime below. The X call behind the comment mark does not count.
    EXPECT_EQ(inst->compiledVariableText[0], "EVTIME(1) ");
    EXPECT_EQ(inst->compiledVariableText[1], "#a*2");
    EXPECT_EQ(inst->compiledChannelText[CH_X], "%000*2 ");
    EXPECT_EQ(inst->compiledChannelText[CH_H], "%000+%001");
    EXPECT_EQ(inst->compiledSpecialText, "%002;%003");
    EXPECT_EQ(inst->usesEventTime[0], 1.0);
    EXPECT_EQ(inst->usesEventTime[1], 0.0);
    EXPECT_EQ(inst->usesEventTime[2], 1.0);
    EXPECT_EQ(inst->hasTarget, 1);
    EXPECT_EQ(inst->hasMatch, 0);
    EXPECT_EQ(inst->targetCursor, -1);
    EXPECT_EQ(state.compileDepth, 0);

    // A compiled instance skips every step.
    ExprText text("X(Other,t)");
    // With compiled set, compileText returns 1 and leaves the text alone, so a changed text is
    // compiled only after freeSlots has cleared the flag.
    EXPECT_EQ(compileText(state, *inst, text.span(), CH_X), 1);
    EXPECT_EQ(text, "X(Other,t)");
    EXPECT_EQ(compilePass(state, *inst), 1);
    EXPECT_EQ(inst->slotCount, 4);
}

TEST_F(CompilerTest, EveryPassStartsFromTheUsersTexts) {
    ExprInstance *inst = motion();
    inst->channelText[CH_X] = "X(b,t)";
    inst->channelText[CH_Y] = "X(a,t)";
    ASSERT_EQ(compilePass(state, *inst), 1);
    // Clears the compiled flag and the slot count; without this the next pass would return at once
    // and keep the old texts.
    freeSlots(*inst);
    inst->channelText[CH_X] = "1";
    ASSERT_EQ(compilePass(state, *inst), 1);
    EXPECT_EQ(inst->compiledChannelText[CH_X], "1");
    // In the first pass X(a,t) held slot 1, behind X(b,t). Now it is the only call and gets slot
    // 0, which works only because the pass starts from the user's text and not from the old %001.
    EXPECT_EQ(inst->compiledChannelText[CH_Y], "%000");
    EXPECT_EQ(inst->slotCount, 1);
    EXPECT_EQ(inst->slots[0].args[0], "a");
}

// Variables and channels are separate groups. The fault in B clears B and C but does not stop the
// channels; the fault in Y clears Y and Z and leaves X compiled.
TEST_F(CompilerTest, AFailedTextAndTheTextsAfterItInItsGroupAreCleared) {
    ExprInstance *inst = motion();
    inst->variableText[0] = "1";
    inst->variableText[1] = "X(Null)";  // fails in the parser
    inst->variableText[2] = "3";
    inst->channelText[CH_X] = "X(a,t)";
    inst->channelText[CH_Y] = "((";
    inst->channelText[CH_Z] = "5";
    inst->compiledChannelText[CH_Z] = "%077";  // left over from an earlier pass
    EXPECT_EQ(compilePass(state, *inst), 1);   // the special text compiled at top level
    EXPECT_EQ(inst->compiledVariableText[0], "1");
    EXPECT_EQ(inst->compiledVariableText[1], "");
    EXPECT_EQ(inst->compiledVariableText[2], "");
    EXPECT_EQ(inst->compiledChannelText[CH_X], "%000");
    EXPECT_EQ(inst->compiledChannelText[CH_Y], "");
    EXPECT_EQ(inst->compiledChannelText[CH_Z], "");
    EXPECT_EQ(host.messages.size(), 1u);  // once-only: the second fault is not shown
}

// For a motion instance the special text decides the result of the pass: here the channel text is
// valid, yet the pass returns 0.
TEST_F(CompilerTest, AFailingSpecialTextLeavesTheInstanceUncompiled) {
    ExprInstance *inst = motion();
    inst->channelText[CH_X] = "X(a,t)";
    inst->specialText = "TARGET()";
    EXPECT_EQ(compilePass(state, *inst), 0);
    EXPECT_EQ(inst->compiled, 0);
    EXPECT_EQ(messageLines(host), std::vector<std::string>{"Ball | Invalid syntax (no arguments) for TARGET() function"});
}

// Neither the Y text nor the special text is read, so X(c,t) takes no slot and the faulty TARGET()
// gives no message.
TEST_F(CompilerTest, ChannelInstancesCompileTheirVariablesAndTheXTextOnly) {
    LWChanGroupID group = host.addGroup("Ball", nullptr);
    LWChannelID channel = host.addChannel("Position.X", group);
    ExprInstance *inst = create(state, InstanceKind::Channel, reinterpret_cast<LWItemID>(channel));
    // The channel id is cast to the item id that create expects.
    inst->variableText[0] = "X(a,t)";
    inst->channelText[CH_X] = "#a+X(b,t)";
    inst->channelText[CH_Y] = "X(c,t)";
    inst->specialText = "TARGET()";  // not used by a channel instance
    EXPECT_EQ(compilePass(state, *inst), 1);
    EXPECT_EQ(inst->compiledVariableText[0], "%000");
    EXPECT_EQ(inst->compiledChannelText[CH_X], "#a+%001");
    EXPECT_EQ(inst->compiledChannelText[CH_Y], "");
    EXPECT_EQ(inst->slotCount, 2);
    EXPECT_TRUE(host.messages.empty());

    freeSlots(*inst);
    inst->channelText[CH_X] = "X(b)";
    // A channel instance has no special text to decide the result, so here a fault in the X text
    // fails the pass. The message begins with the channel's name.
    EXPECT_EQ(compilePass(state, *inst), 0);
    EXPECT_EQ(messageLines(host),
              std::vector<std::string>{"Position.X | Invalid syntax (not enough arguments) for X() function"});
}

TEST_F(CompilerTest, DeeplyNestedCallsAreCutWithTheirArgumentsAndFail) {
    // Arguments hold at most 191 characters, so a deep nest loses its inner ")" and fails
    // cleanly; the nesting of compileText stays bounded by the argument length.
    ExprInstance *inst = motion();
    // The text is balanced, so it passes the count at top level. The outer call's second argument
    // is then cut to 191 characters: 27 whole "SUMX(a," of 7 characters make 189, two more follow,
    // and no closing parenthesis is left.
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "SUMX(a,";
    deep += "t";
    for (int i = 0; i < 100; ++i) deep += ")";
    int ok = -1;
    compileOne(*inst, deep, kSpecialContext, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(state.compileDepth, 0);
    // One message, although the fault lies in a nested argument: the outer calls fail with it and
    // report nothing of their own.
    EXPECT_EQ(messageLines(host), std::vector<std::string>{"Ball | Invalid syntax (no ending paren) for SUMX() function"});
}

TEST_F(CompilerTest, CompilePassListsTheTextsThatHoldSomethingAndAFailedPassListsNone) {
    ExprInstance *inst = motion();
    inst->variableText[1] = "2";
    inst->variableText[4] = "// only a comment";  // compiles to nothing: not listed
    inst->variableText[17] = "#b+1";
    inst->channelText[CH_Y] = "#r";
    inst->channelText[CH_ZS] = "3";
    ASSERT_EQ(compilePass(state, *inst), 1);
    const CompiledTextList &list = inst->compiledTexts;
    EXPECT_TRUE(list.valid);
    // The lists hold indexes in ascending order, and only the first variableCount or channelCount
    // entries count.
    EXPECT_EQ(std::vector<int>(list.variables, list.variables + list.variableCount), (std::vector<int>{1, 17}));
    EXPECT_EQ(std::vector<int>(list.channels, list.channels + list.channelCount), (std::vector<int>{CH_Y, CH_ZS}));
    // Copied now, because list refers to the instance's own list and changes with the next pass.
    const std::uint64_t generation = list.generation;

    freeSlots(*inst);
    ASSERT_EQ(compilePass(state, *inst), 1);
    // The texts are the same as before, but the number rises with each successful compile, so
    // anything remembered from the earlier one can be told apart.
    EXPECT_GT(inst->compiledTexts.generation, generation);  // another compile's texts

    freeSlots(*inst);
    inst->variableText[2] = "#d+1";  // C reads D: the pass fails
    EXPECT_EQ(compilePass(state, *inst), 0);
    // After a failure the lists of the earlier pass must not stay usable: valid goes off and the
    // counts return to zero.
    EXPECT_FALSE(inst->compiledTexts.valid);
    EXPECT_EQ(inst->compiledTexts.channelCount, 0);
}

}  // namespace
}  // namespace vantrix
