// The lists built at the start of a run and the option defaults that depend on them.
#include "uvdrafter/module_state.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace uvdrafter {

namespace {

// The order must follow the Selection enum, because options.selection is both an enum value and an
// index into this list.
constexpr const char *kSelectionNames[] = {"Selected polygons", "Based on surface", "Entire Object"};
constexpr const char *kDefaultSaver = "LW_BMP24(.bmp)";

// Keeps names in the order they are first met and ignores null. The search is linear, so the cost
// of each call grows with the number of distinct names.
void addOnce(std::vector<std::string> &list, const char *name) {
    if (name && std::find(list.begin(), list.end(), name) == list.end()) list.emplace_back(name);
}

bool buildSavers(ModuleState &s) {
    s.savers.clear();
    const int count = s.host.images->saverCount();
    for (int i = 0; i < count; ++i) {
        const char *name = s.host.images->saverName(i);
        // A saver without a name still takes a slot, so that an index in this list stays equal to
        // the host's saver index.
        s.savers.emplace_back(name ? name : "");
    }
    return !s.savers.empty();
}

// The scene object whose name or file name is the object State Query reports.
bool findObject(ModuleState &s) {
    // Cleared first so that a failed search can't leave the previous run's index behind; the loop
    // also uses the negative value as its "not found yet" condition.
    s.object = -1;
    const char *current = s.host.state->object();
    if (!current) return false;
    const int count = s.host.objects->numObjects();
    for (int i = 0; i < count && s.object < 0; ++i) {
        const char *name = s.host.objects->userName(i);
        const char *file = s.host.objects->filename(i);
        if ((name && std::strcmp(name, current) == 0) || (file && std::strcmp(file, current) == 0)) s.object = i;
    }
    return s.object >= 0;
}

// Calls fn for each existing layer that has a mesh. It needs s.object to be set, and fn has no way
// to end the walk early.
template <class Fn>
void forEachLayerMesh(const ModuleState &s, Fn &&fn) {
    const int layers = s.host.objects->maxLayers(s.object);  // layer indices 0 .. layers - 1
    for (int layer = 0; layer < layers; ++layer) {
        // Layer numbers can have gaps, so a missing layer is skipped and doesn't end the loop.
        if (!s.host.objects->layerExists(s.object, layer)) continue;
        if (LWMeshInfoID mesh = s.host.objects->layerMesh(s.object, layer)) fn(mesh);
    }
}

struct PointProbe {
    LWMeshInfoID mesh;
    std::vector<float> value;  // the map's dimension: the host writes that many
};

// Scan callback: a nonzero result ends the scan at the first point that has a value, and
// buildUVMaps reads that result as "mapped".
size_t hasValue(void *data, LWPntID point) {
    auto *probe = static_cast<PointProbe *>(data);
    return probe->mesh->pntVGet(probe->mesh, point, probe->value.data()) ? 1 : 0;
}

// The TXUV maps of the host's vertex map list with a value on at least one point of one of
// the object's layers (the list is every loaded object's; only a value says a map is ours).
bool buildUVMaps(ModuleState &s) {
    s.uvMaps.clear();
    const int count = s.host.objects->numVMaps(LWVMAP_TXUV);
    for (int i = 0; i < count; ++i) {
        const char *name = s.host.objects->vmapName(LWVMAP_TXUV, i);
        if (!name || std::find(s.uvMaps.begin(), s.uvMaps.end(), name) != s.uvMaps.end()) continue;
        bool mapped = false;
        forEachLayerMesh(s, [&](LWMeshInfoID mesh) {
            // Once one layer has a mapped point the answer is known, so the remaining layers
            // return here without a scan.
            if (mapped) return;
            void *map = mesh->pntVLookup(mesh, LWVMAP_TXUV, name);
            // Selecting the map does two jobs: it makes this the map that pntVGet reads during the
            // scan, and it gives the dimension that sizes the probe's buffer. A map not found in
            // this mesh counts as dimension 0 and is passed over, as is anything with fewer than
            // the two values U and V need.
            const int dimension = map ? mesh->pntVSelect(mesh, map) : 0;
            if (dimension < 2) return;
            PointProbe probe{mesh, std::vector<float>(size_t(dimension))};
            mapped = mesh->scanPoints(mesh, hasValue, &probe) != 0;
        });
        if (mapped) s.uvMaps.emplace_back(name);
    }
    return !s.uvMaps.empty();
}

struct SurfaceScan {
    LWMeshInfoID mesh;
    std::vector<std::string> *names;
};

size_t addSurface(void *data, LWPolID polygon) {
    auto *scan = static_cast<SurfaceScan *>(data);
    // Many polygons share a surface, so addOnce reduces their tags to one entry per name, across
    // all layers.
    addOnce(*scan->names, scan->mesh->polTag(scan->mesh, polygon, LWPTAG_SURF));
    // Zero keeps the scan going; stopping early would lose surfaces used only by later polygons.
    return 0;
}

bool buildSurfaces(ModuleState &s) {
    s.surfaces.clear();
    forEachLayerMesh(s, [&](LWMeshInfoID mesh) {
        SurfaceScan scan{mesh, &s.surfaces};
        mesh->scanPolys(mesh, addSurface, &scan);
    });
    return !s.surfaces.empty();
}

bool buildSelections(ModuleState &s) {
    s.selections.assign(std::begin(kSelectionNames), std::end(kSelectionNames));
    return !s.selections.empty();
}

// Position of the first exact, case-sensitive match, or -1 when the name is null or absent.
// applyDefaults turns that -1 into 0 with std::max.
int indexOf(const std::vector<std::string> &list, const char *name) {
    if (!name) return -1;
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : int(it - list.begin());
}

// The host's "Images" directory, or its parent when it does not exist.
std::string defaultDirectory(const ModuleState &s) {
    const char *images = s.host.directories("Images");
    if (!images) return {};
    std::filesystem::path dir(images);
    std::error_code ec;
    // The error_code overload doesn't throw, so a path that can't be examined is treated like one
    // that doesn't exist.
    if (std::filesystem::is_directory(dir, ec)) return dir.string();
    return dir.parent_path().string();
}

}  // namespace

