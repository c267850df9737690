// The host's mesh info record over one layer of a loaded object: scans, base positions,
// vertex maps and polygon tags, as Layout and Modeler both hand it out. Point and polygon ids
// pack the layer index and the element index, both + 1.
#pragma once

#include "lwhost/meshes.h"
#include "lwsim/formats/lwo/mesh.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace lwsim {

LWPntID pointId(size_t layer, size_t point);
LWPolID polygonId(size_t layer, size_t polygon);
bool decodePoint(LWPntID id, size_t &layer, size_t &point);
bool decodePolygon(LWPolID id, size_t &layer, size_t &polygon);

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

// The text of a polygon's tag of one type (LWPTAG_*), or null when untagged.
const char *polygonTag(const lwo::Mesh &mesh, const lwo::Polygon &polygon, LWID tagType);

// The mesh info record of one layer; info.priv points back to it. The mesh must outlive it;
// the record belongs to the host (its destroy does nothing).
struct MeshInfoRecord {
    LWMeshInfo info{};
    const lwo::Mesh *mesh = nullptr;
    size_t layer = 0;
    std::deque<VMapHandle> handles;  // what pntVLookup handed out
    const VMapHandle *selected = nullptr;
};
void initMeshInfo(MeshInfoRecord &record, const lwo::Mesh &mesh, size_t layer);

}  // namespace lwsim
