// The module descriptor and the "UVDrafter" CommandSequence server.
#include "lwhost/platform.h"
#include "uvdrafter/module_state.h"

namespace uvdrafter {

// The one state object, built on the first call and shared by the activation and the form's button
// callbacks.
ModuleState &moduleState() {
    static ModuleState state;
    return state;
}

// Fills `host` even when it returns false, so the caller must discard it then. The services are
// requested as transient, meaning for the current activation only, and so are looked up anew each
// time.
bool bindServices(GlobalFunc *global, HostServices &host) {
    auto get = [&](const char *name) { return global(name, GFUSE_TRANSIENT); };
    host.images = static_cast<LWImageUtil *>(get(LWIMAGEUTIL_GLOBAL));
    host.messages = static_cast<LWMessageFuncs2 *>(get(LWMESSAGEFUNCS2_GLOBAL));
    // A function pointer, which static_cast cannot make from a void pointer.
    host.fileRequest = reinterpret_cast<LWFileActivateFunc *>(get(LWFILEACTIVATEFUNC_GLOBAL));
    host.xpanel = static_cast<LWXPanelFuncs *>(get(LWXPANELFUNCS_GLOBAL));
    host.surfaces = static_cast<LWSurfaceFuncs *>(get(LWSURFACEFUNCS_GLOBAL));
    host.objects = static_cast<LWObjectFuncs3 *>(get(LWOBJECTFUNCS3_GLOBAL));
    host.state = static_cast<LWStateQueryFuncs *>(get(LWSTATEQUERYFUNCS_GLOBAL));
    host.directories = reinterpret_cast<LWDirInfoFunc *>(get(LWDIRINFOFUNC_GLOBAL));
    return host.images && host.messages && host.fileRequest && host.xpanel && host.surfaces && host.objects &&
           host.state && host.directories;
}

void showError(const ModuleState &s, const char *line1, const char *line2) { s.host.messages->error(line1, line2); }
void showInfo(const ModuleState &s, const char *line1, const char *line2) { s.host.messages->info(line1, line2); }
void showWarning(const ModuleState &s, const char *line1, const char *line2) {
    s.host.messages->warning(line1, line2);
}

// The command must stay set while the form is open, because Generate begins its mesh edits through
// it. When the lists cannot be built, no form appears.
void runCommand(ModuleState &state, LWModCommand *command) {
    state.command = command;
    if (buildLists(state)) {
        applyDefaults(state);
        runForm(state);
    }
    state.command = nullptr;
}

namespace {

// The version is checked before `local` is used, since it tells how that structure is laid out.
int activate(int version, GlobalFunc *global, void *local, void *) {
    try {
        if (version != LWMODCOMMAND_VERSION) return AFUNC_BADVERSION;
        if (!local) return AFUNC_BADLOCAL;
        ModuleState &state = moduleState();
        // Bound into a local first, so the shared state never receives an incomplete set.
        HostServices host;
        if (!global || !bindServices(global, host)) return AFUNC_BADGLOBAL;
        state.host = host;
        runCommand(state, static_cast<LWModCommand *>(local));
        return AFUNC_OK;
    } catch (...) {
        // An exception skips the reset in runCommand; without this line a pointer to a finished
        // command would remain.
        moduleState().command = nullptr;
        return AFUNC_BADLOCAL;  // nothing may unwind into the host
    }
}

// The state has static storage, so shutdown has nothing to free.
void *startup() { return &moduleState(); }
void shutdown(void *) {}

ServerTagInfo tags[] = {
    {"UVDrafter", SRVTAG_USERNAME | LANGID_USENGLISH},
    {"UVDrafter", SRVTAG_BUTTONNAME | LANGID_USENGLISH},
    {nullptr, 0},
};

// The host reads records up to the null class name; the tag list ends the same way.
ServerRecord servers[] = {
    {LWMODCOMMAND_CLASS, "UVDrafter", activate, tags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

}  // namespace uvdrafter

extern "C" {
// The host finds the module by this symbol name, hence the C linkage.
LW_MODULE_EXPORT ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, uvdrafter::startup, uvdrafter::shutdown, uvdrafter::servers,
};
}
