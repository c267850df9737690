/*
 * Looks up the host's service tables by name and answers small questions about items from them. A
 * rig run binds its four tables once through bindRigServices, while the queries on locks,
 * visibility and selection ask the host again on each call. The last three functions work on an
 * item table the caller already holds. In the queries a missing table or function pointer gives a
 * neutral answer: false, no flags, no item, or visible.
 */
#include "bonewright/xinfo.h"

#include "bonewright/messages.h"

namespace bonewright {

int bindRigServices(GlobalFunc *global, RigServices &out, const char **missing) {
    out = RigServices{};
    out.global = global;
    if (missing) *missing = nullptr;
    if (!global) return kBadGlobal;
    struct Binding {
        const char *name;
        const void **slot;
    };
    // Each slot is the address of a differently typed pointer, written through as a plain const
    // void pointer so that one loop serves them all. The order here decides which missing name is
    // reported first.
    const Binding bindings[] = {
        {LWMESSAGEFUNCS2_GLOBAL, reinterpret_cast<const void **>(&out.msg)},
        {LWPANELFUNCS_GLOBAL, reinterpret_cast<const void **>(&out.panels)},
        {LWITEMINFO3_GLOBAL, reinterpret_cast<const void **>(&out.items)},
        {LWBONEINFO3_GLOBAL, reinterpret_cast<const void **>(&out.bones)},
    };
    int status = kEverythingOk;
    for (const Binding &b : bindings) {
        *b.slot = global(b.name, GFUSE_TRANSIENT);
        // The loop goes on after a miss, so the remaining slots are still filled. With panels and
        // bones both absent, missing names the panels.
        if (!*b.slot && status == kEverythingOk) {
            status = kBadGlobal;
            if (missing) *missing = b.name;
        }
    }
    return status;
}

void reportFailure(GlobalFunc *global, int code, const char *detail) {
    if (!global) return;
    // Looked up afresh, so a failure can be shown even when bindRigServices has not bound the
    // message table.
    auto *msg = static_cast<const LWMessageFuncs2 *>(global(LWMESSAGEFUNCS2_GLOBAL, GFUSE_TRANSIENT));
    if (msg && msg->error) msg->error(errorText(code), detail);
}

const LWInterfaceInfo3 *interfaceInfo(GlobalFunc *global) {
    return global ? static_cast<const LWInterfaceInfo3 *>(global(LWINTERFACEINFO3_GLOBAL, GFUSE_TRANSIENT))
                  : nullptr;
}

bool parentInPlaceOn(GlobalFunc *global) {
    const LWInterfaceInfo3 *ui = interfaceInfo(global);
    return ui && (ui->generalFlags & LWGENF_PARENTINPLACE) != 0;
}

bool itemLocked(GlobalFunc *global, LWItemID item) {
    const LWInterfaceInfo3 *ui = interfaceInfo(global);
    return ui && ui->itemFlags && (ui->itemFlags(item) & LWITEMF_LOCKED) != 0;
}

// The interface's channel locks are item info: its axis locks of position and rotation.
unsigned axisLocks(GlobalFunc *global, LWItemID item, LWItemParam param) {
    const auto *items = global ? static_cast<const LWItemInfo3 *>(global(LWITEMINFO3_GLOBAL, GFUSE_TRANSIENT)) : nullptr;
    // The mask keeps the three axis bits: a result of 5 means the first and third axes are locked.
    return items && items->axisLocks ? items->axisLocks(item, param) & 7u : 0u;
}

unsigned moveLocks(GlobalFunc *global, LWItemID item) { return axisLocks(global, item, LWIP_POSITION); }

unsigned rotateLocks(GlobalFunc *global, LWItemID item) { return axisLocks(global, item, LWIP_ROTATION); }

int itemVisibility(GlobalFunc *global, LWItemID item) {
    const LWInterfaceInfo3 *ui = interfaceInfo(global);
    // The fallback is 1 because 0 would mean hidden.
    return ui && ui->itemVis ? ui->itemVis(item) : 1;
}

LWItemID firstSelected(GlobalFunc *global) {
    const LWInterfaceInfo3 *ui = interfaceInfo(global);
    // The host's list ends with LWITEM_NULL, so the first element of an empty selection is already
    // the none value.
    return ui && ui->selItems ? ui->selItems[0] : LWITEM_NULL;
}

bool isBone(const LWItemInfo3 *items, LWItemID item) {
    return items && item && items->type && items->type(item) == LWI_BONE;
}

bool hasGoal(const LWItemInfo3 *items, LWItemID item) {
    return items && item && items->goal && items->goal(item) != LWITEM_NULL;
}

unsigned itemFlags(const LWItemInfo3 *items, LWItemID item) {
    return items && item && items->flags ? items->flags(item) : 0u;
}

}  // namespace bonewright
