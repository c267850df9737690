// Objects with meshes built in code for the point functions and the morph handler: a layer of
// points (and morph maps) given to an object item as the mesh it loaded.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "lwsim/formats/lwo/mesh.h"
#include "lwsim/layout/loaded_layer.h"
#include "lwsim/model/scene.h"

namespace vantrix::test {

using Points = std::vector<std::array<float, 3>>;

// A morph map of the layer: (point index, offset) entries.
struct MorphMap {
    std::string name;
    std::vector<std::pair<uint32_t, std::array<float, 3>>> offsets;
};

// An object item named `name` whose mesh is one layer of these points.
inline lwsim::Item *meshObject(lwsim::Scene &scene, const std::string &name, const Points &points,
                               const std::vector<MorphMap> &maps = {}) {
    lwsim::Item *item = scene.addNull(name);
    lwsim::lwo::Mesh mesh;
    mesh.format = "LWO2";
    lwsim::lwo::Layer &layer = mesh.layers.emplace_back();
    layer.points = points;
    for (const MorphMap &m : maps) {
        lwsim::lwo::VertexMap &map = layer.vmaps.emplace_back();
        map.type = lwsim::lwo::makeId("MORF");
        map.dimension = 3;
        map.name = m.name;
        for (const auto &[point, offset] : m.offsets) map.add(point, 0, offset);
        map.index();
    }
    lwsim::ObjectSettings settings = item->object();
    settings.isNull = false;
    settings.mesh = lwsim::loadedLayer(std::move(mesh), 0);
    item->setObject(std::move(settings));
    return item;
}

}  // namespace vantrix::test
