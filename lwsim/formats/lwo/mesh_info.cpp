// "Mesh info" of one layer: scans, positions, vertex maps and polygon tags.
#include "lwsim/formats/lwo/mesh_info.h"

#include "lwsim/runtime/c_boundary.h"

namespace lwsim {

namespace {

static_assert(sizeof(uintptr_t) >= 8, "element ids pack a layer and an index into a pointer");
constexpr unsigned kIndexBits = 40;  // up to 2^40 elements a layer, 2^24 layers

// Both halves are stored plus one, so the first element of the first layer is 0x10000000001 and no
// valid id is a null pointer. The index must stay below 2^40 - 1, or it would spill into the layer
// bits.
uintptr_t pack(size_t layer, size_t index) { return (uintptr_t(layer + 1) << kIndexBits) | uintptr_t(index + 1); }
bool unpack(uintptr_t v, size_t &layer, size_t &index) {
    const uintptr_t mask = (uintptr_t(1) << kIndexBits) - 1;
    // A zero half cannot come from pack(), so null and small stray values are refused here, with
    // the outputs left unset.
    if ((v >> kIndexBits) == 0 || (v & mask) == 0) return false;
    layer = size_t(v >> kIndexBits) - 1;
    index = size_t(v & mask) - 1;
    return true;
}

MeshInfoRecord *rec(LWMeshInfoID info) { return info ? static_cast<MeshInfoRecord *>(info->priv) : nullptr; }

// Goes through the record on every call and checks the layer number again, so the callbacks below
// need only test for null.
const lwo::Layer *layerOf(LWMeshInfoID info) {
    MeshInfoRecord *r = rec(info);
    if (!r || !r->mesh || r->layer >= r->mesh->layers.size()) return nullptr;
    return &r->mesh->layers[r->layer];
}

// Turns an id into an index of this layer's points. An id from another layer is refused even if
// its index would fit here. On false, index is not written.
bool point(LWMeshInfoID info, LWPntID id, uint32_t &index) {
    size_t layer, p;
    const lwo::Layer *l = layerOf(info);
    // rec(info) needs no check of its own here: a non-null layer already proves that the record
    // exists.
    if (!l || !decodePoint(id, layer, p) || layer != rec(info)->layer || p >= l->points.size()) return false;
    index = uint32_t(p);
    return true;
}

// The polygon counterpart of point(). The index is wanted only by callers that read per-polygon
// map values.
const lwo::Polygon *polygon(LWMeshInfoID info, LWPolID id, uint32_t *index = nullptr) {
    size_t layer, p;
    const lwo::Layer *l = layerOf(info);
    if (!l || !decodePolygon(id, layer, p) || layer != rec(info)->layer || p >= l->polygons.size()) return nullptr;
    if (index) *index = uint32_t(p);
    return &l->polygons[p];
}

void destroy(LWMeshInfoID) {}  // host-owned
int numPoints(LWMeshInfoID info) {
    return guard(0, [&] { const auto *l = layerOf(info); return l ? int(l->points.size()) : 0; });
}
int numPolygons(LWMeshInfoID info) {
    return guard(0, [&] { const auto *l = layerOf(info); return l ? int(l->polygons.size()) : 0; });
}

// Hands the callback ids, not indices, in stored order. The first nonzero result ends the scan and
// is returned; 0 means that all points were visited or that there was nothing to scan.
size_t scanPoints(LWMeshInfoID info, LWPntScanFunc *fn, void *data) {
    return guard(size_t(0), [&] {
        const auto *l = layerOf(info);
        if (!l || !fn) return size_t(0);
        for (size_t i = 0; i < l->points.size(); ++i)
            if (size_t r = fn(data, pointId(rec(info)->layer, i))) return r;
        return size_t(0);
    });
}

// Visits polygons of every type, curves and skelegons included; a callback that wants faces only
// has to ask polType.
size_t scanPolys(LWMeshInfoID info, LWPolScanFunc *fn, void *data) {
    return guard(size_t(0), [&] {
        const auto *l = layerOf(info);
        if (!l || !fn) return size_t(0);
        for (size_t i = 0; i < l->polygons.size(); ++i)
            if (size_t r = fn(data, polygonId(rec(info)->layer, i))) return r;
        return size_t(0);
    });
}

void pntBasePos(LWMeshInfoID info, LWPntID pnt, LWFVector pos) {
    guard([&] {
        uint32_t p;
        if (!pos) return;
        if (!point(info, pnt, p)) {
            // An id that does not resolve gives the origin, so the caller never reads an unset
            // position.
            pos[0] = pos[1] = pos[2] = 0;
            return;
        }
        // The position is copied as stored in the layer; the pivot is not applied.
        const auto &xyz = layerOf(info)->points[p];
        for (int i = 0; i < 3; ++i) pos[i] = xyz[size_t(i)];
    });
}

// Looks a map up by type and name and returns the address of its handle as an opaque pointer, or
// null if the layer has neither a per-point nor a per-polygon map of that name.
void *pntVLookup(LWMeshInfoID info, LWID type, const char *name) {
    return guard<void *>(nullptr, [&]() -> void * {
        const auto *l = layerOf(info);
        if (!l) return nullptr;
        VMapHandle h = findVMap(*l, type, name);
        if (!h.point && !h.polygon) return nullptr;
        auto &handles = rec(info)->handles;
        // Repeated lookups of one map share a handle, so the list does not grow with each call.
        for (auto &e : handles)
            if (e.point == h.point && e.polygon == h.polygon) return &e;
        // The element's address is what the caller keeps and what `selected` points to, so the
        // container must not move its elements when it grows.
        handles.push_back(h);
        return &handles.back();
    });
}

int pntVSelect(LWMeshInfoID info, void *vmap) {
    return guard(0, [&] {
        MeshInfoRecord *r = rec(info);
        if (!r) return 0;
        // Cleared first, so null or an unknown pointer deselects the current map. The result is
        // then 0, but a selected map of dimension 0 returns 0 as well.
        r->selected = nullptr;
        for (auto &e : r->handles)
            if (&e == vmap) r->selected = &e;
        return r->selected ? r->selected->dimension : 0;
    });
}

// Reads from the map chosen by the last pntVSelect. With none selected, or an id that does not
// resolve, it returns 0 and leaves vector alone.
int pntVGet(LWMeshInfoID info, LWPntID pnt, float *vector) {
    return guard(0, [&] {
        uint32_t p;
        MeshInfoRecord *r = rec(info);
        if (!r || !r->selected || !point(info, pnt, p)) return 0;
        return pointValue(*r->selected, p, vector) ? 1 : 0;
    });
}

int pntVPGet(LWMeshInfoID info, LWPntID pnt, LWPolID pol, float *vector) {
    return guard(0, [&] {
        uint32_t p, q;
        MeshInfoRecord *r = rec(info);
        // Both ids must resolve in this layer; q is the layer-wide polygon index, the same
        // numbering that VertexMap::polygons uses.
        if (!r || !r->selected || !point(info, pnt, p) || !polygon(info, pol, &q)) return 0;
        return polygonValue(*r->selected, p, q, vector) ? 1 : 0;
    });
}

// The handle pntVLookup gave out, or null.
const VMapHandle *handleOf(LWMeshInfoID info, const void *vmap) {
    MeshInfoRecord *r = rec(info);
    if (!r || !vmap) return nullptr;
    // Only addresses are compared, so a stale or foreign pointer is never dereferenced.
    for (const auto &e : r->handles)
        if (&e == vmap) return &e;
    return nullptr;
}

// Takes the map as an argument, so it neither needs nor changes the selection made by pntVSelect.
int pntVIDGet(LWMeshInfoID info, LWPntID pnt, float *vector, void *vmap) {
    return guard(0, [&] {
        uint32_t p;
        const VMapHandle *h = handleOf(info, vmap);
        if (!h || !point(info, pnt, p)) return 0;
        return pointValue(*h, p, vector) ? 1 : 0;
    });
}

int pntVPIDGet(LWMeshInfoID info, LWPntID pnt, LWPolID pol, float *vector, void *vmap) {
    return guard(0, [&] {
        uint32_t p, q;
        const VMapHandle *h = handleOf(info, vmap);
        if (!h || !point(info, pnt, p) || !polygon(info, pol, &q)) return 0;
        return polygonValue(*h, p, q, vector) ? 1 : 0;
    });
}

// Modeler displaces nothing: the other position is the base position.
void pntOtherPos(LWMeshInfoID info, LWPntID pnt, LWFVector pos) { pntBasePos(info, pnt, pos); }

// No polygon here is the start or end of a curve's continuity.
unsigned int polFlags(LWMeshInfoID, LWPolID) { return 0u; }

LWID polType(LWMeshInfoID info, LWPolID pol) {
    return guard<LWID>(0, [&]() -> LWID { const auto *p = polygon(info, pol); return p ? p->type : 0; });
}

int polSize(LWMeshInfoID info, LWPolID pol) {
    return guard(0, [&] { const auto *p = polygon(info, pol); return p ? int(p->vertexCount) : 0; });
}

LWPntID polVertex(LWMeshInfoID info, LWPolID pol, int vertex) {
    return guard<LWPntID>(nullptr, [&]() -> LWPntID {
        const auto *p = polygon(info, pol);
        if (!p || vertex < 0 || uint32_t(vertex) >= p->vertexCount) return nullptr;
        // The vertex list holds point indices of this layer; packing them again gives ids that
        // pntBasePos and the map getters accept.
        return pointId(rec(info)->layer, layerOf(info)->vertices(*p)[size_t(vertex)]);
    });
}

const char *polTag(LWMeshInfoID info, LWPolID pol, LWID tagType);

}  // namespace

// Shared with the mesh edit: the text of a polygon's tag of one type, or null.
const char *polygonTag(const lwo::Mesh &mesh, const lwo::Polygon &p, LWID tagType) {
    // Any other type, smoothing groups included, ends as kNoTag and yields null; a smoothing group
    // is a plain value and must not be used to index the tags.
    int32_t index = tagType == LWPTAG_SURF ? p.surface
                  : tagType == LWPTAG_PART ? p.part
                  : tagType == LWPTAG_BONE ? p.boneName
                  : tagType == LWPTAG_BNUP ? p.boneUp
                                           : lwo::kNoTag;
    // Null keeps a missing tag distinct from one with empty text. The text returned belongs to the
    // mesh.
    if (index < 0 || size_t(index) >= mesh.tags.size()) return nullptr;
    return mesh.tags[size_t(index)].c_str();
}

namespace {
const char *polTag(LWMeshInfoID info, LWPolID pol, LWID tagType) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const auto *p = polygon(info, pol);
        return p ? polygonTag(*rec(info)->mesh, *p, tagType) : nullptr;
    });
}
}  // namespace

