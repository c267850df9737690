// The command primitives: every change the rig makes is a Layout command text handed to
// the generic's command function; the primitives read flags back through the host's info.
#pragma once

#include "bonewright/trailwright.h"
#include "bonewright/xinfo.h"
#include "lwhost/handler.h"

#include <string>

namespace bonewright {

// What one run needs: the services, the generic's command function and the follower preset.
struct RigHost {
    RigServices svc;
    const LWLayoutGeneric *generic = nullptr;
    FollowerSettings *preset = nullptr;

    // Hands one command text to the host; returns what the host answered.
    bool command(const std::string &text) const;
};

// Command texts: the name, a blank and the formatted argument.
std::string itemArg(const char *name, LWItemID id);     // "%x" of the id
std::string intArg(const char *name, int value);        // "%d"
std::string numberArg(const char *name, double value);  // "%lg"
std::string textArg(const char *name, const std::string &text);

// Item-flag bits of ensureFlag (as "LW Item Info 3" reports them).
enum IkFlag : unsigned {
    kFullTimeIK = LWITEMF_FULLTIME_IK,              // 4
    kMatchGoalOrientation = LWITEMF_GOAL_ORIENT,    // 8
    kKeepGoalWithinReach = LWITEMF_REACH_GOAL       // 16
};

// Lock masks: X/H 1, Y/P 2, Z/B 4; a set bit means the axis ends up locked.
struct SetUpValues {
    int colour;
    bool visible;
    bool lock;
    unsigned moveLocks;
    unsigned rotateLocks;
};

void select(const RigHost &h, LWItemID x);
void parent(const RigHost &h, LWItemID x, LWItemID y);  // y none removes the parent
void parentInPlace(const RigHost &h, bool on);
LWItemID addNull(const RigHost &h, LWItemID at, const std::string &name, LWItemID parentItem);
LWItemID addChildBone(const RigHost &h, LWItemID of, const std::string &name);
LWItemID cloneBone(const RigHost &h, LWItemID of, const std::string &name);
void setUp(const RigHost &h, LWItemID x, const SetUpValues &s);
// The locking part of set up: the item lock, then the move and rotate axis locks.
void lockItem(const RigHost &h, LWItemID x, bool lock);
void lockAxes(const RigHost &h, LWItemID x, unsigned moveMask, unsigned rotateMask);
void goal(const RigHost &h, LWItemID x, LWItemID g, double strength);
void ensureFlag(const RigHost &h, LWItemID x, IkFlag flag, bool on);
void controllers(const RigHost &h, LWItemID x, bool heading, bool pitch, bool bank);
void follow(const RigHost &h, LWItemID x, const FollowerSettings &settings);
void unaffected(const RigHost &h, LWItemID x);

// Follower settings in the rig's terms: sources, after IK, the enabled channels and factors.
FollowerSettings followSettings(LWItemID a, LWItemID b, bool afterIK, bool h, bool p, bool bank,
                                const double (&factorsA)[3], const double (&factorsB)[3]);

}  // namespace bonewright
