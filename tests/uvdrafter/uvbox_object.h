// The example object examples/uvbox.lwo: a cube whose UV map "Texture" unwraps its four sides
// into a belt (one seam, held by polygon-specific values) and its two caps into squares above
// it, with surfaces "Sides" and "Caps", and a map "Decal" that covers the top cap's points only.
#pragma once

#include "lwsim/formats/lwo/mesh.h"

namespace uvtest {

lwsim::lwo::Mesh uvboxObject();

}  // namespace uvtest
