// "Switchwright": switches each arm of a built rig between FK and IK, by bone name.
#pragma once

#include "bonewright/primitives.h"

namespace bonewright {

enum ArmChoice { kNoChange = 0, kFK = 1, kIK = 2 };

extern const char *const kArmChoices[4];  // the choice texts, null-terminated

// Left arm first, then right; an arm missing one of its three bones is left alone.
// Ends by selecting the mesh.
void switchArms(const RigHost &h, LWItemID mesh, int left, int right);

}  // namespace bonewright
