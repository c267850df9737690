#include "lwsim/layout/loaded_layer.h"

#include "lwsim/formats/lwo/mesh_info.h"

#include <cstdint>
#include <utility>

namespace lwsim {

namespace {

int clampCount(size_t n) { return n > size_t(INT32_MAX) ? INT32_MAX : int(n); }

class LoadedLayer : public MeshRef {
public:
    LoadedLayer(lwo::Mesh mesh, size_t layer) : mesh_(std::move(mesh)), layer_(layer < mesh_.layers.size() ? layer : 0) {
        if (mesh_.layers.empty()) mesh_.layers.emplace_back();
        initMeshInfo(record_, mesh_, layer_);
    }
    LoadedLayer(const LoadedLayer &) = delete;
    LoadedLayer &operator=(const LoadedLayer &) = delete;
    int numPoints() const override { return clampCount(mesh_.layers[layer_].points.size()); }
    int numPolygons() const override { return clampCount(mesh_.layers[layer_].polygons.size()); }
    LWMeshInfoID meshInfo() override { return &record_.info; }

private:
    lwo::Mesh mesh_;
    size_t layer_;
    MeshInfoRecord record_;
};

}  // namespace

std::shared_ptr<MeshRef> loadedLayer(lwo::Mesh mesh, size_t layer) {
    return std::make_shared<LoadedLayer>(std::move(mesh), layer);
}

}  // namespace lwsim
