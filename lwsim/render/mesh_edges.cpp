/*
 * Turns a mesh, read through the host's callbacks, into flat index arrays. Points are scanned
 * first, so that polygon corners can be translated from host ids to scan-order indices. Each
 * accepted polygon then adds its corners and one record per side, and sorting those records brings
 * shared sides together to be merged into single edges with owner lists.
 */
#include "lwsim/render/mesh_edges.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unordered_map>

namespace lwsim::render {

namespace {

template <class Id>
struct IdScan {
    std::vector<Id> ids;
    static size_t add(void *data, Id id) {
        auto *scan = static_cast<IdScan *>(data);
        // The cap keeps every index within the uint32_t used for points and polygons.
        if (scan->ids.size() >= size_t(INT32_MAX)) return 1;
        scan->ids.push_back(id);
        return 0;
    }
};

struct EdgeOwner {
    uint32_t a, b, polygon;
    bool operator<(const EdgeOwner &o) const { return std::tie(a, b, polygon) < std::tie(o.a, o.b, o.polygon); }
};

}  // namespace

MeshEdges readMeshEdges(LWMeshInfoID info) {
    MeshEdges out;
    if (!info || !info->scanPoints || !info->scanPolys || !info->polSize || !info->polVertex) return out;
    IdScan<LWPntID> points;
    info->scanPoints(info, IdScan<LWPntID>::add, &points);
    out.pointCount = points.ids.size();
    std::unordered_map<LWPntID, uint32_t> indexOf;
    indexOf.reserve(points.ids.size());
    for (size_t i = 0; i < points.ids.size(); ++i) indexOf.emplace(points.ids[i], uint32_t(i));

    IdScan<LWPolID> polygons;
    info->scanPolys(info, IdScan<LWPolID>::add, &polygons);
    std::vector<EdgeOwner> pairs;
    std::vector<uint32_t> corner;
    for (LWPolID pol : polygons.ids) {
        const LWID type = info->polType ? info->polType(info, pol) : LWPOLTYPE_FACE;
        if (type != LWPOLTYPE_FACE && type != LWPOLTYPE_PTCH && type != LWPOLTYPE_CURV) continue;
        const int size = info->polSize(info, pol);
        if (size < 2) continue;
        corner.clear();
        bool known = true;
        for (int v = 0; v < size && known; ++v) {
            auto it = indexOf.find(info->polVertex(info, pol, v));
            known = it != indexOf.end();
            if (known) corner.push_back(it->second);
        }
        // Nothing has been written to the output yet, so a polygon with an unknown point is
        // dropped whole and the numbering stays dense.
        if (!known) continue;
        const auto polygon = uint32_t(out.polygonCount());
        const bool curve = type == LWPOLTYPE_CURV;
        // Three corners give 3 sides as a face but 2 as a curve. Two corners give 1, as closing
        // them would repeat the same edge.
        const size_t n = corner.size(), sides = curve || n == 2 ? n - 1 : n;
        for (size_t i = 0; i < sides; ++i) {
            const uint32_t a = corner[i], b = corner[(i + 1) % n];
            if (a != b) pairs.push_back({std::min(a, b), std::max(a, b), polygon});  // repeated points: no edge
        }
        out.vertices.insert(out.vertices.end(), corner.begin(), corner.end());
        out.polygonStart.push_back(uint32_t(out.vertices.size()));
        out.isCurve.push_back(curve ? 1 : 0);
    }
    std::sort(pairs.begin(), pairs.end());
    for (size_t i = 0; i < pairs.size(); ++i) {
        // A new pair opens an edge and closes the owner range of the one before; the last range is
        // closed after the loop. Triangles 0-1-2 and 1-3-2 give 5 edges with ownerStart 0, 1, 2,
        // 4, 5, 6, where edge 1-2 has both as owners.
        if (i == 0 || pairs[i].a != pairs[i - 1].a || pairs[i].b != pairs[i - 1].b) {
            if (i) out.ownerStart.push_back(uint32_t(out.owners.size()));
            out.edges.push_back({pairs[i].a, pairs[i].b});
        }
        out.owners.push_back(pairs[i].polygon);
    }
    if (!pairs.empty()) out.ownerStart.push_back(uint32_t(out.owners.size()));
    return out;
}

}  // namespace lwsim::render
