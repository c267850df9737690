/*
 * Finds a layer's vertex maps by type and name and reads values through the handle that results,
 * where the point half and the polygon half are read apart and a missing half simply gives no
 * value.
 */
#include "lwsim/formats/lwo/mesh_info.h"

#include <algorithm>
#include <cstring>

namespace lwsim {

VMapHandle findVMap(const lwo::Layer &layer, lwo::Id type, const char *name) {
    VMapHandle h;
    if (!name) return h;
    h.point = layer.findVMap(type, name, false);
    h.polygon = layer.findVMap(type, name, true);
    // The most of both: callers size their buffers by it.
    h.dimension = std::max(h.point ? h.point->dimension : 0, h.polygon ? h.polygon->dimension : 0);
    return h;
}

bool pointValue(const VMapHandle &map, uint32_t point, float *out) {
    const float *v = map.point ? map.point->pointValue(point) : nullptr;
    if (!v) return false;
    // A null `out` turns the call into a test of whether the point has a value.
    if (out) std::copy(v, v + map.point->dimension, out);
    return true;
}

bool polygonValue(const VMapHandle &map, uint32_t point, uint32_t polygon, float *out) {
    const float *v = map.polygon ? map.polygon->polygonValue(point, polygon) : nullptr;
    if (!v) return false;
    if (out) std::copy(v, v + map.polygon->dimension, out);
    return true;
}

std::vector<std::pair<lwo::Id, const std::string *>> layerVMaps(const lwo::Layer &layer) {
    std::vector<std::pair<lwo::Id, const std::string *>> out;
    for (const auto &m : layer.vmaps) {
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const auto &e) { return e.first == m.type && *e.second == m.name; });
        // Holds the address of the map's own name, so the result is valid only while the layer's
        // maps stay unchanged.
        if (!seen) out.emplace_back(m.type, &m.name);
    }
    return out;
}

}  // namespace lwsim
