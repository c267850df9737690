/*
 * Builds Layout command texts, sends them through RigHost::command and reads the outcome back from
 * the host's info. Commands such as ParentItem and Rename act on the current selection, so an item
 * is selected before it is changed. Some commands only toggle, so the present state is read first
 * and the command is sent just when it differs from the wanted one. A newly made item is found as
 * the first selected item after RefreshNow.
 */
#include "bonewright/primitives.h"

#include "bonewright/messages.h"

#include <cstdint>
#include <cstdio>

namespace bonewright {

bool RigHost::command(const std::string &text) const {
    if (!generic || !generic->evaluate) return false;
    return generic->evaluate(generic->data, text.c_str()) != 0;
}

std::string itemArg(const char *name, LWItemID id) {
    char buf[32];
    // Hex without a prefix: id 0x1a2b gives "SelectItem 1a2b". A null id is written as 0, which
    // parent uses to remove a parent.
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(id)));
    return std::string(name) + ' ' + buf;
}

std::string intArg(const char *name, int value) { return std::string(name) + ' ' + std::to_string(value); }

std::string numberArg(const char *name, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lg", value);
    return std::string(name) + ' ' + buf;
}

std::string textArg(const char *name, const std::string &text) { return std::string(name) + ' ' + text; }

void select(const RigHost &h, LWItemID x) {
    if (x) h.command(itemArg("SelectItem", x));
}

void parent(const RigHost &h, LWItemID x, LWItemID y) {
    if (!x) return;  // without an item the command would act on whatever is selected
    select(h, x);
    h.command(itemArg("ParentItem", y));
    h.command("RefreshNow");
}

void parentInPlace(const RigHost &h, bool on) {
    if (parentInPlaceOn(h.svc.global) != on) h.command("ParentInPlace");
}

LWItemID addNull(const RigHost &h, LWItemID at, const std::string &name, LWItemID parentItem) {
    select(h, parentItem);
    // Taken after selecting the parent, so if AddNull makes nothing and the selection stays,
    // created equals before and the check below stops the run.
    const LWItemID before = firstSelected(h.svc.global);
    h.command(textArg("AddNull", name));
    h.command("RefreshNow");
    const LWItemID created = firstSelected(h.svc.global);
    // Going on with the old selection would reparent an item of the scene.
    if (!BW_CHECK(h.svc.msg, created != LWITEM_NULL && created != before)) return LWITEM_NULL;
    parentInPlace(h, false);
    parent(h, created, at);          // parented without keeping its place: it moves to `at`
    // The option must be off for the first parenting and on for the second. It is left on
    // afterwards, whatever it was before.
    parentInPlace(h, true);
    parent(h, created, parentItem);  // now it keeps its place under its real parent
    return created;
}

LWItemID addChildBone(const RigHost &h, LWItemID of, const std::string &name) {
    if (!of) return LWITEM_NULL;
    select(h, of);
    h.command(textArg("AddChildBone", name));
    h.command("RefreshNow");
    const LWItemID created = firstSelected(h.svc.global);
    // If the parent bone is still selected, no child was made, and the rest length below would be
    // set on the parent.
    if (!BW_CHECK(h.svc.msg, created != LWITEM_NULL && created != of)) return LWITEM_NULL;
    h.command("BoneRestLength 0.001");
    return created;
}

LWItemID cloneBone(const RigHost &h, LWItemID of, const std::string &name) {
    if (!of) return LWITEM_NULL;
    select(h, of);
    h.command("Clone 1");
    h.command("RefreshNow");
    const LWItemID created = firstSelected(h.svc.global);
    // Renaming the original instead of the clone would corrupt the skeleton.
    if (!BW_CHECK(h.svc.msg, created != LWITEM_NULL && created != of)) return LWITEM_NULL;
    h.command(textArg("Rename", name));
    h.command("BoneRestLength 0.001");
    return created;
}

namespace {

struct AxisToggle {
    unsigned bit;
    const char *command;
};
constexpr AxisToggle kAxisToggles[] = {{1u, "EnableXH"}, {2u, "EnableYP"}, {4u, "EnableZB"}};

// Each command flips one axis, so only differing bits are sent: with current 5 and mask 3, X stays
// locked, EnableYP locks Y and EnableZB unlocks Z.
void toggleAxes(const RigHost &h, unsigned current, unsigned mask) {
    for (const AxisToggle &axis : kAxisToggles)
        if (((current & axis.bit) != 0) != ((mask & axis.bit) != 0)) h.command(axis.command);
}

struct FlagToggle {
    IkFlag flag;
    const char *command;
};
constexpr FlagToggle kFlagToggles[] = {{kFullTimeIK, "FullTimeIK"},
                                       {kMatchGoalOrientation, "MatchGoalOrientation"},
                                       {kKeepGoalWithinReach, "KeepGoalWithinReach"}};

}  // namespace