// The layer is the position in Mesh::layers, not Layer::number. Point and polygon ids are packed
// alike, so only their pointer types tell them apart.
LWPntID pointId(size_t layer, size_t point) { return reinterpret_cast<LWPntID>(pack(layer, point)); }
LWPolID polygonId(size_t layer, size_t polygon) { return reinterpret_cast<LWPolID>(pack(layer, polygon)); }
bool decodePoint(LWPntID id, size_t &layer, size_t &point) { return unpack(reinterpret_cast<uintptr_t>(id), layer, point); }
bool decodePolygon(LWPolID id, size_t &layer, size_t &polygon) {
    return unpack(reinterpret_cast<uintptr_t>(id), layer, polygon);
}

// The record keeps the address of the mesh, and priv points back at the record itself. The mesh
// must therefore outlive the record, and the record must stay where it is once this has run.
void initMeshInfo(MeshInfoRecord &record, const lwo::Mesh &mesh, size_t layer) {
    record.mesh = &mesh;
    record.layer = layer;
    // Designated initializers must follow the order in which LWMeshInfo declares its members; a
    // member not named here is zeroed.
    record.info = LWMeshInfo{
        .priv = &record, .destroy = destroy, .numPoints = numPoints, .numPolygons = numPolygons,
        .scanPoints = scanPoints, .scanPolys = scanPolys, .pntBasePos = pntBasePos, .pntOtherPos = pntOtherPos,
        .pntVLookup = pntVLookup, .pntVSelect = pntVSelect, .pntVGet = pntVGet, .polType = polType,
        .polSize = polSize, .polVertex = polVertex, .polTag = polTag, .pntVPGet = pntVPGet, .polFlags = polFlags,
        .pntVIDGet = pntVIDGet, .pntVPIDGet = pntVPIDGet,
    };
}

}  // namespace lwsim
