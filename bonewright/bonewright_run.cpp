// The "Bonewright" generic: services, the mesh and prefix panel, then the rig.
#include "bonewright/messages.h"
#include "bonewright/module_state.h"
#include "bonewright/panel.h"
#include "bonewright/rig.h"

namespace bonewright {

namespace {

struct RigChoice {
    bool ok = false;
    LWItemID mesh = LWITEM_NULL;
    std::string prefix;
};

// Returns false when the panel could not be made.
bool askMeshAndPrefix(const RigServices &svc, RigChoice &choice) {
    ScopedPanel panel(svc.panels, "Bonewright", 200, 100);
    if (!panel) return false;
    const LWPanelFuncs *pf = panel.funcs();
    LWControl *mesh = placed(lwpanAddItemList(pf, panel.id(), "Mesh", svc.global, LWI_OBJECT, 150), 20, 10);
    LWControl *prefix = placed(lwpanAddEdit(pf, panel.id(), "Prefix", 20), 20, 38);
    if (!mesh || !prefix) return false;
    choice.ok = panel.runModal();
    if (!choice.ok) return true;
    choice.mesh = lwctlGetItem(mesh);
    if (choice.mesh && svc.items->type && svc.items->type(choice.mesh) != LWI_OBJECT) choice.mesh = LWITEM_NULL;
    char text[kMaxPrefix + 1] = {0};
    lwctlGetText(prefix, text, static_cast<int>(sizeof text));
    text[kMaxPrefix] = '\0';
    choice.prefix = text;
    return true;
}

}  // namespace

// Binds what a generic run needs; reports and returns the status when something is missing.
int bindGenericRun(ModuleState &state, int version, GlobalFunc *global, void *local, RigHost &h) {
    if (version != kGenericVersion) return AFUNC_BADVERSION;
    auto *generic = static_cast<const LWLayoutGeneric *>(local);
    if (!generic || !generic->evaluate) return AFUNC_BADLOCAL;
    const char *missing = nullptr;
    int code = bindRigServices(global, h.svc, &missing);
    // The primitives read flags, locks and the selection back; without it they cannot work.
    if (code == kEverythingOk && !interfaceInfo(global)) {
        code = kBadGlobal;
        missing = LWINTERFACEINFO3_GLOBAL;
    }
    if (code != kEverythingOk) {
        reportFailure(global, code, missing);
        return activationStatus(code);
    }
    h.generic = generic;
    h.preset = &state.preset;
    return AFUNC_OK;
}

int runBonewright(ModuleState &state, int version, GlobalFunc *global, void *local) {
    RigHost h;
    if (int status = bindGenericRun(state, version, global, local, h); status != AFUNC_OK) return status;
    RigChoice choice;
    if (!askMeshAndPrefix(h.svc, choice)) {
        h.svc.msg->error("Couldn't create panel", nullptr);
        return AFUNC_OK;
    }
    if (!choice.ok || !choice.mesh) {
        h.svc.msg->info("No mesh selected", nullptr);
        return AFUNC_OK;
    }
    buildRig(h, choice.mesh, choice.prefix);
    return AFUNC_OK;
}

}  // namespace bonewright
