// The operations that change an instance's texts as a whole: the copy buffer, clear, copy to
// descendants, search and replace, the variable shifts, and the limits, variables and
// inquiry panels.
#include <algorithm>
#include <cctype>
#include <string>

#include "editor/editor.h"

namespace vantrix::editor {

namespace {

// Where the text holds `search`, exactly or without regard to case.
size_t findText(std::string_view text, std::string_view search, bool caseSensitive) {
    // std::search and string_view::find both report an empty search as found at 0, so without this
    // test replaceInText would match forever. Callers can rely on a hit covering search.size()
    // characters of the text.
    if (search.empty() || search.size() > text.size()) return std::string_view::npos;
    if (caseSensitive) return text.find(search);
    auto same = [](char a, char b) {
        // tolower is undefined for negative values other than EOF, and plain char may be signed,
        // so both sides go through unsigned char first. The comparison is byte by byte, with no
        // notion of multi-byte characters.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    auto it = std::search(text.begin(), text.end(), search.begin(), search.end(), same);
    return it == text.end() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
}

// With equal sizes a match can only start at 0, so findText doubles as the comparison. Two empty
// strings come out as different, because findText refuses an empty search; replaceInText has
// already returned for that case.
bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && findText(a, b, false) == 0;
}

// Both sub-panels are modal: what they show on Cancel goes back to the instance's values.
bool openSubPanel(InstancePanel &p, PanelRef panel) {
    // The controls are filled from the instance before opening, so edits not yet stored would be
    // lost here: callers run storePanel first. On false the controls have been reset again and the
    // caller must not store them; on true the new values are still only in the controls.
    showInstance(p);
    const bool ok = p.ui->openModal(panel);
    if (!ok) showInstance(p);
    return ok;
}

// The eighteen letters a to r, in either case, name a variable after '#'. Something like #s is
// therefore left alone by shiftReferences.
bool isVariableLetter(char c) { return (c >= 'a' && c <= 'r') || (c >= 'A' && c <= 'R'); }
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Works in two passes through the marker '@', so that a replacement containing the search text is
// not searched again. Search "a" and replace "aa" on "ba" gives "b@" and then "baa"; replacing
// directly would keep finding its own output. The text is changed in place through the span.
void replaceInText(TextSpan text, std::string_view search, std::string_view replace, bool caseSensitive) {
    // These pairs are settled before any text is touched: nothing to look for, or a replacement
    // equal to the search. With case ignored, "x" to "X" counts as equal too, so it leaves the
    // text as it stands.
    if (search.empty() || search == replace || (!caseSensitive && equalNoCase(search, replace))) return;
    // A search or replacement holding the marker would never end: such a pair changes nothing.
    if (search.find('@') != std::string_view::npos || replace.find('@') != std::string_view::npos) return;
    // Each pass shortens or keeps the text (search is at least one character), so both end.
    for (size_t at; (at = findText(text.view(), search, caseSensitive)) != std::string_view::npos;)
        text.replace(at, search.size(), "@");
    // Every step removes one marker and the replacement brings none.
    for (size_t at; (at = text.view().find('@')) != std::string_view::npos;) text.replace(at, 1, replace);
}

// Reads the texts, toggles and limits from the controls rather than from the instance, so edits
// that have not been stored yet are copied as well. Only the script comes from the instance. With
// quiet set, the status line is left alone.
void copyToBuffer(InstancePanel &p, bool quiet) {
    CopyBuffer &b = p.state->copyBuffer;
    ExprInstance &inst = *p.inst;
    PanelHost &ui = *p.ui;
    const MainControls &c = p.c;
    b.hasScript = inst.profScriptBlock != nullptr;
    // The line pointers are followed only when the script block exists. Without one the buffer's
    // lines are emptied, so no script from an earlier copy stays behind.
    for (int k = 0; k < kProfScriptLines; ++k) b.script[k] = b.hasScript ? inst.profScript[k]->view() : std::string_view();
    b.useDegrees = ui.getInt(c.rotInDeg) ? 1 : 0;
    b.exwc = ui.getInt(c.explicitWc) ? 1 : 0;
    if (inst.kind == InstanceKind::Morph) {
        b.evalPP = 0;
        // Toggle k becomes bit k: the first and third toggles on give 1 | 4 = 5. The order of
        // morphToggle in buildMainPanel therefore fixes the meaning of the stored number.
        for (int bit = 0; bit < 3; ++bit)
            if (ui.getInt(c.morphToggle[bit])) b.evalPP |= 1 << bit;
    }
    // A channel instance has no special field, since buildMainPanel adds one just for the other
    // two kinds; its buffer text becomes empty.
    b.specialText = c.special ? ui.text(c.special, kSpecialTextCapacity) : std::string();
    if (inst.kind == InstanceKind::Motion) {
        b.rotContinuity = ui.getInt(c.rotContinuity) ? 1 : 0;
        for (int k = 0; k < kChannelCount; ++k) b.channelText[k] = ui.text(c.channel[k], kExprTextCapacity);
        // A limit whose toggle is off is kept as UNSET, whatever number its field still shows. The
        // toggle itself needs no place in the buffer.
        for (int k = 0; k < kLimitCount; ++k)
            b.limits[k] = ui.getInt(p.limitToggle[k]) ? ui.getFloat(p.limitValue[k]) : UNSET;
    } else {
        // These kinds may have fewer texts than the buffer has room for. Clearing the whole row
        // first keeps channels of an earlier motion copy from turning up in the next paste.
        for (auto &t : b.channelText) t.clear();
        for (int k = 0; k < channelTextCount(inst.kind); ++k) b.channelText[k] = ui.text(c.channel[k], kExprTextCapacity);
    }
    if (inst.kind != InstanceKind::Morph) b.afterIK = ui.getInt(c.afterIK) ? 1 : 0;
    // The variable fields sit on their own sub-panel and are read there even while it is closed,
    // so they must hold current values by then.
    for (int k = 0; k < kVariableCount; ++k) b.variableText[k] = ui.text(p.variableField[k], kExprTextCapacity);
    for (int k = 0; k < kCommentCount; ++k) b.comments[k] = ui.text(c.comments[k], kExprTextCapacity);
    if (!quiet) setStatus(p, "Expressions have been copied to the buffer");
}

// The reverse of copyToBuffer, but it writes to the instance and lets showInstance bring the
// controls into line. What the controls held before and was not stored is overwritten by that.
void pasteFromBuffer(InstancePanel &p) {
    const CopyBuffer &b = p.state->copyBuffer;
    ExprInstance &inst = *p.inst;
    for (int k = 0; k < kChannelCount; ++k) inst.channelText[k] = b.channelText[k].view();
    for (int k = 0; k < kVariableCount; ++k) inst.variableText[k] = b.variableText[k].view();
    for (int k = 0; k < kCommentCount; ++k) inst.comments[k] = b.comments[k].view();
    for (int k = 0; k < kLimitCount; ++k) inst.limits[k] = b.limits[k];
    inst.specialText = b.specialText.view();
    inst.useDegrees = b.useDegrees;
    inst.exwc = b.exwc;
    inst.rotContinuity = b.rotContinuity;
    // Mirrors the split in copyToBuffer: a morph instance takes evalPP and the other kinds take
    // afterIK, so neither receives a value its kind does not copy.
    if (inst.kind == InstanceKind::Morph) inst.evalPP = b.evalPP;
    else inst.afterIK = b.afterIK;
    // The lines are written only after allocProfScript reports success, because the line pointers
    // are followed here. A buffer without a script skips this step and does not blank the lines
    // the instance may have.
    if (b.hasScript && allocProfScript(inst))
        for (int k = 0; k < kProfScriptLines; ++k) *inst.profScript[k] = b.script[k].view();
    freeSlots(inst);
    showInstance(p);
    setStatus(p, "Expressions have been pasted from the buffer");
}

// Empties the instance itself, not just the panel, and then shows the result; nothing is kept for
// going back. The two settings rotContinuity and afterIK are not assigned here.
void clearInstance(InstancePanel &p) {
    ExprInstance &inst = *p.inst;
    for (auto &t : inst.channelText) t.clear();
    for (auto &t : inst.variableText) t.clear();
    for (auto &t : inst.comments) t.clear();
    inst.specialText.clear();
    // UNSET, not 0, stands for "no limit": a limit of 0 would be a real bound. copyToBuffer writes
    // the same value for a toggle that is off.
    for (double &l : inst.limits) l = UNSET;
    inst.useDegrees = 0;
    inst.exwc = 0;
    if (inst.kind == InstanceKind::Morph) inst.evalPP = 0;
    freeSlots(inst);
    showInstance(p);
}

void copyToDescendants(InstancePanel &p) {
    // Stored first, so the descendants receive what the panel shows now and not the state of the
    // last store.
    storePanel(p);
    ExprInstance &from = *p.inst;
    if (from.kind != InstanceKind::Motion) return;
    int copied = 0;
    for (ExprInstance *i = p.state->instances; i; i = i->next) {
        if (i == &from || i->linkExcluded) continue;
        // The parent chain is finite unless the links loop; the guard ends a loop.
        int guard = 0;
        // Climbs from each candidate towards the root and compares item ids. With C under B under
        // A and A as the source, C meets A on its second step and B on its first, so both get the
        // copy.
        for (ExprInstance *up = i->parentInstance; up && guard < 100000; up = up->parentInstance, ++guard)
            if (up->itemId == from.itemId) {
                copy(*p.state, *i, from);
                // Reset after copy(), so the value ends at 0 whatever copy() does with the field.
                i->compiled = 0;
                ++copied;
                break;
            }
    }
    if (copied) showInfo(p, "Expressions Have Been Copied", "To All Descendants of This Object");
}

// The panel is built on first use and kept in the InstancePanel for later calls. The last search,
// replacement and case setting live in EditorState, which is what fills the fields each time it
// opens.
void searchReplace(InstancePanel &p) {
    EditorState &e = *p.editor;
    if (!p.searchPanel) {
        p.searchPanel = p.ui->create("Search/Replace");
        ControlSetup setup;
        setup.type = ControlType::Edit;
        setup.width = 70;
        setup.label = "Search For:";
        p.searchFor = p.ui->add(p.searchPanel, setup);
        // The setup is reused: type and width carry over from the first field and just the label
        // changes, so the order of these assignments matters.
        setup.label = "Replace With:";
        p.replaceWith = p.ui->add(p.searchPanel, setup);
        setup.type = ControlType::BoolButton;
        setup.label = "Case Sensitive";
        setup.width = 0;
        p.caseSensitive = p.ui->add(p.searchPanel, setup);
        // One test covers all failures, since add returns null for a null panel. Setting
        // searchPanel back to null makes the next call build it again instead of opening a
        // half-built one.
        if (!p.searchPanel || !p.searchFor || !p.replaceWith || !p.caseSensitive) {
            showError(p, "Error creating control on search/replace panel");
            if (p.searchPanel) p.ui->destroy(p.searchPanel);
            p.searchPanel = nullptr;
            return;
        }
    }
    p.ui->setText(p.searchFor, e.searchFor.view());
    p.ui->setText(p.replaceWith, e.replaceWith.view());
    p.ui->setInt(p.caseSensitive, e.searchCaseSensitive);
    // Cancel leaves before the fields are read, so neither the remembered search nor the instance
    // changes.
    if (!p.ui->openModal(p.searchPanel)) return;
    e.searchFor = p.ui->text(p.searchFor, kSearchCapacity);
    e.replaceWith = p.ui->text(p.replaceWith, kSearchCapacity);
    e.searchCaseSensitive = p.ui->getInt(p.caseSensitive) ? 1 : 0;
    // Brings unsaved edits into the instance before the replacement works on it; otherwise the
    // showInstance at the end would overwrite them with older texts.
    storePanel(p);
    ExprInstance &inst = *p.inst;
    auto apply = [&](TextSpan t) {
        if (!t.empty()) replaceInText(t, e.searchFor.view(), e.replaceWith.view(), e.searchCaseSensitive != 0);
    };
    // Channel texts, variables and the special text are searched; the comments are left as the
    // animator wrote them.
    for (auto &t : inst.channelText) apply(t.span());
    for (auto &t : inst.variableText) apply(t.span());
    apply(inst.specialText.span());
    showInstance(p);
}

// Moves references such as #c by one letter in place. The length never changes, so the size taken
// at the start stays right for the whole loop.
void shiftReferences(TextSpan text, bool up, const std::function<void(const char *)> &warn) {
    char *s = text.data();
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        if (s[i] != '#' || i + 1 >= n || !isVariableLetter(s[i + 1])) continue;
        // A digit, an operator or the end of the text may follow the letter: "#b+1" shifts up to
        // "#a+1".
        if (i + 2 < n && isLetter(s[i + 2])) continue;  // #bx is no reference
        // Held by reference, so the shift below changes the text itself. The lowered copy serves
        // just the end tests; adding to the original letter keeps its case, and #C goes up to #B.
        char &letter = s[i + 1];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        // The ends have no neighbour to move to. The reference is left unchanged, a warning is
        // given, and the scan goes on, so one text can produce several warnings.
        if (up && lower == 'a') {
            warn("Can't shift up reference to variable #a");
        } else if (!up && lower == 'r') {
            warn("Can't shift down reference to variable #r");
        } else {
            letter = static_cast<char>(letter + (up ? -1 : 1));
        }
        // Steps over the letter just handled; the loop's own increment then moves past it.
        ++i;
    }
}

// Moves the variable texts by one place and renames the references to match. Going up, the text of
// #b becomes that of #a, and a channel that used #b then uses #a, so the expression keeps its
// meaning.
void shiftVariables(InstancePanel &p, bool up) {
    storePanel(p);
    ExprInstance &inst = *p.inst;
    // The text at the end being shifted out has nowhere to go: the first when going up, the last
    // when going down. If it is not empty nothing is shifted, and no message is given. The
    // storePanel above makes this test see the fields as they are on screen.
    if (!inst.variableText[up ? 0 : kVariableCount - 1].empty()) return;
    auto warn = [&p](const char *message) { showWarning(p, message); };
    for (auto &t : inst.channelText) shiftReferences(t.span(), up, warn);
    for (auto &t : inst.variableText) shiftReferences(t.span(), up, warn);
    if (up) {
        // Runs upwards so each text is read before it is overwritten. Going down needs the
        // opposite direction, or the first text would be copied into all the places.
        for (int k = 0; k + 1 < kVariableCount; ++k) inst.variableText[k] = inst.variableText[k + 1].view();
        // The last text has just been copied one place up; without this it would stand there
        // twice.
        inst.variableText[kVariableCount - 1].clear();
    } else {
        for (int k = kVariableCount - 1; k > 0; --k) inst.variableText[k] = inst.variableText[k - 1].view();
        inst.variableText[0].clear();
    }
    showInstance(p);
}

void editLimits(InstancePanel &p) {
    // Needed before openSubPanel, which starts by showing the instance and would wipe unsaved
    // main-panel edits. The second store runs just after OK, to take in the new limits.
    storePanel(p);
    if (openSubPanel(p, p.limitsPanel)) storePanel(p);
    showInstance(p);
}

void editVariables(InstancePanel &p) {
    // Same order as in editLimits, and for the same reason: store, open, then store again only if
    // the panel was left with OK.
    storePanel(p);
    if (openSubPanel(p, p.variablesPanel)) storePanel(p);
    showInstance(p);
}

// Gives 1 for OK, 0 for Cancel and -1 when the question could not be shown. Callers must compare
// with 1, since a plain truth test would take the failure for a yes.
int askInquiry(InstancePanel &p, const std::string &question) {
    PanelRef panel = p.ui->create("Inquiry!");
    if (!panel) return -1;
    ControlSetup setup;
    setup.type = ControlType::Text;
    // The question is one line of a text control, cut to 75 characters; a shorter one passes
    // whole.
    setup.items = {question.substr(0, 75)};
    if (!p.ui->add(panel, setup)) {
        // The panel is made afresh for each question, so this early way out has to destroy it as
        // well.
        p.ui->destroy(panel);
        return -1;
    }
    const int answer = p.ui->openModal(panel) ? 1 : 0;
    p.ui->destroy(panel);
    return answer;
}

}  // namespace vantrix::editor
