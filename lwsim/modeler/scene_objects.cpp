// "Scene Objects 3" in Modeler: the one loaded object, its layers (by the layer numbers of
// the file, which count from 0) and its vertex map list.
#include "lwhost/sceneobjects.h"
#include "lwsim/modeler/modeler_session.h"
#include "lwsim/modeler/records.h"

#include <algorithm>
#include <vector>

namespace lwsim {

namespace {

// Object 0 is the only one, and it exists only while the current session has an object. Every
// other case gives null, which the functions below turn into 0 or a null pointer.
ModelerSession *session(int obj) {
    ModelerSession *s = ModelerSession::current();
    return s && s->hasObject() && obj == 0 ? s : nullptr;
}

// Index into the mesh's layers of a layer number, or -1.
long layerIndex(ModelerSession &s, int layer) {
    const auto &layers = s.mesh().layers;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].number == layer) return long(i);
    // Layer numbers may have gaps, so number and index differ: with layers numbered 0 and 4,
    // number 4 is index 1 and number 2 gives -1.
    return -1;
}

// The vertex maps of a type (0: every type) in list order.
std::vector<lwo::VMapListEntry> vmapsOf(LWID type) {
    // The list is built anew on each call, so an index holds only as long as the object's vertex
    // maps do not change.
    std::vector<lwo::VMapListEntry> out;
    ModelerSession *s = session(0);
    if (!s) return out;
    for (const lwo::VMapListEntry &e : lwo::vertexMapList(s->mesh()))
        if (type == 0 || e.type == type) out.push_back(e);
    return out;
}

int numObjects() { return guard(0, [] { return session(0) ? 1 : 0; }); }
// The text belongs to the session and must not be kept across a load. An object with an empty path
// gives null.
const char *filename(int obj) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        auto *s = session(obj);
        return s && !s->objectPath().empty() ? s->objectPath().c_str() : nullptr;
    });
}
const char *userName(int obj) {
    return guard<const char *>(nullptr, [&] { return session(obj) ? session(obj)->objectName().c_str() : nullptr; });
}
// One more than the highest layer number, not the count of layers. Layers numbered 0 and 4 give 5,
// so a caller that walks the numbers must ask layerExists for each.
int maxLayers(int obj) {
    return guard(0, [&] {
        int top = 0;
        if (auto *s = session(obj))
            for (const auto &l : s->mesh().layers) top = std::max(top, l.number + 1);
        return top;
    });
}
int layerExists(int obj, int layer) {
    return guard(0, [&] { return session(obj) && layerIndex(*session(obj), layer) >= 0 ? 1 : 0; });
}
// Modules pass the layer number while the session wants the index, so the number is translated
// first.
LWMeshInfo *layerMesh(int obj, int layer) {
    return guard<LWMeshInfoID>(nullptr, [&]() -> LWMeshInfoID {
        auto *s = session(obj);
        long i = s ? layerIndex(*s, layer) : -1;
        return i >= 0 ? s->layerMesh(size_t(i)) : nullptr;
    });
}
const char *layerName(int obj, int layer) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        auto *s = session(obj);
        long i = s ? layerIndex(*s, layer) : -1;
        return i >= 0 ? s->mesh().layers[size_t(i)].name.c_str() : nullptr;
    });
}

void pivotPoint(int obj, int layer, LWFVector pos) {
    if (!pos) return;
    // Cleared before the lookup, so an unknown object or layer leaves the origin in pos and not
    // old data.
    pos[0] = pos[1] = pos[2] = 0.0f;
    guard([&] {
        auto *s = session(obj);
        long i = s ? layerIndex(*s, layer) : -1;
        if (i < 0) return;
        const auto &pivot = s->mesh().layers[size_t(i)].pivot;
        for (int k = 0; k < 3; ++k) pos[k] = pivot[size_t(k)];
    });
}

// No visibility is kept, so each layer that exists counts as visible.
int layerVis(int obj, int layer) { return layerExists(obj, layer); }

int numVMaps(LWID type) {
    // Clamped so that the conversion to int cannot turn negative.
    return guard(0, [&] { return int(std::min<size_t>(vmapsOf(type).size(), size_t(INT32_MAX))); });
}
// The index counts only maps of the given type. In a list of weight, UV, weight, the weight map
// with index 1 is the third entry overall.
const char *vmapName(LWID type, int index) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const auto maps = vmapsOf(type);
        return index >= 0 && size_t(index) < maps.size() ? maps[size_t(index)].name->c_str() : nullptr;
    });
}
int vmapDim(LWID type, int index) {
    return guard(0, [&] {
        const auto maps = vmapsOf(type);
        return index >= 0 && size_t(index) < maps.size() ? maps[size_t(index)].dimension : 0;
    });
}
// The index here runs over maps of all types, so it matches vmapName and vmapDim only when those
// are called with type 0.
LWID vmapType(int index) {
    return guard(LWID(0), [&] {
        const auto maps = vmapsOf(0);
        return index >= 0 && size_t(index) < maps.size() ? maps[size_t(index)].type : LWID(0);
    });
}

}  // namespace

void *sceneObjectsRecord() {
    // The one object of Modeler is its own reference name.
    static LWObjectFuncs record{
        .numObjects = numObjects, .filename = filename, .maxLayers = maxLayers, .layerExists = layerExists,
        .pivotPoint = pivotPoint, .layerMesh = layerMesh, .numVMaps = numVMaps, .vmapName = vmapName,
        .vmapDim = vmapDim, .vmapType = vmapType, .layerName = layerName, .layerVis = layerVis,
        .userName = userName, .refName = userName,
    };
    // One record serves the whole process. It holds no session data, as its functions look up the
    // current session on each call.
    return &record;
}

}  // namespace lwsim
