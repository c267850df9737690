// Generate: validation, the overwrite question, the image, the polygon visits of the three
// selection modes, and the save.
#include "uvdrafter/module_state.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace uvdrafter {

namespace {

// The host image as the drafter's target.
class HostImage : public PixelTarget {
public:
    // Neither the image nor the function table is owned, so both must outlive this object.
    HostImage(const LWImageUtil &util, LWPixmapID image) : util_(util), image_(image) {}
    void set(int x, int y, Rgb c) override {
        unsigned char px[3] = {c.r, c.g, c.b};
        util_.setPixel(image_, x, y, px);
    }
    Rgb get(int x, int y) const override {
        unsigned char px[3] = {0, 0, 0};
        util_.getPixel(image_, x, y, px);
        return Rgb{px[0], px[1], px[2]};
    }

private:
    const LWImageUtil &util_;
    LWPixmapID image_;
};

// A null `a` matches nothing, not even an empty name. The casts to unsigned char are needed
// because tolower is undefined for negative char values.
bool sameNoCase(const char *a, const std::string &b) {
    if (!a) return false;
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    // Both strings must end together, otherwise "Side" would match "Sides".
    return !a[i] && i == b.size();
}

// A vertex's UV: its polygon-specific value when it has one, else its point value.
template <class PolygonValue, class PointValue>
const float *vertexUV(std::vector<float> &buffer, PolygonValue &&polygonValue, PointValue &&pointValue) {
    // The point value is asked for only when the polygon has none. The buffer is overwritten for
    // the next vertex, which works because Drafter::vertex turns the UV into a pixel at once and
    // keeps no pointer.
    if (polygonValue(buffer.data()) || pointValue(buffer.data())) return buffer.data();
    return nullptr;
}

// ---- Entire Object: every polygon of every layer, through the layers' mesh infos ----
struct LayerVisit {
    LWMeshInfoID mesh;
    Drafter *drafter;
    // One float per dimension of the map, allocated once per layer and reused for its vertices.
    std::vector<float> uv;
};

// Called by scanPolys for each polygon of the layer; `data` is the LayerVisit. Returning 0 lets
// the scan go on.
size_t visitLayerPolygon(void *data, LWPolID polygon) {
    auto *v = static_cast<LayerVisit *>(data);
    LWMeshInfoID mesh = v->mesh;
    const int size = mesh->polSize(mesh, polygon);
    v->drafter->beginPolygon();
    for (int i = 0; i < size; ++i) {
        LWPntID point = mesh->polVertex(mesh, polygon, i);
        v->drafter->vertex(vertexUV(
            v->uv, [&](float *out) { return mesh->pntVPGet(mesh, point, polygon, out); },
            [&](float *out) { return mesh->pntVGet(mesh, point, out); }));
    }
    v->drafter->endPolygon();
    return 0;
}

void visitEntireObject(const ModuleState &s, const std::string &uvMap, Drafter &drafter) {
    const int layers = s.host.objects->maxLayers(s.object);  // layer indices 0 .. layers - 1
    for (int layer = 0; layer < layers; ++layer) {
        if (!s.host.objects->layerExists(s.object, layer)) continue;
        LWMeshInfoID mesh = s.host.objects->layerMesh(s.object, layer);
        if (!mesh) continue;
        void *map = mesh->pntVLookup(mesh, LWVMAP_TXUV, uvMap.c_str());
        // Selecting the map decides what pntVGet and pntVPGet read in the callback, so it has to
        // come before the scan. It also yields the dimension that sizes the buffer.
        const int dimension = map ? mesh->pntVSelect(mesh, map) : 0;
        if (dimension < 2) continue;  // no UV on this layer: its polygons draw nothing
        LayerVisit visit{mesh, &drafter, std::vector<float>(size_t(dimension))};
        mesh->scanPolys(mesh, visitLayerPolygon, &visit);
    }
}

// ---- Selected polygons and Based on surface: the polygons of the edited mesh ----
struct EditVisit {
    MeshEditOp *op;
    Drafter *drafter;
    int selection;
    // Points into the module state's surface list, which must not change during the scan.
    const std::string *surface;
    std::vector<float> uv;
};

// The polyScan callback, the counterpart of visitLayerPolygon for the edited mesh. An unwanted
// polygon also returns EDERR_NONE, since an error code would end the scan.
EDError visitEditPolygon(void *data, const EDPolygonInfo *info) {
    auto *v = static_cast<EditVisit *>(data);
    const bool wanted = v->selection == kSelectedPolygons ? (info->flags & EDDF_SELECT) != 0
                                                          : sameNoCase(info->surface, *v->surface);
    if (!wanted) return EDERR_NONE;
    MeshEditOp *op = v->op;
    v->drafter->beginPolygon();
    for (int i = 0; i < info->numPnts; ++i) {
        LWPntID point = info->points[i];
        v->drafter->vertex(vertexUV(
            v->uv, [&](float *out) { return op->pointVPGet(op->state, point, info->pol, out); },
            [&](float *out) { return op->pointVGet(op->state, point, out); }));
    }
    v->drafter->endPolygon();
    return EDERR_NONE;
}

// The dimension of a UV map from the host's vertex map list; 0 when the list does not have it.
int uvDimension(const ModuleState &s, const std::string &uvMap) {
    // The name must match exactly, including case, unlike the surface names.
    const int count = s.host.objects->numVMaps(LWVMAP_TXUV);
    for (int i = 0; i < count; ++i) {
        const char *name = s.host.objects->vmapName(LWVMAP_TXUV, i);
        if (name && uvMap == name) return s.host.objects->vmapDim(LWVMAP_TXUV, i);
    }
    return 0;
}

void visitEditedMesh(const ModuleState &s, const Options &o, const std::string &uvMap, Drafter &drafter) {
    // The command pointer is set only while runCommand is running; without it, or when the edit
    // cannot begin, nothing is drawn and `generate` ends with its warning.
    MeshEditOp *op = s.command && s.command->editBegin ? s.command->editBegin(0, 0, OPSEL_USER) : nullptr;
    if (!op) return;
    // pointVSet picks the map that the callback's pointVPGet and pointVGet read. If it fails the
    // dimension is 0, and the scan is skipped.
    const int dimension = op->pointVSet(op->state, nullptr, LWVMAP_TXUV, uvMap.c_str()) ? uvDimension(s, uvMap) : 0;
    if (dimension >= 2) {
        EditVisit visit{op, &drafter, o.selection, &s.surfaces[size_t(o.surface)],
                        std::vector<float>(size_t(dimension))};
        op->polyScan(op->state, visitEditPolygon, &visit, OPLYR_FG);
    }
    // Also reached when the scan was skipped: an edit that has begun must be closed. The polygons
    // are only read, so there is no change to report.
    op->done(op->state, EDERR_NONE, 0);
}

bool fileExists(const std::string &path) {
    // With an error code, a failed query returns false instead of throwing, and so counts as no
    // file.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

// Works on a copy of the options, so a rejected candidate leaves the stored ones alone. Once valid
// they are stored before the overwrite question, and so are kept even if the user answers no.
void generate(ModuleState &s, Options candidate) {
    if (const char *message = validationMessage(candidate)) {
        showError(s, message);
        return;  // the options stay as they were
    }
    // Stale or out-of-range choices fall back to the first entry. The UV map and surface lists are
    // indexed unchecked further down, so each needs at least one entry when it is used.
    if (candidate.uvMap < 0 || size_t(candidate.uvMap) >= s.uvMaps.size()) candidate.uvMap = 0;
    if (candidate.surface < 0 || size_t(candidate.surface) >= s.surfaces.size()) candidate.surface = 0;
    if (candidate.imageType < 0 || size_t(candidate.imageType) >= s.savers.size()) candidate.imageType = 0;
    s.options = candidate;
    Options &o = s.options;

    const std::string path = imagePath(o.directory, o.fileName);
    if (!o.overwriteConfirmed) {
        if (fileExists(path)) {
            const std::string question = "The file \"" + path + "\" already exists. Overwrite?";
            if (!s.host.messages->okCancel("Warning", question.c_str(), nullptr)) return;
        }
        // Set also when no file was there, so a new attempt after a failed create or save does not
        // ask again. A successful save or a new "Save as" choice clears it.
        o.overwriteConfirmed = true;
    }

    LWPixmapID image = s.host.images->create(o.resolution, o.resolution, LWIMTYP_RGB24);
    if (!image) {
        showError(s, "Unable to create image");
        return;
    }
    // Freed on every way out (step 8), also when memory runs out while drawing.
    struct ImageOwner {
        // Declared before the target and the drafter, so it is destroyed after them and the image
        // outlives its users.
        const LWImageUtil &util;
        LWPixmapID image;
        ~ImageOwner() { util.destroy(image); }
    } owner{*s.host.images, image};
    HostImage target(*s.host.images, image);
    // A black background skips the fill and relies on a new image being black.
    if (!(o.background == Rgb{0, 0, 0})) {
        for (int y = 0; y < o.resolution; ++y)
            for (int x = 0; x < o.resolution; ++x) target.set(x, y, o.background);
    }

    Drafter drafter(target, drawSettings(o));
    const std::string &uvMap = s.uvMaps[size_t(o.uvMap)];
    if (o.selection == kEntireObject) visitEntireObject(s, uvMap, drafter);
    else visitEditedMesh(s, o, uvMap, drafter);

    // True also when the lines fell wholly outside the image; such an image is still saved.
    if (drafter.drewAnything()) {
        if (s.host.images->save(image, o.imageType, path.c_str())) {
            showInfo(s, "Image saved");
            // The file now exists, so the next Generate has to ask before replacing it.
            o.overwriteConfirmed = false;
        } else {
            showError(s, "Unable to save file", path.c_str());
        }
    } else {
        showWarning(s, "No polygons mapped to chosen UV Map based on selection criteria.", "So no image has been saved.");
    }
}

}  // namespace uvdrafter
