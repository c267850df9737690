// The Layout commands: the module-wide switches, and the editor opened on the first
// instance of a kind.
#include "host/vantrix.h"
#include "editor/editor.h"

namespace vantrix {

namespace {

// Implements the module's Layout menu commands as small functions over the shared module state.
// The switch commands set one flag each, and some report the change through the host's message
// service. The access commands walk the instance list, refresh it and hand the first match to
// openInterface. The check command runs the editor's syntax check on each instance and warns once
// per failure. A missing message service silences the messages but leaves the returned status
// unchanged.
void showInfo(GlobalFunc *global, const char *line1, const char *line2) {
    if (!global) return;
    const auto *messages = static_cast<const LWMessageFuncs *>(global(LWMESSAGEFUNCS_GLOBAL, GFUSE_TRANSIENT));
    if (messages && messages->info) messages->info(line1, line2);
}

// Refreshes every instance's scene information and opens the editor on the first instance of
// the kind; `missing` is the status when the list holds none.
int openFirstOfKind(ModuleState &state, InstanceKind kind, int missing) {
    // The loop does not stop at the first match, because the instances after it still need their
    // scene information refreshed.
    ExprInstance *first = nullptr;
    for (ExprInstance *i = state.instances; i; i = i->next) {
        refreshSceneInfo(*i);
        if (!first && i->kind == kind) first = i;
    }
    return first ? openInterface(state, *first) : missing;
}

}  // namespace

int checkExpressions(ModuleState &state, GlobalFunc *global) {
    const auto *messages = global ? static_cast<const LWMessageFuncs *>(global(LWMESSAGEFUNCS_GLOBAL, GFUSE_TRANSIENT)) : nullptr;
    int faults = 0;
    for (ExprInstance *i = state.instances; i; i = i->next) {
        refreshSceneInfo(*i);
        const std::string why = editor::checkInstance(state, *i);
        if (why.empty()) continue;
        ++faults;
        std::string item = editor::entryLabel(*i);
        // Trims the label at both ends: "  Cube  " becomes "Cube  ", then "Cube". A label of
        // spaces alone ends up empty, since npos + 1 wraps to 0.
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (messages && messages->warning) messages->warning(("Vantrix: " + item).c_str(), why.c_str());
    }
    // The summary appears only when no instance failed. The command returns AFUNC_OK either way,
    // so failed checks are reported only as warnings.
    if (!faults) showInfo(global, "Vantrix: every expression passes the evaluator's syntax check", nullptr);
    return AFUNC_OK;
}

int enableVantrix(ModuleState &state, GlobalFunc *global) {
    state.enabled = 1;
    showInfo(global, "Vantrix is now Enabled!", "Enjoy your Journey!");
    return AFUNC_OK;
}

int disableVantrix(ModuleState &state, GlobalFunc *global) {
    showInfo(global, "Vantrix is now Disabled", "Enjoy your Stop-over!");
    state.enabled = 0;
    return AFUNC_OK;
}

int restartErrors(ModuleState &state, GlobalFunc *) {
    state.reportErrors = 1;
    return AFUNC_OK;
}

int makeInteractive(ModuleState &state, GlobalFunc *global) {
    state.interactive = 1;
    showInfo(global, "Vantrix is now in Interactive Mode", nullptr);
    return AFUNC_OK;
}

int makeNotInteractive(ModuleState &state, GlobalFunc *global) {
    showInfo(global, "Vantrix is now in NON-Interactive Mode", nullptr);
    state.interactive = 0;
    return AFUNC_OK;
}

int globalMotionAccess(ModuleState &state, GlobalFunc *) { return openFirstOfKind(state, InstanceKind::Motion, AFUNC_OK); }

// Unlike the motion command, which returns AFUNC_OK when there is nothing to open, this one and
// the channel command return an error status.
int globalMorphAccess(ModuleState &state, GlobalFunc *) {
    return openFirstOfKind(state, InstanceKind::Morph, AFUNC_BADVERSION);
}

int globalChannelAccess(ModuleState &state, GlobalFunc *) {
    return openFirstOfKind(state, InstanceKind::Channel, AFUNC_BADGLOBAL);
}

}  // namespace vantrix
