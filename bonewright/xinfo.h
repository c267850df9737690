// Item information: the services a run binds, and the flags, locks, visibility and
// selection the command primitives read back from the host.
#pragma once

#include "lwhost/items.h"
#include "lwhost/messages.h"
#include "lwhost/module.h"
#include "lwhost/panels.h"
#include "lwhost/scene.h"

namespace bonewright {

// The services of one rig or switcher run (all four are required).
struct RigServices {
    GlobalFunc *global = nullptr;
    const LWMessageFuncs2 *msg = nullptr;
    const LWPanelFuncs *panels = nullptr;
    const LWItemInfo3 *items = nullptr;
    const LWBoneInfo3 *bones = nullptr;
};

// Binds the services; returns kEverythingOk, or kBadGlobal with the first missing name.
int bindRigServices(GlobalFunc *global, RigServices &out, const char **missing);

// Shows a failure of the message table through "Info Messages 2" (when it is there).
void reportFailure(GlobalFunc *global, int code, const char *detail);

// The interface info is filled anew on each lookup (selection, flags), so every read looks it up.
const LWInterfaceInfo3 *interfaceInfo(GlobalFunc *global);

bool parentInPlaceOn(GlobalFunc *global);
bool itemLocked(GlobalFunc *global, LWItemID item);        // item flags bit 8
unsigned moveLocks(GlobalFunc *global, LWItemID item);     // X 1, Y 2, Z 4
unsigned rotateLocks(GlobalFunc *global, LWItemID item);   // H 1, P 2, B 4
int itemVisibility(GlobalFunc *global, LWItemID item);     // 0 hidden
LWItemID firstSelected(GlobalFunc *global);                // none when nothing is selected

bool isBone(const LWItemInfo3 *items, LWItemID item);
bool hasGoal(const LWItemInfo3 *items, LWItemID item);
unsigned itemFlags(const LWItemInfo3 *items, LWItemID item);  // LWITEMF_* of "LW Item Info 3"

}  // namespace bonewright
