/*
 * Builds point tables from a mesh, either for all points of an object or for those a morph map
 * covers. A scan callback first collects the ids, then a second pass fills in the base positions.
 * A table read from an object takes over the mesh info and releases it in its destructor; a morph
 * map table only borrows its source's mesh info while it is being built.
 */
#include "functions/point_table.h"

#include <new>
#include <string>

namespace vantrix {

namespace {

// An owner that holds only the SlotResource base releases the table through this function, so that
// PointTable's own destructor runs.
void destroyPointTable(SlotResource *self) { delete static_cast<PointTable *>(self); }

// Returning 0 lets the scan go on to the next point; the position stays zero until readPointTable
// fills it in.
size_t appendPoint(void *data, LWPntID point) {
    auto *table = static_cast<PointTable *>(data);
    table->points.push_back(PointEntry{point, {}});
    return 0;
}

}  // namespace

PointTable::PointTable() : SlotResource{destroyPointTable} {}

PointTable::~PointTable() {
    if (meshInfo && meshInfo->destroy) meshInfo->destroy(meshInfo);
}

// The hint is an index, not an id, and is checked against the id, so a wrong one costs only the
// linear search.
const PointEntry *PointTable::find(LWPntID id, int hint) const noexcept {
    if (hint >= 0 && hint < size() && points[static_cast<std::size_t>(hint)].id == id)
        return &points[static_cast<std::size_t>(hint)];
    for (const PointEntry &p : points)
        if (p.id == id) return &p;
    return nullptr;
}

PointTable *readPointTable(const LWObjectInfo *objects, LWItemID object, PointTableFailure &failure) {
    failure = PointTableFailure::None;
    LWMeshInfoID mesh = objects && objects->meshInfo && object ? objects->meshInfo(object, 0) : nullptr;
    if (!mesh) {
        failure = PointTableFailure::NoMesh;
        return nullptr;
    }
    const int count = mesh->numPoints ? mesh->numPoints(mesh) : 0;
    if (count <= 0) {
        // Until the table takes over the mesh info, each failure has to release it by hand.
        if (mesh->destroy) mesh->destroy(mesh);
        failure = PointTableFailure::Empty;
        return nullptr;
    }
    auto *table = new (std::nothrow) PointTable;
    if (!table) {
        if (mesh->destroy) mesh->destroy(mesh);
        failure = PointTableFailure::NoMemory;
        return nullptr;
    }
    table->meshInfo = mesh;
    try {
        table->points.reserve(static_cast<std::size_t>(count));
        if (mesh->scanPoints) mesh->scanPoints(mesh, appendPoint, table);
    } catch (const std::bad_alloc &) {
        // Deleting the table also releases the mesh info, which it has owned since the assignment
        // above; a separate destroy here would release it twice.
        delete table;
        failure = PointTableFailure::NoMemory;
        return nullptr;
    }
    for (PointEntry &p : table->points)
        if (mesh->pntBasePos) mesh->pntBasePos(mesh, p.id, p.position.data());
    return table;
}

PointTable *readMorphMapTable(const PointTable &own, std::string_view mapName) {
    LWMeshInfoID mesh = own.meshInfo;
    if (!mesh || !mesh->pntVLookup || !mesh->pntVSelect || !mesh->pntVGet) return nullptr;
    // The lookup needs a terminated string, which a string_view does not guarantee.
    const std::string name(mapName);
    void *map = mesh->pntVLookup(mesh, LWVMAP_MORF, name.c_str());
    if (!map) return nullptr;
    const int dimension = mesh->pntVSelect(mesh, map);
    auto *table = new (std::nothrow) PointTable;
    if (!table) return nullptr;
    float offset[8] = {};
    for (const PointEntry &p : own.points) {
        // The bounds protect `offset`: fewer than 3 values would not give a full x, y, z, and more
        // than 8 would overrun the array. Points without an entry in the map are skipped, so the
        // result can be shorter than `own`, or empty.
        if (dimension < 3 || dimension > 8 || !mesh->pntVGet(mesh, p.id, offset)) continue;
        // The copy keeps the point's id, so find works on this table as well, although its indices
        // can differ from those of `own`.
        PointEntry moved = p;
        for (int k = 0; k < 3; ++k) moved.position[static_cast<std::size_t>(k)] += offset[k];
        table->points.push_back(moved);
    }
    return table;  // the mesh info stays with `own`
}

}  // namespace vantrix
