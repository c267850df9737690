// The C records of the Modeler services, one source each, and what they share.
#pragma once

#include "lwsim/runtime/c_boundary.h"
#include "lwhost/meshes.h"
#include "lwhost/modeler.h"
#include "lwsim/formats/lwo/mesh.h"
#include "lwsim/formats/lwo/mesh_info.h"

#include <deque>
#include <string>
#include <vector>

namespace lwsim {

class Host;
class ModelerSession;

void installModelerServices(Host &host);
void *stateQueryRecord();       // "LWM: State Query 3"
void *sceneObjectsRecord();     // "Scene Objects 3"
void *surfaceFuncsRecord();     // "Surface Functions 2"
void *imageUtilityRecord();     // "Image Utility"




}  // namespace lwsim

namespace lwsim {
// Whether a layer (index into the mesh) is covered by a scan's layer mode (OPLYR_*).
bool layerInMode(const ModelerSession &session, size_t layer, int layerMode);
}  // namespace lwsim
