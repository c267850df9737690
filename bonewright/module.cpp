// The bonewright module: descriptor, server table and the entry points the host calls.
// Every entry point catches everything; nothing unwinds into the host.
#include "bonewright/messages.h"
#include "bonewright/module_state.h"
#include "bonewright/xinfo.h"
#include "lwhost/handler.h"
#include "lwhost/module.h"
#include "lwhost/platform.h"

#include <new>

using namespace bonewright;

namespace {

// Shared by the entry points below. It owns the followers whose raw pointers the host holds as
// instances, so an entry may leave the table only when the host is done with it.
ModuleState gState;

// An instance pointer from the host is looked up in the follower table first; one that isn't there
// gives null, and each caller then takes its own fallback.
Follower *asFollower(LWInstance inst) {
    auto *f = static_cast<Follower *>(inst);
    return ownsFollower(gState, f) ? f : nullptr;
}

// Reports what went wrong inside a generic to the user; returns the status for the host.
int failedRun(GlobalFunc *global, int code) {
    // Callers use this in their catch blocks, so a second exception while reporting is dropped
    // here and the status still gets back to the host.
    try {
        reportFailure(global, code, nullptr);
    } catch (...) {
    }
    return activationStatus(code);
}

}  // namespace

extern "C" {

static LWInstance followerCreate(void *, void *context, LWError *err) {
    try {
        // The host passes the item's id as the context. Services are bound through the lookup that
        // trailwrightHandlerActivate stored, so activation must come before creation.
        return createFollower(gState, static_cast<LWItemID>(context), err);
    } catch (const std::bad_alloc &) {
        if (err) *err = errorText(kOutOfMemory);
    } catch (...) {
        // -1 isn't in the message table, so this reads "Unknown Error".
        if (err) *err = errorText(-1);
    }
    return nullptr;
}

static void followerDestroy(LWInstance inst) {
    try {
        destroyFollower(gState, static_cast<Follower *>(inst));
    } catch (...) {
    }
}

static LWError followerCopy(LWInstance to, LWInstance from) {
    Follower *t = asFollower(to), *f = asFollower(from);
    // Both ends must be known followers; otherwise the copy is refused before any setting changes.
    if (!t || !f) return errorText(kBadLocal);
    copyFollower(*t, *f);
    return nullptr;
}

static LWError followerLoad(LWInstance inst, const LWLoadState *ls) {
    try {
        Follower *f = asFollower(inst);
        return f ? loadFollower(f->settings, ls) : errorText(kBadLocal);
    } catch (...) {
        return errorText(-1);
    }
}

static LWError followerSave(LWInstance inst, const LWSaveState *ss) {
    try {
        Follower *f = asFollower(inst);
        if (!f) return errorText(kBadLocal);
        saveFollower(f->settings, ss);
        return nullptr;
    } catch (...) {
        return errorText(-1);
    }
}

static const char *followerDescribe(LWInstance inst) {
    try {
        Follower *f = asFollower(inst);
        return f ? describeFollower(*f) : "Trailwright";
    } catch (...) {
        return "Trailwright";
    }
}

static const LWItemID *followerUseItemsEntry(LWInstance inst) {
    Follower *f = asFollower(inst);
    return f ? followerUseItems(*f) : nullptr;
}

static void followerChangeID(LWInstance inst, const LWItemID *ids) {
    if (Follower *f = asFollower(inst)) changeFollowerIDs(*f, ids);
}

static void followerEvaluate(LWInstance inst, const LWItemMotionAccess *access) {
    try {
        // This callback returns nothing to the host, so an unknown instance or an exception ends
        // the call silently.
        if (Follower *f = asFollower(inst)) evaluateFollower(f->settings, f->svc.items, access);
    } catch (...) {
    }
}

static unsigned int followerFlagsEntry(LWInstance inst) {
    Follower *f = asFollower(inst);
    return f ? followerFlags(f->settings) : 0u;
}

static int trailwrightHandlerActivate(int version, GlobalFunc *global, void *local, void *) {
    if (version != LWITEMMOTION_VERSION) return AFUNC_BADVERSION;
    auto *handler = static_cast<LWItemMotionHandler *>(local);
    if (!handler) return AFUNC_BADLOCAL;
    // The host may hand in its own sub-records to fill, or leave them to the module.
    static LWInstanceFuncs instFuncs{};
    // Static because the handler keeps pointing at these records after activation returns; locals
    // would dangle.
    static LWItemFuncs itemFuncs{};
    if (!handler->inst) handler->inst = &instFuncs;
    if (!handler->item) handler->item = &itemFuncs;
    handler->inst->create = followerCreate;
    handler->inst->destroy = followerDestroy;
    handler->inst->copy = followerCopy;
    handler->inst->load = followerLoad;
    handler->inst->save = followerSave;
    handler->inst->descln = followerDescribe;
    handler->item->useItems = followerUseItemsEntry;
    handler->item->changeID = followerChangeID;
    handler->evaluate = followerEvaluate;
    handler->flags = followerFlagsEntry;
    // Kept for createFollower and for the error reports of followerOptions, which get no lookup of
    // their own from the host.
    gState.global = global;
    return AFUNC_OK;
}

// The host opens the follower's panel through the interface's options.
static LWError followerOptions(LWInstance inst) {
    try {
        Follower *f = asFollower(inst);
        if (!f) return errorText(kBadLocal);
        const int code = openFollowerPanel(*f);
        // The failure is reported here, so null is returned below and the host has no error of its
        // own to show.
        if (code != kEverythingOk) failedRun(gState.global, code);
        return nullptr;
    } catch (const std::bad_alloc &) {
        failedRun(gState.global, kOutOfMemory);
        return nullptr;
    } catch (...) {
        failedRun(gState.global, -1);
        return nullptr;
    }
}

static int trailwrightInterfaceActivate(int version, GlobalFunc *, void *local, void *) {
    if (version != LWINTERFACE_VERSION) return AFUNC_BADVERSION;
    auto *ui = static_cast<LWInterface *>(local);
    // ui->inst is read, not filled in: the host names the follower whose panel is wanted, and one
    // missing from the table is refused.
    if (!ui || !asFollower(ui->inst)) return AFUNC_BADLOCAL;
    ui->panel = nullptr;
    ui->options = followerOptions;
    ui->command = nullptr;
    return AFUNC_OK;
}

static int bonewrightActivate(int version, GlobalFunc *global, void *local, void *) {
    try {
        return runBonewright(gState, version, global, local);
    } catch (const std::bad_alloc &) {
        // Out of memory is caught apart from the rest only for its message text; this code and -1
        // both come back as AFUNC_BADLOCAL.
        return failedRun(global, kOutOfMemory);
    } catch (...) {
        return failedRun(global, -1);
    }
}

static int switchwrightActivate(int version, GlobalFunc *global, void *local, void *) {
    try {
        return runSwitchwright(gState, version, global, local);
    } catch (const std::bad_alloc &) {
        return failedRun(global, kOutOfMemory);
    } catch (...) {
        return failedRun(global, -1);
    }
}

// The result must not be null, which the host takes as a failed startup. The host hands the
// pointer back as the last parameter of the activation functions and to shutdown; they ignore it
// and use gState directly.
static void *bonewrightStartup(void) { return &gState; }

static void bonewrightShutdown(void *) {
    // The host has destroyed its instances by now; whatever is left is only released.
    gState.followers.clear();
    // Clears the preset, the stored lookup and the last mesh, after the followers were destroyed
    // with those still in place.
    gState = ModuleState{};
}

static ServerTagInfo kBonewrightTags[] = {{"Bonewright", SRVTAG_USERNAME | LANGID_USENGLISH}, {nullptr, 0}};
static ServerTagInfo kSwitchwrightTags[] = {{"Switchwright", SRVTAG_USERNAME | LANGID_USENGLISH}, {nullptr, 0}};
static ServerTagInfo kTrailwrightTags[] = {{"Trailwright", SRVTAG_USERNAME | LANGID_USENGLISH}, {nullptr, 0}};

// The handler and the interface share the name "Trailwright" so that the host pairs the panel with
// the motion handler; follow also applies the handler by that name, so the two must change
// together. The null row ends the table.
static ServerRecord kServers[] = {
    {LWLAYOUTGENERIC_CLASS, "Bonewright", bonewrightActivate, kBonewrightTags},
    {LWLAYOUTGENERIC_CLASS, "Switchwright", switchwrightActivate, kSwitchwrightTags},
    {LWITEMMOTION_HCLASS, "Trailwright", trailwrightHandlerActivate, kTrailwrightTags},
    {LWITEMMOTION_ICLASS, "Trailwright", trailwrightInterfaceActivate, kTrailwrightTags},
    {nullptr, nullptr, nullptr, nullptr},
};

// The host finds the module through this exact symbol name, so it needs C linkage and must not be
// renamed.
LW_MODULE_EXPORT ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, bonewrightStartup, bonewrightShutdown, kServers};

}  // extern "C"
