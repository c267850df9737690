// Module-wide state of bonewright: the follower preset, the switcher's last mesh and the
// follower instances (the handle table that owns them).
#pragma once

#include "bonewright/trailwright.h"
#include "lwhost/module.h"

#include <memory>
#include <vector>

namespace bonewright {

struct ModuleState {
    GlobalFunc *global = nullptr;        // lookup of the last activation; instances bind through it
    FollowerSettings preset;            // defaults of the next follower instance (all zero at first)
    LWItemID lastSwitchMesh = LWITEM_NULL;
    std::vector<std::unique_ptr<Follower>> followers;
};

// Creates an instance for `item` from the preset; null (with *err set) when a service is missing.
Follower *createFollower(ModuleState &state, LWItemID item, LWError *err);
void destroyFollower(ModuleState &state, Follower *f);
bool ownsFollower(const ModuleState &state, const Follower *f);
// Copies the settings; the target keeps its own item, panel and description.
void copyFollower(Follower &to, const Follower &from);

// The generics' runs; each returns the host's activation status.
int runBonewright(ModuleState &state, int version, GlobalFunc *global, void *local);
int runSwitchwright(ModuleState &state, int version, GlobalFunc *global, void *local);

constexpr int kGenericVersion = 2;

struct RigHost;
// Checks the version and the local record and binds the services of a generic run;
// reports a missing service and returns the host's status (AFUNC_OK when all is there).
int bindGenericRun(ModuleState &state, int version, GlobalFunc *global, void *local, RigHost &h);

}  // namespace bonewright
