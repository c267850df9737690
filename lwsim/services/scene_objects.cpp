// "Scene Objects 3" and "Scene Objects 4" in Layout: the scene's objects by their 0-based
// place in the object list. Each Layout object shows one layer of its file, the one it loaded.
// Both names answer with the same record.
#include "lwhost/sceneobjects.h"
#include "lwsim/services/records.h"

#include <string>

namespace lwsim::services {

namespace {

const Item *objectAt(int obj) {
    const Scene *s = SceneServices::currentScene();
    if (!s || obj < 0 || size_t(obj) >= s->objects().size()) return nullptr;
    return s->objects()[size_t(obj)].get();
}

int numObjects() {
    return guard(0, [] {
        const Scene *s = SceneServices::currentScene();
        return s ? int(s->objects().size()) : 0;
    });
}

const char *filename(int obj) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const Item *o = objectAt(obj);
        return o && !o->isNull() && !o->object().path.empty() ? o->object().path.c_str() : nullptr;
    });
}

const char *userName(int obj) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const Item *o = objectAt(obj);
        return o ? o->name().c_str() : nullptr;
    });
}

// The name, with " (n)" for the n-th object of the same name after the first.
const char *refName(int obj) {
    static thread_local std::string text;
    return guard<const char *>(nullptr, [&]() -> const char * {
        const Item *o = objectAt(obj);
        if (!o) return nullptr;
        int same = 0;
        for (int i = 0; i < obj; ++i)
            if (objectAt(i)->name() == o->name()) ++same;
        if (same == 0) return o->name().c_str();
        text = o->name() + " (" + std::to_string(same + 1) + ")";
        return text.c_str();
    });
}

// Layer indices count from 0: the scene's layer number n is index n - 1.
int maxLayers(int obj) {
    return guard(0, [&] {
        const Item *o = objectAt(obj);
        return o && !o->isNull() ? o->object().layer : 0;
    });
}

int layerExists(int obj, int layer) {
    return guard(0, [&] {
        const Item *o = objectAt(obj);
        return o && !o->isNull() && o->object().layer - 1 == layer ? 1 : 0;
    });
}

// Pivots are not kept: every layer turns about its origin.
void pivotPoint(int, int, LWFVector pos) {
    if (pos) pos[0] = pos[1] = pos[2] = 0.0f;
}

LWMeshInfo *layerMesh(int obj, int layer) {
    return guard<LWMeshInfoID>(nullptr, [&]() -> LWMeshInfoID {
        const Item *o = objectAt(obj);
        if (!layerExists(obj, layer) || !o->object().mesh) return nullptr;
        return o->object().mesh->meshInfo();
    });
}

const char *layerName(int, int) { return nullptr; }  // layer names are not kept

int layerVis(int obj, int layer) { return layerExists(obj, layer); }

// Layout keeps no meshes beyond their counts, so its vertex map list is empty.
int numVMaps(LWID) { return 0; }
const char *vmapName(LWID, int) { return nullptr; }
int vmapDim(LWID, int) { return 0; }
LWID vmapType(int) { return 0; }

LWObjectFuncs gObjects = {
    .numObjects = numObjects, .filename = filename, .maxLayers = maxLayers, .layerExists = layerExists,
    .pivotPoint = pivotPoint, .layerMesh = layerMesh, .numVMaps = numVMaps, .vmapName = vmapName,
    .vmapDim = vmapDim, .vmapType = vmapType, .layerName = layerName, .layerVis = layerVis,
    .userName = userName, .refName = refName,
};

}  // namespace

void *sceneObjects3Record() { return &gObjects; }
void *sceneObjects4Record() { return &gObjects; }

}  // namespace lwsim::services
