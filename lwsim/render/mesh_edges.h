// The edges of an object's polygons, read once through the host's mesh info record: each
// edge once (shared edges are not drawn twice) with the polygons that hold it, so that a frame
// can leave out the edges of polygons it finds degenerate while their neighbours still draw
// the shared ones. Points are numbered in scan order, as deformed points come.
#pragma once

#include "lwhost/meshes.h"

#include <cstdint>
#include <vector>

namespace lwsim::render {

struct MeshEdges {
    struct Edge {
        uint32_t a, b;  // point indices, a < b
    };
    size_t pointCount = 0;
    // Polygons drawn (faces, patches, curves; not skelegons or metaballs): their point
    // indices, polygonStart[i] .. polygonStart[i + 1].
    std::vector<uint32_t> polygonStart{0};
    std::vector<uint32_t> vertices;
    std::vector<uint8_t> isCurve;  // open: no closing edge, never checked for area
    std::vector<Edge> edges;
    // The polygons of edge i: owners[ownerStart[i] .. ownerStart[i + 1]].
    std::vector<uint32_t> ownerStart{0};
    std::vector<uint32_t> owners;

    size_t polygonCount() const { return polygonStart.size() - 1; }
};

MeshEdges readMeshEdges(LWMeshInfoID info);

}  // namespace lwsim::render
