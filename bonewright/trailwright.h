// "Trailwright", the rotation follower: an item motion handler whose heading, pitch and
// bank become a weighted sum of the same channels of up to two source items.
#pragma once

#include "bonewright/lists.h"
#include "lwhost/handler.h"
#include "lwhost/instupdate.h"
#include "lwhost/items.h"
#include "lwhost/module.h"
#include "lwhost/panels.h"
#include "lwhost/sceneobjects.h"

#include <string>
#include <vector>

namespace bonewright {

// The follower's settings; also the module-wide preset a new instance starts from.
struct FollowerSettings {
    LWItemID sourceA = LWITEM_NULL;
    LWItemID sourceB = LWITEM_NULL;
    int afterIK = 0;
    int enable[3] = {0, 0, 0};          // heading, pitch, bank
    double factorsA[3] = {0, 0, 0};     // (H, P, B)
    double factorsB[3] = {0, 0, 0};
};

struct FollowerServices {
    GlobalFunc *global = nullptr;
    const LWObjectFuncs4 *objects = nullptr;
    const LWItemInfo3 *items = nullptr;
    LWInstUpdate *update = nullptr;
    const LWPanelFuncs *panels = nullptr;
};

// Binds "Scene Objects 4", "LW Item Info 3", "Instance Update" and "LWPanelServices";
// returns kEverythingOk, or kBadGlobal with the first missing name.
int bindFollowerServices(GlobalFunc *global, FollowerServices &out, const char **missing);

// Panel handles, created on the first open.
struct FollowerPanel {
    LWPanelID panel = nullptr;
    bool open = false;                  // opened and not closed since, by the user or by us
    LWControl *sourceA = nullptr;
    LWControl *sourceB = nullptr;
    LWControl *afterIK = nullptr;
    LWControl *enable[3] = {nullptr, nullptr, nullptr};
    LWControl *factorsA = nullptr;
    LWControl *factorsB = nullptr;
    std::vector<PickEntry> entries;     // picker rows, rebuilt when the host asks for the count
};

struct Follower {
    FollowerServices svc;
    LWItemID item = LWITEM_NULL;        // the item the instance belongs to
    FollowerSettings settings;
    FollowerPanel panel;
    std::string description;
    LWItemID used[3] = {LWITEM_NULL, LWITEM_NULL, LWITEM_NULL};
};

constexpr short kFollowerStateVersion = 1;

// Replaces the enabled rotation channels; leaves the motion alone when no source is set.
void evaluateFollower(const FollowerSettings &s, const LWItemInfo3 *items, const LWItemMotionAccess *access);

// Saved state: version, source A, source B, after IK, then per H, P, B: flag, factor A, factor B.
void saveFollower(const FollowerSettings &s, const LWSaveState *ss);
// Reads the same sequence; on a short read the settings stay as they were and an error is returned.
LWError loadFollower(FollowerSettings &s, const LWLoadState *ls);

const char *describeFollower(Follower &f);
const LWItemID *followerUseItems(Follower &f);
// (old, new) pairs, 0-terminated; a source whose item went away becomes none.
void changeFollowerIDs(Follower &f, const LWItemID *pairs);
unsigned followerFlags(const FollowerSettings &s);

// The instance panel; returns 0 when it opened, else a message-table code.
int openFollowerPanel(Follower &f);
void closeFollowerPanel(Follower &f);

// Control labels of the panel (the scripted user addresses controls by them).
extern const char *const kFollowerLabelSourceA;
extern const char *const kFollowerLabelSourceB;
extern const char *const kFollowerLabelFactorsA;
extern const char *const kFollowerLabelFactorsB;

}  // namespace bonewright
