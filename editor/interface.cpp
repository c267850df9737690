// Opening the interface, compiling every listed instance, debug mode, hot keys and closing.
#include <cstdio>
#include <cstring>

#include "editor/editor.h"
#include "engine/compiler.h"
#include "engine/pipeline.h"
#include "lwhost/channels.h"
#include "lwhost/items.h"
#include "lwhost/messages.h"
#include "lwhost/module.h"
#include "lwhost/scene.h"

namespace vantrix::editor {

namespace {

// Asks the host first and falls back on the table kept in the module state. The result is null
// when neither exists, so callers must test it.
const LWMessageFuncs *messages(const InstancePanel &p) {
    if (p.global)
        if (const auto *m = static_cast<const LWMessageFuncs *>(p.global(LWMESSAGEFUNCS_GLOBAL, GFUSE_TRANSIENT)))
            return m;
    return p.state ? p.state->host.messages : nullptr;
}

// The host takes a null second line as none. The pointer refers to the caller's string and is good
// only as long as that string lives.
const char *secondLine(const std::string &line) { return line.empty() ? nullptr : line.c_str(); }

std::vector<ExprInstance *> listed(const ModuleState &state) {
    std::vector<ExprInstance *> out;
    for (ExprInstance *i = state.instances; i; i = i->next)
        if (!i->linkExcluded) out.push_back(i);
    return out;
}

// The interface version the editor accepts: 3; on product 1 build 429 every version but 2.
bool acceptsVersion(int version, unsigned int productInfo) {
    if ((productInfo & LWINF_PRODUCT) == 1 && LWINF_GETBUILD(productInfo) == 429) return version != 2;
    return version == 3;
}

// Destroys the professors' panels before the desk that keeps their handles, then the editor's own
// panels with the main one last. Handles are cleared on the way, so a second call, such as the one
// from the destructor after a close, finds nothing left to destroy.
void freePanels(InstancePanel &p) {
    for (PanelRef panel : p.professorPanels)
        if (panel && p.ui) p.ui->destroy(panel);
    p.professorPanels.clear();
    p.professorDesk.reset();
    PanelRef *panels[] = {&p.pickerPanel, &p.runnerPanel, &p.scriptPanel, &p.savePanel, &p.loadPanel, &p.searchPanel,
                          &p.variablesPanel, &p.limitsPanel, &p.library, &p.main};
    for (PanelRef *panel : panels) {
        if (*panel && p.ui) p.ui->destroy(*panel);
        *panel = nullptr;
    }
}

// A closed record may be running the event that closed it: it is freed at the next close.
void retire(std::unique_ptr<InstancePanel> panel) {
    // Holds a single record: the assignment below frees the one retired before. Handlers still on
    // the stack can therefore go on using the record they were called with, though its panels are
    // already gone.
    static std::unique_ptr<InstancePanel> retired;
    retired = std::move(panel);
}

// The compiler leaves a failed text, and those after it in its group, empty: a text with
// something before its comment whose working copy is empty did not compile.
bool textsCompiled(const ExprInstance &inst) {
    // Tells whether a text has more than blanks before its comment. "  // off" is cut to two
    // blanks and counts as unwritten, so its empty working copy is no failure.
    auto written = [](std::string_view text) {
        size_t cut = text.find("//");
        if (cut == std::string_view::npos) cut = text.find("/*");
        return text.substr(0, cut).find_first_not_of(" \t") != std::string_view::npos;
    };
    for (int k = 0; k < kVariableCount; ++k)
        if (written(inst.variableText[k].view()) && inst.compiledVariableText[k].empty()) return false;
    for (int k = 0; k < channelTextCount(inst.kind); ++k)
        if (written(inst.channelText[k].view()) && inst.compiledChannelText[k].empty()) return false;
    return true;
}

int currentEntry(InstancePanel &p) { return p.ui->getInt(p.c.currentItem); }

bool anyRowOn(InstancePanel &p) {
    // A kind may leave some rows without a toggle; those handles are null and are skipped.
    for (ControlRef t : p.c.rowToggle)
        if (t && p.ui->getInt(t)) return true;
    return false;
}

}  // namespace

// Defined out of line because deleting the open record needs the complete InstancePanel, which is
// only forward-declared where EditorState is defined.
EditorState::~EditorState() = default;

EditorState &editorState() {
    static EditorState state;
    return state;
}

// Covers records dropped before they were opened, as on the early returns of openInterface. The
// body runs before the members are destroyed, so ui is still there to destroy the panels.
InstancePanel::~InstancePanel() { freePanels(*this); }

void showError(const InstancePanel &p, const std::string &line1, const std::string &line2) {
    if (const LWMessageFuncs *m = messages(p); m && m->error) m->error(line1.c_str(), secondLine(line2));
}
void showWarning(const InstancePanel &p, const std::string &line1, const std::string &line2) {
    if (const LWMessageFuncs *m = messages(p); m && m->warning) m->warning(line1.c_str(), secondLine(line2));
}
void showInfo(const InstancePanel &p, const std::string &line1, const std::string &line2) {
    if (const LWMessageFuncs *m = messages(p); m && m->info) m->info(line1.c_str(), secondLine(line2));
}

void setStatus(InstancePanel &p, std::string text) {
    p.editor->status = std::move(text);
    // The redraw calls the draw handler set in openInterface, which reads the text from the editor
    // state; the text must therefore be stored first.
    p.ui->draw(p.main);
}

// Builds the new record in a local pointer and hands it to the editor state only once everything
// has succeeded. Each early return thus destroys the record together with the panels made so far.
int openInterface(ModuleState &state, ExprInstance &inst, int version) {
    EditorState &e = editorState();
    // One interface is open at a time. The previous one is stored and compiled here even when this
    // opening is refused further down.
    if (e.open) closeInterface(*e.open);
    e.debugMode = false;
    // A template in the copy buffer does not outlive an opening; a buffer without the template
    // flag keeps its texts.
    if (state.copyBuffer.templateActive) {
        state.copyBuffer.templateActive = false;
        for (auto &t : state.copyBuffer.channelText) t.clear();
        for (auto &t : state.copyBuffer.variableText) t.clear();
    }
    auto p = std::make_unique<InstancePanel>();
    p->state = &state;
    p->editor = &e;
    p->inst = &inst;
    p->global = state.host.global;
    GlobalFunc *global = p->global;
    if (global) {
        // Must come before the version test, which depends on it. Without product information the
        // value stays 0, and only version 3 is accepted.
        if (const auto *product = static_cast<const unsigned int *>(global(LWPRODUCTINFO_GLOBAL, GFUSE_TRANSIENT)))
            p->productInfo = *product;
        p->sceneInfo2 = global(LWSCENEINFO2_GLOBAL, GFUSE_TRANSIENT);
    }
    if (!acceptsVersion(version, p->productInfo)) return AFUNC_BADVERSION;
    p->ui = PanelHost::fromGlobal(global);
    if (!p->ui) {
        showError(*p, "Unable to activate global LWPanelServices", "     please add plugin lwpanels.p");
        return AFUNC_BADGLOBAL;
    }
    char title[128];
    const char *suffix = inst.kind == InstanceKind::Morph ? " MORPH" : inst.kind == InstanceKind::Channel ? " CHANNELER" : "";
    std::snprintf(title, sizeof title, "Vantrix%s 2.0 (build %u)", suffix, LWINF_GETBUILD(p->productInfo));

    struct Step {
        PanelRef InstancePanel::*panel;
        const char *title;
        const char *error;
    };
    // Member pointers let one loop fill the four handles. All panels exist before any is laid out,
    // and the first failure ends the opening.
    const Step creations[] = {
        {&InstancePanel::main, title, "Unable to create panel"},
        {&InstancePanel::library, "Expression Library", nullptr},
        {&InstancePanel::limitsPanel, "Limits", "Unable to create limits panel"},
        {&InstancePanel::variablesPanel, "Yes, ve have varriables", "Unable to create variable panel"},
    };
    for (const Step &s : creations) {
        (*p).*s.panel = p->ui->create(s.title);
        if (!((*p).*s.panel)) {
            if (s.error) showError(*p, "Error!:", s.error);
            else showError(*p, "Error!", "Unable to create library panel");
            return AFUNC_BADGLOBAL;  // the panels made so far go with the record
        }
    }
    struct Fill {
        bool (*build)(InstancePanel &);
        const char *error;
    };
    const Fill fills[] = {
        {buildLimitsPanel, "Unable to set up limits panel"},
        {buildLibraryPanel, "Unable to set up library panel"},
        {buildVariablesPanel, "Unable to set up variable panel"},
        {buildMainPanel, "Unable to set up main panel"},
    };
    for (const Fill &f : fills)
        if (!f.build(*p)) {
            showError(*p, "Error!:", f.error);
            return AFUNC_BADGLOBAL;
        }

    // The handlers keep the bare address of the record, which stays the same when ownership moves
    // to e.open below.
    InstancePanel *pp = p.get();
    p->ui->onDraw(p->main, [pp] { return std::vector<std::string>{pp->editor->status}; });
    showInstance(*p);
    // The opened instance heads the list, so it is the first entry of "Current Item".
    e.pageOffset = 0;
    buildItemList(*p);
    p->ui->setInt(p->c.currentItem, 0);
    p->ui->onKey(p->main, [pp](int key) { handleKey(*pp, key); });
    p->ui->onClose(p->main, [pp] { closeInterface(*pp); });
    // Ownership passes over before the panel opens, because closeInterface and forgetInstance act
    // only on the record in e.open. From here on p is empty.
    e.open = std::move(p);
    e.panelOpen = true;
    e.open->ui->openModeless(e.open->main);
    return AFUNC_OK;
}

// Stores the fields first, so that the compile sees what is on the screen, then works through the
// listed instances and stops at the first that fails. Returns 1 when all compiled and 0 otherwise;
// callers use this to decide whether debug mode may start.
int compileAll(InstancePanel &p) {
    storePanel(p);
    ModuleState &state = *p.state;
    for (ExprInstance *inst : listed(state)) {
        // These marks are taken afresh from the special text before each compile, so a call that
        // was edited out no longer counts. The search is case-sensitive: "TARGET(" sets hasTarget,
        // "target(" does not.
        inst->hasMoveVec = inst->specialText.view().find("MOVEVEC(") != std::string_view::npos ? 1 : 0;
        inst->hasTarget = inst->specialText.view().find("TARGET(") != std::string_view::npos ? 1 : 0;
        inst->targetCursor = inst->matchCursor = inst->moveVecCursor = -1;
        refreshSceneInfo(*inst);
        // An explicit compile shows its error even after an earlier one was shown.
        state.reportErrors = 1;
        // Either sign of failure counts: the pass itself reports one, or a written text has been
        // left with an empty working copy.
        if (!compilePass(state, *inst) || !textsCompiled(*inst)) {
            if (p.inst != inst) {
                // The fields were stored at the top, so the panel can turn to the failing instance
                // without going through switchTo, which would store again.
                p.inst = inst;
                showInstance(p);
            }
            if (std::string why = checkInstance(state, *inst); !why.empty()) setStatus(p, why);
            return 0;
        }
    }
    // A finding on the shown instance only goes to the status line here; the result stays 1.
    if (std::string why = checkInstance(state, *p.inst); !why.empty()) setStatus(p, why);
    return 1;
}

void switchTo(InstancePanel &p, ExprInstance &inst) {
    // The fields still belong to the old instance, so they are stored before p.inst changes.
    storePanel(p);
    p.inst = &inst;
    showInstance(p);
}

// The first row switched on starts debug mode and the last one switched off ends it; rows toggled
// in between only change what debugFrameMoved reports.
void rowToggled(InstancePanel &p, int channel) {
    PanelHost &ui = *p.ui;
    if (ui.getInt(p.c.rowToggle[channel])) {
        if (!p.editor->debugMode) {
            if (!compileAll(p)) {
                // Without a clean compile there is nothing to evaluate, so the toggle goes back
                // off and debug mode does not start.
                ui.setInt(p.c.rowToggle[channel], 0);
                return;
            }
            p.editor->debugMode = true;
            for (ControlRef c : debugGhostedControls(p)) ui.ghost(c, true);
        }
        return;
    }
    if (!anyRowOn(p)) {
        p.editor->debugMode = false;
        for (ControlRef c : debugGhostedControls(p)) ui.ghost(c, false);
        showInstance(p);  // the script buttons take their own state again
    }
}

// Evaluates the shown instance at the slider's frame and lists the values of the rows that are on
// in the status line.
void debugFrameMoved(InstancePanel &p) {
    if (!p.editor->debugMode) return;
    ExprInstance &inst = *p.inst;
    ModuleState &state = *p.state;
    refreshSceneInfo(inst);
    const LWSceneInfo *scene = inst.sceneInfo ? inst.sceneInfo : state.host.sceneInfo;
    // A missing or zero frame rate falls back to 30, which also keeps the division below defined:
    // frame 45 at 30 frames per second is 1.5 seconds.
    const double fps = scene && scene->framesPerSecond > 0 ? scene->framesPerSecond : 30.0;
    const int frame = p.ui->getInt(p.c.debugFrame);
    const double time = frame / fps;
    char piece[96];
    std::snprintf(piece, sizeof piece, "time=%f: ", time);
    std::string status = piece;
    if (inst.kind == InstanceKind::Channel) {
        const LWChannelInfo *ci = inst.host.channelInfo;
        // Without a host function or an item the incoming value counts as 0.
        const double incoming = ci && ci->channelEvaluate && inst.itemId ? ci->channelEvaluate(drivenChannel(inst), time) : 0.0;
        inst.hostValues[CH_X] = incoming;
        evaluateVariables(state, inst, frame, time, incoming, inst.hostValues[CH_Y], inst.hostValues[CH_Z]);
        evaluateChannels(state, inst, 1, frame, time, incoming, incoming, incoming);
        // A channel instance has a single value, so only the first row is looked at.
        if (p.ui->getInt(p.c.rowToggle[0])) {
            std::snprintf(piece, sizeof piece, "Channel=%f, ", inst.channelValues[CH_X]);
            status += piece;
        }
    } else {
        const LWItemInfo *ii = inst.host.itemInfo;
        if (ii && ii->param && inst.itemId) {
            // Each call writes three doubles from the given address on, so the position, rotation
            // and scaling values must lie in consecutive threes. Without item information the
            // values from before are used again.
            ii->param(inst.itemId, LWIP_POSITION, time, &inst.hostValues[CH_X]);
            ii->param(inst.itemId, LWIP_ROTATION, time, &inst.hostValues[CH_H]);
            ii->param(inst.itemId, LWIP_SCALING, time, &inst.hostValues[CH_XS]);
        }
        evaluateInstance(state, inst, frame, time, inst.hostValues[CH_X], inst.hostValues[CH_Y], inst.hostValues[CH_Z]);
        for (int k = 0; k < kChannelCount; ++k) {
            if (!p.ui->getInt(p.c.rowToggle[k])) continue;
            std::snprintf(piece, sizeof piece, "%s=%f, ", kChannelNames[k], inst.channelValues[k]);
            status += piece;
        }
    }
    setStatus(p, status);
}

void handleKey(InstancePanel &p, int key) {
    if (key == PanelHost::kKeyUp || key == PanelHost::kKeyDown) {
        if (p.editor->debugMode) return;
        const int entry = currentEntry(p) + (key == PanelHost::kKeyUp ? -1 : 1);
        // A step past either end is ignored rather than wrapped: up from entry 0 gives -1 and does
        // nothing. The entry must also exist in the list, which may be shorter than the fixed
        // limit.
        if (entry < 0 || entry > 24 || entry >= static_cast<int>(p.editor->list.size())) return;
        p.ui->setInt(p.c.currentItem, entry);
        chooseEntry(p, entry);
        return;
    }
    if (p.editor->debugMode) return;  // the operations' buttons are ghosted meanwhile
    struct HotKey {
        char key;
        void (*action)(InstancePanel &);
    };
    // The lambda for 'c' supplies the second argument of copyToBuffer, so a copy made by key is
    // not a quiet one; the other actions fit the pointer type directly.
    static const HotKey kKeys[] = {
        {'c', [](InstancePanel &q) { copyToBuffer(q, false); }},
        {'d', copyToDescendants},
        {'v', pasteFromBuffer},
        {'l', loadOperation},
        {'s', saveOperation},
    };
    // Capitals are folded so that Shift or Caps Lock makes no difference: 'C' - 'A' + 'a' is 'c'.
    // Other key codes pass unchanged and simply match nothing if they are not in the table.
    const int lower = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
    for (const HotKey &k : kKeys)
        if (k.key == lower) {
            k.action(p);
            return;
        }
}

void forgetInstance(const ExprInstance *inst) {
    EditorState &e = editorState();
    if (!e.open || !inst) return;
    InstancePanel &p = *e.open;
    if (p.inst == inst) {
        e.debugMode = false;
        e.panelOpen = false;
        e.library.reset();
        // The entries hold bare instance pointers, so the list is emptied along with the
        // interface. Nothing is stored or compiled on this path, unlike in closeInterface.
        e.list.clear();
        freePanels(p);
        retire(std::move(e.open));
        return;
    }
    // The interface stays open on another instance, and only the entries of the one that is going
    // are dropped.
    std::erase_if(e.list, [inst](const ListEntry &entry) { return entry.instance == inst; });
}

void closeInterface(InstancePanel &p) {
    EditorState &e = *p.editor;
    // A call for a record that is no longer the open one does nothing, so a repeated close does
    // not store or free twice.
    if (!e.open || e.open.get() != &p) return;
    storePanel(p);
    // Runs while the panels still exist, since a failure may show another instance and set the
    // status. The result is not looked at: a text that does not compile does not keep the
    // interface open.
    compileAll(p);
    e.debugMode = false;
    e.panelOpen = false;
    e.library.reset();
    freePanels(p);
    retire(std::move(e.open));
}

}  // namespace vantrix::editor
