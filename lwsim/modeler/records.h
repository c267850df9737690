// The C records of the Modeler services, one source each, and what they share.
#pragma once

#include "lwsim/runtime/c_boundary.h"
#include "lwhost/meshes.h"
#include "lwhost/modeler.h"
#include "lwsim/formats/lwo/mesh.h"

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


// A vertex map of one layer as modules hold it: the point map and the polygon-specific map
// of the same type and name (either may be absent).
struct VMapHandle {
    const lwo::VertexMap *point = nullptr;
    const lwo::VertexMap *polygon = nullptr;
    int dimension = 0;
};
VMapHandle findVMap(const lwo::Layer &layer, lwo::Id type, const char *name);
// Copies at most `dimension` values; true when the map has them.
bool pointValue(const VMapHandle &map, uint32_t point, float *out);
bool polygonValue(const VMapHandle &map, uint32_t point, uint32_t polygon, float *out);
// The (type, name) pairs of a layer's maps, each once, in file order.
std::vector<std::pair<lwo::Id, const std::string *>> layerVMaps(const lwo::Layer &layer);

// The mesh info record of one layer; info.priv points back to it.
struct MeshInfoRecord {
    LWMeshInfo info{};
    ModelerSession *session = nullptr;
    size_t layer = 0;
    std::deque<VMapHandle> handles;  // what pntVLookup handed out
    const VMapHandle *selected = nullptr;
};
void initMeshInfo(MeshInfoRecord &record, ModelerSession &session, size_t layer);

}  // namespace lwsim

namespace lwsim {
// The text of a polygon's tag of one type (LWPTAG_*), or null when untagged.
const char *polygonTag(const lwo::Mesh &mesh, const lwo::Polygon &polygon, LWID tagType);
// Whether a layer (index into the mesh) is covered by a scan's layer mode (OPLYR_*).
bool layerInMode(const ModelerSession &session, size_t layer, int layerMode);
}  // namespace lwsim
