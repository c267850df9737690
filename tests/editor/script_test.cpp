// ZodedivedUrided: the parse into commands, the step panel, committing and reverting a run.
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace vantrix::test {
namespace {

// Everything one parse produced: the return value, the stored commands, and each report as one
// string with its severity in front, so a single comparison checks both the wording and whether it
// was a warning or an error.
struct Parsed {
    int result;
    std::vector<editor::ScriptCommand> commands;
    std::vector<std::string> reports;
};

// Puts the script into a fresh instance, one string per script line, and parses it.
// allocProfScript has to come first, because the lines are written through the pointers in
// profScript. Strings past the tenth are dropped, and the callback's second text is ignored.
Parsed parse(const std::vector<std::string> &script) {
    ExprInstance inst;
    allocProfScript(inst);
    for (size_t k = 0; k < script.size() && k < 10; ++k) *inst.profScript[k] = script[k];
    Parsed p;
    p.result = editor::parseScript(inst, p.commands, [&](bool warning, const std::string &a, const std::string &) {
        p.reports.push_back((warning ? "warning: " : "error: ") + a);
    });
    return p;
}

TEST(ScriptParser, CommandsAndMessages) {
    struct Case {
        const char *what;
        std::vector<std::string> script;
        int result;
        std::vector<int> kinds;
        std::vector<int> targets;
        std::string report;
    };
    const std::string grep = "GREP(\"a\",\"b\") ";
    std::string many;
    for (int i = 0; i < 4; ++i) many += grep;
    const std::vector<Case> cases = {
        {"GREP before LOGGREP on a line: the LOGGREP step first",
         {"GREP(\"tok\",\"Value?\") LOGGREP(\"a\",\"b\",\"Sure?\")"}, 1, {6, 1}, {-1, -1}, ""},
        {"every kind, with remarks around them",
         {"note: GREPCS(\"A\",\"p\") and LREP(#c,\"t\",\"p\")", "LREPCS( s ,\"t\",\"p\") MKNULL(\"n\",\"p\")",
          "LOGGREPCS(\"a\",\"b\",\"q\") LOGLREP(ZS,\"a\",\"b\",\"q\") LOGLREPCS(#S,\"a\",\"b\",\"q\")"},
         1, {3, 2, 4, 5, 7, 8, 9}, {11, -1, 100, -1, -1, 8, 100}, ""},
        {"a missing quote in line three", {"", "", "GREP(\"a\",\"b)"}, 0, {}, {},
         "error: Imbalanced quotes in ZodedivedUrided, line 3"},
        {"unbalanced parentheses", {"GREP((\"a\",\"b\")"}, 0, {}, {},
         "error: Imbalanced parentheses in ZodedivedUrided, line 1"},
        {"a target that names no text", {"", "LREP(Q,\"a\",\"b\")"}, 0, {}, {},
         "error: Error in variable in LREP expression on line 1"},
        {"too few strings", {"GREP(\"a\")"}, 0, {}, {}, "error: Error in GREP expression on line 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed p = parse(c.script);
        EXPECT_EQ(p.result, c.result);
        std::vector<int> kinds, targets;
        for (const auto &cmd : p.commands) {
            kinds.push_back(cmd.commandKind);
            targets.push_back(cmd.targetText);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(targets, c.targets);
        // Each stored report begins with its severity, so an empty expected text matches only a
        // parse without reports.
        EXPECT_EQ(p.reports.empty() ? "" : p.reports.front(), c.report);
    }
    // Thirty-one commands: the warning, and exactly thirty stored.
    std::vector<std::string> script(8, many);
    // Each of the eight lines holds four GREPs, 32 commands in all, so the limit of 30 is passed.
    // The parse still returns 1, and a single warning covers the commands left out.
    const Parsed full = parse(script);
    EXPECT_EQ(full.result, 1);
    EXPECT_EQ(full.commands.size(), 30u);
    ASSERT_EQ(full.reports.size(), 1u);
    EXPECT_EQ(full.reports[0], "warning: ZodedivedUrided will only recognize up to 30 commands");
    // The LOG form's strings: token, replacement, question.
    const Parsed log = parse({"LOGGREP(\"tok\",\"rep\",\"Question?\")"});
    ASSERT_EQ(log.commands.size(), 1u);
    EXPECT_EQ(log.commands[0].searchText.view(), "tok");
    EXPECT_EQ(log.commands[0].replaceText.view(), "rep");
    EXPECT_EQ(log.commands[0].promptText.view(), "Question?");
}

TEST_F(EditorTest, AScriptRunCommitsTheAnsweredStepsAndRevertRestores) {
    lwsim::HandlerAttachment *h = motion(
        *vx.scene().addNull("A"),
        {"X=X(ITEM,t)", "Y=Y(ITEM,t)*SCALE", "C=ITEM", "SPECIAL=TARGET(ITEM,t);",
         "ProfScript0=GREP(\"ITEM\",\"Which item?\") LOGGREP(\"SCALE\",\"2\",\"Double it?\")",
         "ProfScript1=LREP(#c,\"ITEM\",\"Variable C item?\") LOGGREP(\"Ball\",\"Other\",\"Swap?\")"});
    // Steps, LOG forms first on each line: LOGGREP SCALE (yes), GREP ITEM (Ball), LOGGREP Ball (no),
    // LREP #c (skipped).
    open(*h, "press Run Script\npress YES\nset #1 = Ball\npress Next >>\npress NO\npress SKIP\nok");
    const ExprInstance &inst = instanceOf(h);
    // ITEM became Ball in the second step. The third step would have turned that Ball into Other,
    // so its NO answer is what keeps this text.
    EXPECT_EQ(inst.channelText[CH_X].view(), "X(Ball,t)");
    EXPECT_EQ(inst.channelText[CH_Y].view(), "Y(Ball,t)*2");
    // The LREP aimed at C was skipped, so this Ball comes from the GREP, which reaches variable
    // texts as well as channels.
    EXPECT_EQ(inst.variableText[2].view(), "Ball");
    EXPECT_EQ(inst.specialText.view(), "TARGET(ITEM,t);");  // the commands without a target skip it
    EXPECT_EQ(inst.scriptExecuted, 1);
    EXPECT_FALSE(control(panel().c.revertScript).ghosted);
    act("press Revert Script");
    // No ok follows the press: the revert writes the old texts back into the instance at once.
    EXPECT_EQ(inst.channelText[CH_X].view(), "X(ITEM,t)");
    EXPECT_EQ(inst.channelText[CH_Y].view(), "Y(ITEM,t)*SCALE");
    EXPECT_EQ(inst.scriptExecuted, 0);
    EXPECT_TRUE(control(panel().c.revertScript).ghosted);
    closePanel();
}

TEST_F(EditorTest, PickItemPutsThePickedNameInTheStepsValue) {
    vx.scene().addNull("Ball");
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("A"),
                                         {"X=X(WHO,t)", "Y=WHAT", "ProfScript0=GREP(\"WHO\",\"?\") GREP(\"WHAT\",\"?\")"});
    // An object picked gives its name in lower case; "Pick SELF" wins over any item.
    open(*h, "press Run Script\npress Pick Item\nset Pick an Object = Ball\nok\npress Next >>\n"
             "press Pick Item\npress Pick SELF\nset Pick an Object = Ball\nok\npress Next >>\nok");
    EXPECT_EQ(instanceOf(h).channelText[CH_X].view(), "X(ball,t)");
    EXPECT_EQ(instanceOf(h).channelText[CH_Y].view(), "SELF");
    closePanel();
}

TEST_F(EditorTest, OkBeforeTheEndCommitsOnlyTheStepsAnswered) {
    // Both tokens stand in one text, so the committed X shows which steps were applied: AAA was
    // replaced, and BBB is still there although a value had been typed for it.
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("A"),
                                         {"X=AAA+BBB", "ProfScript0=GREP(\"AAA\",\"a?\") GREP(\"BBB\",\"b?\")"});
    open(*h, "press Run Script\nset #1 = one\npress Next >>\nset #1 = two\npress << Previous\nok");
    // Back on step one its value stays; step two was never confirmed with Next.
    EXPECT_EQ(instanceOf(h).channelText[CH_X].view(), "one+BBB");
    closePanel();
}

TEST_F(EditorTest, TheScriptEditorImportsTextsAndRemovesTheScript) {
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("A"), {"Y=t*2"});
    open(*h);
    EXPECT_TRUE(control(panel().c.runScript).ghosted);
    act("press ZodedivedUrided\nset #1 = GREP(\"t\",\"time?\") \nset #2 = Import Y Expression\nok");
    const ExprInstance &inst = instanceOf(h);
    ASSERT_NE(inst.profScriptBlock, nullptr);
    // The import is appended to what the line already holds. The blank typed after the closing
    // parenthesis is not in the result.
    EXPECT_EQ(inst.profScript[0]->view(), "GREP(\"t\",\"time?\")t*2");
    EXPECT_FALSE(control(panel().c.runScript).ghosted);
    act("press ZodedivedUrided\npress Remove Script\nok");
    // Removing the script leaves no block at all, not one with blank lines.
    EXPECT_EQ(inst.profScriptBlock, nullptr);
    EXPECT_EQ(control(panel().c.script).intValue, 0);
    EXPECT_TRUE(control(panel().c.runScript).ghosted);
    closePanel();
}

}  // namespace
}  // namespace vantrix::test
