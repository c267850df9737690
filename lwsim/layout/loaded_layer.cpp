/*
 * Wraps one layer of a loaded mesh as an object's mesh. The mesh sits behind a shared pointer:
 * meshInfo lends the built-in record, which lives as long as the LoadedLayer, while newMeshInfo
 * makes a record that shares the mesh and is freed through its own destroy.
 */
#include "lwsim/layout/loaded_layer.h"

#include "lwsim/formats/lwo/mesh_info.h"

#include <cstdint>
#include <utility>

namespace lwsim {

namespace {

int clampCount(size_t n) { return n > size_t(INT32_MAX) ? INT32_MAX : int(n); }

// A mesh info handed to a caller, who destroys it; it holds the mesh until then.
struct OwnedMeshInfo : MeshInfoRecord {
    std::shared_ptr<const lwo::Mesh> keep;
};

void destroyOwned(LWMeshInfoID info) {
    // priv is read back as the MeshInfoRecord base before the cast down; deleting the whole record
    // also releases its hold on the mesh.
    if (info) delete static_cast<OwnedMeshInfo *>(static_cast<MeshInfoRecord *>(info->priv));
}

class LoadedLayer : public MeshRef {
public:
    LoadedLayer(lwo::Mesh mesh, size_t layer)
        : mesh_(std::make_shared<lwo::Mesh>(std::move(mesh))), layer_(layer < mesh_->layers.size() ? layer : 0) {
        // An index past the end has become 0 above; with an empty layer added here, layers[layer_]
        // exists even for a mesh without layers.
        if (mesh_->layers.empty()) mesh_->layers.emplace_back();
        initMeshInfo(record_, *mesh_, layer_);
    }
    LoadedLayer(const LoadedLayer &) = delete;
    LoadedLayer &operator=(const LoadedLayer &) = delete;
    int numPoints() const override { return clampCount(mesh_->layers[layer_].points.size()); }
    int numPolygons() const override { return clampCount(mesh_->layers[layer_].polygons.size()); }
    LWMeshInfoID meshInfo() override { return &record_.info; }
    LWMeshInfoID newMeshInfo() override {
        auto *owned = new OwnedMeshInfo;
        owned->keep = mesh_;
        initMeshInfo(*owned, *mesh_, layer_);
        owned->info.destroy = destroyOwned;
        return &owned->info;
    }

private:
    std::shared_ptr<lwo::Mesh> mesh_;
    size_t layer_;
    MeshInfoRecord record_;
};

}  // namespace

std::shared_ptr<MeshRef> loadedLayer(lwo::Mesh mesh, size_t layer) {
    return std::make_shared<LoadedLayer>(std::move(mesh), layer);
}

}  // namespace lwsim