// Runs the steps in table order and stops at the first failure, leaving the later lists as they
// were. findObject has to come before the UV map and surface steps, since both walk the layers of
// s.object.
bool buildLists(ModuleState &s) {
    struct Step {
        bool (*build)(ModuleState &);
        const char *failure;
    };
    static constexpr Step kSteps[] = {
        {buildSavers, "Cannot initialise image format list"},
        {findObject, "Cannot initialise object list"},
        {buildUVMaps, "No UV textures for this object"},
        {buildSurfaces, "Cannot initialise surface list"},
        {buildSelections, "Cannot initialise selection list"},
    };
    for (const Step &step : kSteps)
        if (!step.build(s)) {
            showError(s, step.failure);
            return false;
        }
    return true;
}

// Expects buildLists to have succeeded: falling back to index 0 is valid only because the lists
// are then not empty.
void applyDefaults(ModuleState &s) {
    Options &o = s.options;
    // Tests the position only, not the name behind it. With three surfaces, a kept index of 2
    // stays, while 4 is replaced by the current surface, or by 0 if that isn't listed.
    auto inRange = [](int i, const std::vector<std::string> &list) { return i >= 0 && size_t(i) < list.size(); };
    LWID currentType = 0;
    const int currentUV = indexOf(s.uvMaps, s.host.state->vmap(LWM_VMAP_TEXTURE, &currentType));
    const int currentSurface = indexOf(s.surfaces, s.host.state->surface());
    const int bmp = indexOf(s.savers, kDefaultSaver);
    if (!s.optionsSet) {
        o = Options{};
        o.uvMap = std::max(currentUV, 0);
        o.surface = std::max(currentSurface, 0);
        o.imageType = std::max(bmp, 0);
        o.directory = defaultDirectory(s);
        s.optionsSet = true;
        return;
    }
    // Options stay from the last run; an index the new lists lack takes its default.
    if (!inRange(o.uvMap, s.uvMaps)) o.uvMap = std::max(currentUV, 0);
    if (!inRange(o.surface, s.surfaces)) o.surface = std::max(currentSurface, 0);
    if (!inRange(o.imageType, s.savers)) o.imageType = std::max(bmp, 0);
    // The selection list is the same in every run, so this checks against the enum's bounds and
    // not a list size.
    if (o.selection < kSelectedPolygons || o.selection > kEntireObject) o.selection = kSelectedPolygons;
}

}  // namespace uvdrafter
