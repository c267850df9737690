// The example biped: a skelegon object with every bone name the rig knows, as an LWO2 mesh.
#pragma once

#include "lwsim/formats/lwo/mesh.h"

#include <set>
#include <string>

namespace bwtest {

// Skelegons (BONE polygons with their BONE name tags), leaving out those named in `without`.
lwsim::lwo::Mesh bipedMesh(const std::set<std::string> &without = {});

}  // namespace bwtest