void lockItem(const RigHost &h, LWItemID x, bool lock) {
    if (!x) return;
    // ItemLock flips the lock, so sending it to an item already in the wanted state would undo
    // that state.
    if (itemLocked(h.svc.global, x) != lock) {
        select(h, x);
        h.command("ItemLock");
    }
}

void lockAxes(const RigHost &h, LWItemID x, unsigned moveMask, unsigned rotateMask) {
    if (!x) return;
    select(h, x);
    // The Enable commands act on the channels of the active tool, so each tool must be chosen
    // before its group of toggles.
    h.command("MoveTool");
    toggleAxes(h, moveLocks(h.svc.global, x), moveMask);
    h.command("RotateTool");
    toggleAxes(h, rotateLocks(h.svc.global, x), rotateMask);
}

void setUp(const RigHost &h, LWItemID x, const SetUpValues &s) {
    if (!x) return;
    select(h, x);
    // This moves the current rotation into the pivot, so the key at frame 0 has to come after it
    // to store the changed rotation.
    h.command("RecordPivotRotation");
    h.command("CreateKey 0");
    lockItem(h, x, s.lock);
    const int shown = isBone(h.svc.items, x) ? 1 : 6;  // objects show as textured, bones just on
    h.command(intArg("ItemVisibility", s.visible ? shown : 0));
    h.command(intArg("ItemColor", s.colour));
    lockAxes(h, x, s.moveLocks, s.rotateLocks);
}

void ensureFlag(const RigHost &h, LWItemID x, IkFlag flag, bool on) {
    // Without a goal nothing is sent, which is why goal calls this only after GoalItem.
    if (!hasGoal(h.svc.items, x)) return;
    if (((itemFlags(h.svc.items, x) & flag) != 0) == on) return;
    for (const FlagToggle &row : kFlagToggles) {
        if (row.flag != flag) continue;
        select(h, x);
        h.command(row.command);
    }
}

void goal(const RigHost &h, LWItemID x, LWItemID g, double strength) {
    if (!x || !g) return;
    select(h, x);
    h.command(itemArg("GoalItem", g));
    h.command(numberArg("GoalStrength", strength));
    // Both flags end up off, so a caller that wants one on must call ensureFlag after goal.
    ensureFlag(h, x, kFullTimeIK, false);
    ensureFlag(h, x, kMatchGoalOrientation, false);
}

void controllers(const RigHost &h, LWItemID x, bool heading, bool pitch, bool bank) {
    if (!x) return;
    select(h, x);
    // A channel passed as false keeps the controller it has; it isn't reset.
    if (heading) h.command("HController 4");
    if (pitch) h.command("PController 4");
    if (bank) h.command("BController 4");
}

void follow(const RigHost &h, LWItemID x, const FollowerSettings &settings) {
    if (!x) return;
    // Must be stored before ApplyServer, because the new follower takes its settings from the
    // preset when the host creates it.
    if (h.preset) *h.preset = settings;  // the next follower instance starts from these
    select(h, x);
    h.command("ApplyServer ItemMotionHandler Trailwright");
}

void unaffected(const RigHost &h, LWItemID x) {
    if (!x) return;
    select(h, x);
    h.command("UnaffectedByIK");
}

// The array references make the compiler reject factor arrays that don't have exactly three
// elements. Fields not set here keep the defaults of FollowerSettings.
FollowerSettings followSettings(LWItemID a, LWItemID b, bool afterIK, bool h, bool p, bool bank,
                                const double (&factorsA)[3], const double (&factorsB)[3]) {
    FollowerSettings s;
    s.sourceA = a;
    s.sourceB = b;
    s.afterIK = afterIK ? 1 : 0;
    s.enable[0] = h ? 1 : 0;
    s.enable[1] = p ? 1 : 0;
    s.enable[2] = bank ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        s.factorsA[i] = factorsA[i];
        s.factorsB[i] = factorsB[i];
    }
    return s;
}

}  // namespace bonewright
