// A Modeler session of the simulated host: one loaded object, its foreground layers and
// polygon selection, Modeler's current surface and vertex maps, the images modules create,
// and the CommandSequence servers it runs. It owns the host; the C records it publishes
// ("LWM: State Query 3", "Scene Objects 3", "Surface Functions 2", "Image Utility", the mesh
// infos and the mesh edit of a running command) answer from the current session.
#pragma once

#include "lwhost/images.h"
#include "lwhost/meshes.h"
#include "lwhost/modeler.h"
#include "lwsim/formats/images/image.h"
#include "lwsim/formats/lwo/mesh.h"
#include "lwsim/formats/lwo/mesh_info.h"
#include "lwsim/runtime/host.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lwsim {

class MeshEdit;

// A host image saver: the name modules see and how it writes.
struct ImageSaver {
    const char *name;
    images::WriteResult (*write)(const images::Image &, const std::string &path);
};
const std::vector<ImageSaver> &imageSavers();

class ModelerSession {
public:
    ModelerSession();   // installs the UI and Modeler services on its host; becomes current
    ~ModelerSession();  // the previous session becomes current again
    ModelerSession(const ModelerSession &) = delete;
    ModelerSession &operator=(const ModelerSession &) = delete;

    static ModelerSession *current();
    Host &host() { return host_; }

    // ---- The object ----
    // Loads an object file; on failure the session keeps the object it had.
    bool loadObject(const std::string &path, std::string &error);
    // Puts a mesh in place as if loaded from `path` (tests, tools).
    void setObject(lwo::Mesh mesh, const std::string &path);
    bool hasObject() const { return hasObject_; }
    const lwo::Mesh &mesh() const { return mesh_; }
    const std::string &objectPath() const { return path_; }
    const std::string &objectName() const { return name_; }  // file name without folder and extension

    // ---- Layers and selection (layers by index into mesh().layers) ----
    // Foreground layers by 1-based number; every layer is in the foreground after a load.
    bool setForegroundLayers(const std::vector<int> &numbers, std::string &error);
    bool isForeground(size_t layer) const { return layer < foreground_.size() && foreground_[layer]; }
    bool isSelected(size_t layer, size_t polygon) const;
    void selectPolygon(size_t layer, size_t polygon, bool selected);
    void selectAll(bool selected);
    size_t selectedCount() const;
    // Sets the polygon selection from a text: "all", "none", "surface:NAME" (case-insensitive),
    // "layer:N" (1-based) or polygon numbers and ranges counted over the whole object in file
    // order ("0-5,9"). Several may be joined by ';' and add up.
    bool applySelection(std::string_view selection, std::string &error);

    // ---- Modeler's current state ----
    void setCurrentSurface(std::string name) { currentSurface_ = std::move(name); }
    const std::string &currentSurface() const { return currentSurface_; }
    void setCurrentVMap(lwo::Id type, std::string name) { currentVMaps_[type] = std::move(name); }
    const char *currentVMap(lwo::Id type) const;

    // ---- Modules and commands ----
    std::vector<std::string> loadModules(const std::string &dir);  // failures as messages
    // Runs a CommandSequence server with `argument`. Returns false with a message when there
    // is no such server; else `status` holds its activation status.
    bool runCommand(const std::string &name, const std::string &argument, int &status, std::string &error);

    // ---- For the C records ----
    LWMeshInfoID layerMesh(size_t layer);
    MeshEditOp *beginEdit(int selectionMode);
    void endEdit();
    MeshEdit *edit() { return edit_.get(); }
    lwo::Mesh &mutableMesh() { return mesh_; }
    LWPixmapID createImage(int width, int height);
    images::Image *image(LWPixmapID id);
    void destroyImage(LWPixmapID id);
    size_t imageCount() const { return images_.size(); }
    // Surfaces: the object's SURF names, then any other surface tag its polygons use.
    const std::vector<std::string> &surfaceNames() const { return surfaceNames_; }

private:
    void resetState();

    Host host_;
    lwo::Mesh mesh_;
    bool hasObject_ = false;
    std::string path_, name_;
    std::vector<bool> foreground_;
    std::vector<std::vector<bool>> selected_;
    std::string currentSurface_;
    std::map<lwo::Id, std::string> currentVMaps_;
    std::vector<std::string> surfaceNames_;
    struct LayerRecord;
    std::deque<LayerRecord> layerRecords_;  // stable addresses: the LWMeshInfo records
    std::unique_ptr<MeshEdit> edit_;
    std::map<uintptr_t, std::unique_ptr<images::Image>> images_;
    uintptr_t nextImage_ = 1;
    ModelerSession *previous_ = nullptr;
};


}  // namespace lwsim
