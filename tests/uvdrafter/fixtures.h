// Small objects built in code for the uvdrafter and Modeler tests.
#pragma once

#include "lwsim/formats/lwo/mesh.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

using lwsim::lwo::Layer;
using lwsim::lwo::Mesh;
using lwsim::lwo::Polygon;
using lwsim::lwo::VertexMap;

// Returns the index of the tag and appends it only when it is new, so polygons given the same
// surface name share one tag.
inline int32_t tagOf(Mesh &mesh, const std::string &name) {
    for (size_t i = 0; i < mesh.tags.size(); ++i)
        if (mesh.tags[i] == name) return int32_t(i);
    mesh.tags.push_back(name);
    return int32_t(mesh.tags.size() - 1);
}

// Finish with the returned reference before adding another layer, as growing the list may move its
// elements.
inline Layer &addLayer(Mesh &mesh, int number) {
    Layer &l = mesh.layers.emplace_back();
    l.number = number;
    return l;
}

inline uint32_t addPoint(Layer &l, float x, float y, float z = 0) {
    l.points.push_back({x, y, z});
    return uint32_t(l.points.size() - 1);
}

inline size_t addPolygon(Mesh &mesh, Layer &l, std::initializer_list<uint32_t> vertices, const std::string &surface,
                         lwsim::lwo::Id type = lwsim::lwo::kFace) {
    Polygon p;
    p.type = type;
    // The polygons of a layer share one index list, and each keeps its start and count in it. The
    // start must be taken before the insert below: after a first quad, the second starts at 4.
    p.firstVertex = uint32_t(l.vertexIndices.size());
    p.vertexCount = uint32_t(vertices.size());
    p.surface = surface.empty() ? lwsim::lwo::kNoTag : tagOf(mesh, surface);
    l.vertexIndices.insert(l.vertexIndices.end(), vertices);
    l.polygons.push_back(p);
    return l.polygons.size() - 1;
}

inline VertexMap &addMap(Layer &l, const std::string &name, bool perPolygon, lwsim::lwo::Id type = lwsim::lwo::kUV,
                         int dimension = 2) {
    VertexMap &m = l.vmaps.emplace_back();
    m.type = type;
    m.dimension = dimension;
    m.name = name;
    m.perPolygon = perPolygon;
    return m;
}

// Call this last, after the maps have their values and the polygons their surfaces. It indexes
// each map and gives each tag that has no surface of that name a new one; surfaces already present
// are kept.
inline void finish(Mesh &mesh) {
    for (auto &l : mesh.layers)
        for (auto &m : l.vmaps) m.index();
    for (const auto &t : mesh.tags) {
        bool known = false;
        for (const auto &s : mesh.surfaces) known = known || s.name == t;
        if (!known) mesh.surfaces.push_back({t, ""});
    }
}

// One layer, two quads side by side: "Left" (polygon 0) and "Right" (polygon 1), with a UV map
// "Texture" that lays them out over the whole unit square.
inline Mesh twoSurfaceObject() {
    Mesh mesh;
    mesh.format = "LWO2";
    Layer &l = addLayer(mesh, 0);
    for (int i = 0; i <= 2; ++i) {
        addPoint(l, float(i), 0);
        addPoint(l, float(i), 1);
    }
    // points: 0 (0,0) 1 (0,1) 2 (1,0) 3 (1,1) 4 (2,0) 5 (2,1)
    addPolygon(mesh, l, {0, 2, 3, 1}, "Left");
    addPolygon(mesh, l, {2, 4, 5, 3}, "Right");
    VertexMap &uv = addMap(l, "Texture", false);
    for (uint32_t p = 0; p < 6; ++p) {
        // The points were added in pairs, so p / 2 is the column and p % 2 the row: point 3 gets u
        // = 0.5, v = 1.
        float u = float(p / 2) / 2.0f, v = float(p % 2);
        uv.add(p, 0, std::array<float, 2>{u, v});
    }
    finish(mesh);
    return mesh;
}

// A temporary folder removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string of our
        // own.
        std::string tmpl = (std::filesystem::temp_directory_path() / "uvdrafter-test-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // With an error code remove_all reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string &name) const { return (path / name).string(); }
};

inline std::string testdata(const std::string &name) {
    const char *dir = std::getenv("LW_TESTDATA");
    return std::string(dir ? dir : "tests/data") + "/" + name;
}

}  // namespace fixtures
