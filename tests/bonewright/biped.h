// A skeleton with the rig's bone names, built into a FakeLayout object.
#pragma once

#include "fake_layout.h"

#include <set>
#include <string>
#include <vector>

namespace bwtest {

// Every required and optional bone name, parents before children.
std::vector<std::string> bipedBoneNames();

// Adds an object "Biped" with the bones, leaving out those named in `without`.
LWItemID addBiped(FakeLayout &layout, const std::set<std::string> &without = {});

}  // namespace bwtest
