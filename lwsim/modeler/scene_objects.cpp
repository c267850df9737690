// "Scene Objects 3" in Modeler: the one loaded object and its layers (1-based numbers).
#include "lwhost/sceneobjects.h"
#include "lwsim/modeler/modeler_session.h"
#include "lwsim/modeler/records.h"

namespace lwsim {

namespace {

ModelerSession *session(int obj) {
    ModelerSession *s = ModelerSession::current();
    return s && s->hasObject() && obj == 0 ? s : nullptr;
}

// Index into the mesh's layers of a 1-based layer number, or -1.
long layerIndex(ModelerSession &s, int layer) {
    const auto &layers = s.mesh().layers;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].number + 1 == layer) return long(i);
    return -1;
}

int numObjects() { return guard(0, [] { return session(0) ? 1 : 0; }); }
const char *filename(int obj) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        auto *s = session(obj);
        return s && !s->objectPath().empty() ? s->objectPath().c_str() : nullptr;
    });
}
const char *userName(int obj) {
    return guard<const char *>(nullptr, [&] { return session(obj) ? session(obj)->objectName().c_str() : nullptr; });
}
int numPoints(int obj) { return guard(0, [&] { return session(obj) ? int(session(obj)->mesh().pointCount()) : 0; }); }
int numPolygons(int obj) {
    return guard(0, [&] { return session(obj) ? int(session(obj)->mesh().polygonCount()) : 0; });
}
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
LWMeshInfoID layerMesh(int obj, int layer) {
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

}  // namespace

void *sceneObjectsRecord() {
    static LWObjectFuncs3 record{numObjects, filename,    userName,    userName,  numPoints,
                                 numPolygons, maxLayers, layerExists, layerMesh, layerName};
    return &record;
}

}  // namespace lwsim
