// ZodedivedUrided runs: the "Executing ZodedivedUrided" step panel, applying the confirmed
// steps, Run Script and Revert Script, and the script editor.
#include <string>

#include "editor/editor.h"

namespace vantrix::editor {

namespace {

// Steps the user through the parsed commands and rewrites the instance's expression texts with the
// confirmed ones. runScriptOperation fills the copy buffer, parses the script and calls runScript,
// which opens the step panel modally. The panel's buttons record replacements in the command list,
// and answers and skips in editor->run; applyScript changes the texts only after the panel is
// confirmed. revertScript pastes the buffer back. The script editor is a second modal panel, and
// both panels are built on first use and then kept.
constexpr const char *kFinished = "ZodedivedUrided Finished, Click OK to commit changes";
constexpr const char *kYesNoValue = "Click YES or NO button";

// Kinds 6 to 9 are the LOG forms in the parser's keyword table, so a new plain command must get a
// number below 6.
bool isYesNo(const ScriptCommand &c) { return c.commandKind >= 6; }

// Expects an index that targetIndex can return and does no range check. The special text is tested
// first so that its index never enters the variable arithmetic.
TextSpan textOf(ExprInstance &inst, int index) {
    if (index == kSpecialContext) return inst.specialText.span();
    if (index >= kFirstVariableContext) return inst.variableText[index - kFirstVariableContext].span();
    return inst.channelText[index].span();
}

void showStep(InstancePanel &p) {
    PanelHost &ui = *p.ui;
    auto &r = p.runner;
    const auto &commands = p.editor->commands;
    const int index = p.editor->run.index;
    // An index equal to the number of commands is the closing page: with 3 commands, 0 to 2 are
    // steps and 3 shows the finished message, where only Previous stays usable.
    if (index >= static_cast<int>(commands.size())) {
        r.prompt = kFinished;
        ui.setText(r.value, "");
        for (ControlRef c : {r.value, r.pickItem, r.yes, r.no, r.create, r.skip, r.next}) ui.ghost(c, true);
        ui.ghost(r.previous, false);
        ui.draw(p.runnerPanel);
        return;
    }
    const ScriptCommand &c = commands[static_cast<size_t>(index)];
    // The draw callback set in buildRunner returns this string, so it has to be set before the
    // panel is drawn.
    r.prompt = std::string(c.promptText.view());
    const bool yesNo = isYesNo(c);
    ui.ghost(r.value, false);
    ui.setText(r.value, yesNo ? std::string_view(kYesNoValue) : c.replaceText.view());
    ui.ghost(r.value, yesNo);
    ui.ghost(r.yes, !yesNo);
    ui.ghost(r.no, !yesNo);
    ui.ghost(r.pickItem, yesNo);
    ui.ghost(r.create, yesNo);
    ui.ghost(r.next, false);
    ui.ghost(r.skip, false);
    ui.ghost(r.previous, index == 0);
    ui.draw(p.runnerPanel);
}

// Stops at the closing page, one past the last command, however often it is called.
void advance(InstancePanel &p) {
    if (p.editor->run.index < static_cast<int>(p.editor->commands.size())) ++p.editor->run.index;
    showStep(p);
}

// Sets c only when it returns true. On the closing page there is no current command, which is what
// makes the step buttons' handlers return there.
bool current(InstancePanel &p, ScriptCommand *&c) {
    const int index = p.editor->run.index;
    if (index < 0 || index >= static_cast<int>(p.editor->commands.size())) return false;
    c = &p.editor->commands[static_cast<size_t>(index)];
    return true;
}

// Later calls find the panel and return at once. After a failure the panel is destroyed and its
// pointer cleared, so the next call starts afresh.
bool buildRunner(InstancePanel &p) {
    if (p.runnerPanel) return true;
    p.runnerPanel = p.ui->create("Executing ZodedivedUrided");
    if (!p.runnerPanel) {
        showError(p, "Internal Error", "Unable to create control");
        return false;
    }
    auto &r = p.runner;
    ControlSetup setup;
    setup.type = ControlType::Edit;
    setup.width = 128;
    r.value = p.ui->add(p.runnerPanel, setup);
    setup.type = ControlType::Button;
    setup.width = 0;
    struct Row {
        ControlRef InstancePanel::Runner::*slot;
        const char *label;
    };
    static const Row kButtons[] = {{&InstancePanel::Runner::pickItem, "Pick Item"},
                                   {&InstancePanel::Runner::yes, "YES"},
                                   {&InstancePanel::Runner::no, "NO"},
                                   {&InstancePanel::Runner::create, "Create Expression"},
                                   {&InstancePanel::Runner::previous, "<< Previous"},
                                   {&InstancePanel::Runner::skip, "SKIP"},
                                   {&InstancePanel::Runner::next, "Next >>"}};
    bool ok = r.value != nullptr;
    for (const Row &b : kButtons) {
        setup.label = b.label;
        r.*b.slot = p.ui->add(p.runnerPanel, setup);
        ok = ok && r.*b.slot;
    }
    if (!ok) {
        showError(p, "Internal Error", "Unable to create control");
        p.ui->destroy(p.runnerPanel);
        p.runnerPanel = nullptr;
        return false;
    }
    // The handlers keep this plain pointer for as long as the panel exists, so the InstancePanel
    // must neither move nor go away before it.
    InstancePanel *pp = &p;
    p.ui->onDraw(p.runnerPanel, [pp] { return std::vector<std::string>{pp->runner.prompt}; });
    p.ui->onEvent(r.next, [pp] {
        ScriptCommand *c;
        if (!current(*pp, c) || isYesNo(*c)) return;
        // The entered text goes into the command itself, so coming back with Previous shows it
        // again instead of the parsed default.
        c->replaceText = pp->ui->text(pp->runner.value, kSearchCapacity);
        pp->editor->run.skipped[pp->editor->run.index] = 0;
        advance(*pp);
    });
    auto answer = [pp](int value) {
        ScriptCommand *c;
        if (!current(*pp, c) || !isYesNo(*c)) return;
        pp->editor->run.answer[pp->editor->run.index] = value;
        advance(*pp);
    };
    // The picked name replaces the step's value.
    p.ui->onEvent(r.pickItem, [pp] {
        const std::string picked = pickItem(*pp);
        // An empty pick leaves the field as it was. The name only reaches the command when Next
        // reads the field.
        if (!picked.empty()) pp->ui->setText(pp->runner.value, std::string_view(picked).substr(0, kSearchCapacity));
    });
    p.ui->onEvent(r.create, [pp] {
        if (pp->editor->professors.equationMaker)
            pp->editor->professors.equationMaker(*pp, pp->runner.value, kSearchCapacity);
    });
    p.ui->onEvent(r.yes, [answer] { answer(1); });
    p.ui->onEvent(r.no, [answer] { answer(0); });
    p.ui->onEvent(r.skip, [pp] {
        ScriptCommand *c;
        if (!current(*pp, c)) return;
        // Text typed into the value field is not stored on a skip.
        pp->editor->run.skipped[pp->editor->run.index] = 1;
        advance(*pp);
    });
    p.ui->onEvent(r.previous, [pp] {
        ScriptRun &run = pp->editor->run;
        if (run.index < 1) return;
        // Going back undoes the decision on the step returned to: from the closing page of 3
        // commands, index becomes 2, skipped[2] becomes 0 and answer[2] becomes -1, so that step
        // has to be decided again.
        --run.index;
        run.skipped[run.index] = 0;
        run.answer[run.index] = -1;
        showStep(*pp);
    });
    return true;
}

// The script editor's import entries: the 27 texts, X to ZS then A to R.
std::vector<std::string> importEntries() {
    static const char *kChannels[] = {"X", "Y", "Z", "Heading", "Pitch", "Bank", "X Scale", "Y Scale", "Z Scale"};
    // The heading takes item 0, which is why the import handler subtracts 1 from the item number.
    std::vector<std::string> out = {"[ IMPORT AN EXPRESSION ]"};
    for (const char *c : kChannels) out.push_back("Import " + std::string(c) + " Expression");
    for (const char *v : kVariableNames) out.push_back("Import " + std::string(v) + " Expression");
    return out;
}

// Other code tests profScriptBlock before it dereferences a line, so block and line entries have
// to be cleared together.
void freeScript(ExprInstance &inst) {
    for (auto &line : inst.profScript) line = nullptr;
    inst.profScriptBlock.reset();
}

bool buildScriptEditor(InstancePanel &p) {
    if (p.scriptPanel) return true;
    p.scriptPanel = p.ui->create("Professor Script");
    if (!p.scriptPanel) {
        showError(p, "Internal Error", "Unable to create Professor Script Panel");
        return false;
    }
    InstancePanel *pp = &p;
    bool ok = true;
    for (int k = 0; k < kProfScriptLines; ++k) {
        ControlSetup setup;
        setup.type = ControlType::Edit;
        setup.width = 100;
        p.scriptLine[k] = p.ui->add(p.scriptPanel, setup);
        setup.type = ControlType::Popup;
        setup.width = 0;
        setup.items = importEntries();
        p.scriptImport[k] = p.ui->add(p.scriptPanel, setup);
        ok = ok && p.scriptLine[k] && p.scriptImport[k];
        p.ui->onEvent(p.scriptImport[k], [pp, k] {
            const int n = pp->ui->getInt(pp->scriptImport[k]);
            // Puts the popup back on its heading; the choice has to be read before this.
            pp->ui->setInt(pp->scriptImport[k], 0);
            if (n < 1 || n > kChannelCount + kVariableCount) return;
            const ExprInstance &inst = *pp->inst;
            // With nine channels, item 1 reads channelText[0] and item 10 reads variableText[0],
            // since 10 - 1 - 9 = 0.
            const std::string_view text = n <= kChannelCount ? inst.channelText[n - 1].view()
                                                              : inst.variableText[n - 1 - kChannelCount].view();
            ScriptLine line(pp->ui->text(pp->scriptLine[k], kScriptLineCapacity));
            line.append(text);  // cut at the line's capacity
            pp->ui->setText(pp->scriptLine[k], line.view());
        });
    }
    ControlSetup remove;
    remove.type = ControlType::Button;
    remove.label = "Remove Script";
    p.removeScript = p.ui->add(p.scriptPanel, remove);
    ok = ok && p.removeScript;
    if (!ok) {
        showError(p, "Internal Error", "Error creating control on Professor Script panel");
        p.ui->destroy(p.scriptPanel);
        p.scriptPanel = nullptr;
        return false;
    }
    p.ui->onEvent(p.removeScript, [pp] {
        if (askInquiry(*pp, "Do you really want to remove this script?") != 1) return;
        // Takes effect at once, however the panel is closed; editScript notices the missing block
        // when openModal returns.
        freeScript(*pp->inst);
        pp->ui->setInt(pp->c.script, 0);
        pp->ui->close(pp->scriptPanel);
    });
    return true;
}

}  // namespace

// Commands run in list order, so a later one searches the text an earlier one has already changed.
void applyScript(ExprInstance &inst, const std::vector<ScriptCommand> &commands, const ScriptRun &run) {
    for (size_t i = 0; i < commands.size() && i < static_cast<size_t>(kMaxScriptCommands); ++i) {
        const ScriptCommand &c = commands[i];
        if (run.skipped[i]) continue;
        // Both NO (0) and no answer (-1) leave the texts alone, so a yes/no step never reached
        // does nothing.
        if (isYesNo(c) && run.answer[i] != 1) continue;
        auto apply = [&](TextSpan t) { replaceInText(t, c.searchText.view(), c.replaceText.view(), c.caseSensitive != 0); };
        // A negative targetText means each non-empty channel and variable text; the special text
        // is changed only when a command names it.
        if (c.targetText >= 0) {
            apply(textOf(inst, c.targetText));
            continue;
        }
        for (auto &t : inst.channelText)
            if (!t.empty()) apply(t.span());
        for (auto &t : inst.variableText)
            if (!t.empty()) apply(t.span());
    }
    // The slots belong to the old texts. Freeing them also clears the compiled flag, so that the
    // new texts get compiled.
    freeSlots(inst);
}

// Returns 1 only when the commands were applied; an empty list, a panel that can't be built and a
// cancelled panel all give 0.
int runScript(InstancePanel &p) {
    if (p.editor->commands.empty()) return 0;
    // Edits still sitting in the controls have to reach the instance first, or the replacement
    // would miss them and showInstance would then overwrite them.
    storePanel(p);
    if (!buildRunner(p)) return 0;
    ScriptRun &run = p.editor->run;
    run = ScriptRun{};
    // Zero would read as NO, so unanswered needs its own value.
    for (int &a : run.answer) a = -1;
    // advance adds one before it draws, so the first step shown is the one after a fresh
    // ScriptRun's index.
    advance(p);
    if (!p.ui->openModal(p.runnerPanel)) return 0;
    applyScript(*p.inst, p.editor->commands, run);
    showInstance(p);
    return 1;
}

void runScriptOperation(InstancePanel &p) {
    if (!p.inst->profScriptBlock) return;
    // Has to come before runScript changes the texts, because revertScript restores from this
    // buffer.
    copyToBuffer(p, true);
    if (!parseScript(p, *p.inst) || !runScript(p)) return;
    p.inst->scriptExecuted = 1;
    // Has to follow runScript, whose showInstance call ghosts the Revert button again outside
    // debug mode.
    p.ui->ghost(p.c.revertScript, false);
}

void revertScript(InstancePanel &p) {
    if (!p.inst->profScriptBlock) return;
    p.inst->scriptExecuted = 0;
    pasteFromBuffer(p);
    p.ui->ghost(p.c.revertScript, true);
}

void editScript(InstancePanel &p) {
    storePanel(p);
    p.ui->setInt(p.c.script, 1);
    if (!allocProfScript(*p.inst)) return;
    if (!buildScriptEditor(p)) return;
    // The panel is kept between openings, so its fields are refilled each time; otherwise they
    // would show lines from an earlier opening.
    for (int k = 0; k < kProfScriptLines; ++k) p.ui->setText(p.scriptLine[k], p.inst->profScript[k]->view());
    const bool ok = p.ui->openModal(p.scriptPanel);
    ExprInstance &inst = *p.inst;
    // Remove Script may have freed the lines while the panel was open, so a confirmed panel alone
    // is not enough to write through them.
    if (ok && inst.profScriptBlock) {
        for (int k = 0; k < kProfScriptLines; ++k) *inst.profScript[k] = p.ui->text(p.scriptLine[k], kScriptLineCapacity);
        p.ui->ghost(p.c.runScript, false);
    }
    if (!inst.profScriptBlock) {
        p.ui->setInt(p.c.script, 0);
        p.ui->ghost(p.c.runScript, true);
        p.ui->ghost(p.c.revertScript, true);
    }
}

}  // namespace vantrix::editor
