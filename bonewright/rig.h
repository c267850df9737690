// The biped rig builder: the run steps after the panel, on one mesh with a name prefix.
#pragma once

#include "bonewright/primitives.h"

#include <string>

namespace bonewright {

enum class RigResult { Rigged, BonesIncomplete };

constexpr size_t kMaxPrefix = 255;

// The prefix as the rig uses it: at most 255 characters, control characters dropped so a
// typed prefix can never split or extend the command texts it is written into.
std::string cleanPrefix(const std::string &typed);

RigResult buildRig(const RigHost &h, LWItemID mesh, const std::string &prefix);

// The bones every rig needs, in the order they are checked.
extern const char *const kRequiredBones[26];

}  // namespace bonewright
