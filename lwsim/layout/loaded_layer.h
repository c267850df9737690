// The mesh an object keeps in Layout: the layer it loaded, with the host's mesh info record
// over it (point functions and displacement handlers read its points and morph maps).
#pragma once

#include "lwsim/formats/lwo/mesh.h"
#include "lwsim/model/item.h"

#include <memory>

namespace lwsim {

// The object's mesh from layer `layer` (an index into mesh.layers) of a loaded object.
std::shared_ptr<MeshRef> loadedLayer(lwo::Mesh mesh, size_t layer);

}  // namespace lwsim
