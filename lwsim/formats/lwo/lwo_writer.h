// Writes a Mesh as an LWO2 object: tags, then each layer (LAYR, PNTS, VMAP, POLS runs with
// their PTAG and VMAD chunks), then the surfaces by name. Tools use it to make objects;
// the reader reads back exactly what it wrote.
#pragma once

#include "lwsim/formats/lwo/mesh.h"

#include <cstdint>
#include <vector>

namespace lwsim::lwo {

std::vector<uint8_t> writeObject(const Mesh &mesh);

}  // namespace lwsim::lwo
