/*
 * Implements the lookups on a loaded mesh. A vertex map is filled entry by entry into parallel
 * arrays, then indexed once, and only then do its value lookups find anything. Layers, maps and
 * tags are found directly in the mesh's vectors, so the pointers and views returned stay valid
 * only while those vectors are unchanged.
 */
#include "lwsim/formats/lwo/mesh.h"

#include <algorithm>

namespace lwsim::lwo {

std::string idText(Id id) {
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        char c = char((id >> (24 - 8 * i)) & 0xFF);
        if (c >= 0x20 && c < 0x7F) text[size_t(i)] = c;
    }
    return text;
}

// Entry i has its values at i * dimension, so entryValues must hold exactly `dimension` floats or
// later entries are read from the wrong place. The polygon is ignored for a per-point map.
void VertexMap::add(uint32_t point, uint32_t polygon, std::span<const float> entryValues) {
    points.push_back(point);
    if (perPolygon) polygons.push_back(polygon);
    values.insert(values.end(), entryValues.begin(), entryValues.end());
}

// Rebuilds from scratch, so it can be called again after more entries are added.
void VertexMap::index() {
    entryOfPoint_.clear();
    entryOfKey_.clear();
    if (!perPolygon) {
        uint32_t top = 0;
        for (uint32_t p : points) top = std::max(top, p + 1);
        // One slot up to the highest point used: points 2 and 5 give six slots, of which 0, 1, 3
        // and 4 stay -1.
        entryOfPoint_.assign(top, -1);
        for (size_t i = 0; i < points.size(); ++i) entryOfPoint_[points[i]] = int32_t(i);
        return;
    }
    entryOfKey_.reserve(points.size());
    // The polygon is the high half, so polygon 2, point 7 has the key 0x0000000200000007.
    for (size_t i = 0; i < points.size(); ++i)
        entryOfKey_.emplace_back((uint64_t(polygons[i]) << 32) | points[i], uint32_t(i));
    // Stable, so that among repeated keys the last entry is found by upper_bound - 1.
    std::stable_sort(entryOfKey_.begin(), entryOfKey_.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
}

namespace {
// What a map of dimension 0 (a selection set such as PICK) yields for a point it holds: its
// values are empty, but the point is in it.
constexpr float kNoValues[1] = {0};
}  // namespace

const float *VertexMap::pointValue(uint32_t point) const {
    if (perPolygon || point >= entryOfPoint_.size() || entryOfPoint_[point] < 0) return nullptr;
    if (dimension == 0) return kNoValues;
    // With dimension 2, entry 3 starts at values[6].
    return values.data() + size_t(entryOfPoint_[point]) * size_t(dimension);
}

const float *VertexMap::polygonValue(uint32_t point, uint32_t polygon) const {
    if (!perPolygon) return nullptr;
    const uint64_t key = (uint64_t(polygon) << 32) | point;
    auto it = std::upper_bound(entryOfKey_.begin(), entryOfKey_.end(), key,
                               [](uint64_t k, const auto &e) { return k < e.first; });
    // Nothing precedes `it` when the map is empty or its keys are all larger; otherwise the entry
    // before it may still belong to a smaller key.
    if (it == entryOfKey_.begin() || (it - 1)->first != key) return nullptr;
    if (dimension == 0) return kNoValues;
    return values.data() + size_t((it - 1)->second) * size_t(dimension);
}

const VertexMap *Layer::findVMap(Id type, std::string_view mapName, bool perPoly) const {
    for (const auto &m : vmaps)
        if (m.type == type && m.perPolygon == perPoly && m.name == mapName) return &m;
    return nullptr;
}

std::string_view Mesh::tag(int32_t index) const {
    if (index < 0 || size_t(index) >= tags.size()) return {};
    return tags[size_t(index)];
}

const Layer *Mesh::findLayer(int number) const {
    for (const auto &l : layers)
        if (l.number == number) return &l;
    return nullptr;
}

// A VMAP and a VMAD of the same type and name share one entry, since perPolygon is not compared.
// Dimensions 2 and 3 for one name are listed as 3.
std::vector<VMapListEntry> vertexMapList(const Mesh &mesh) {
    std::vector<VMapListEntry> list;
    for (const Layer &layer : mesh.layers)
        for (const VertexMap &map : layer.vmaps) {
            auto same = std::find_if(list.begin(), list.end(),
                                     [&](const VMapListEntry &e) { return e.type == map.type && *e.name == map.name; });
            if (same == list.end()) list.push_back({map.type, map.dimension, &map.name});
            else same->dimension = std::max(same->dimension, map.dimension);
        }
    return list;
}

size_t Mesh::polygonCount() const {
    size_t n = 0;
    for (const auto &l : layers) n += l.polygons.size();
    return n;
}

size_t Mesh::pointCount() const {
    size_t n = 0;
    for (const auto &l : layers) n += l.points.size();
    return n;
}

}  // namespace lwsim::lwo
