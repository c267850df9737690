// "LWM: State Query 3": the current object, layers, surface and vertex maps.
#include "lwsim/modeler/modeler_session.h"
#include "lwsim/modeler/records.h"

namespace lwsim {

namespace {

ModelerSession *session() {
    ModelerSession *s = ModelerSession::current();
    return s && s->hasObject() ? s : nullptr;
}

int numLayers() { return guard(0, [] { return session() ? int(session()->mesh().layers.size()) : 0; }); }

unsigned int layerMask(int which) {
    return guard(0u, [&] {
        ModelerSession *s = session();
        if (!s) return 0u;
        unsigned int mask = 0;
        for (size_t i = 0; i < s->mesh().layers.size(); ++i) {
            int n = s->mesh().layers[i].number;
            if (n < 0 || n >= 32 || !layerInMode(*s, i, which)) continue;
            mask |= 1u << n;
        }
        return mask;
    });
}

const char *surface() {
    return guard<const char *>(nullptr, []() -> const char * {
        ModelerSession *s = session();
        return s && !s->currentSurface().empty() ? s->currentSurface().c_str() : nullptr;
    });
}

const char *object() {
    return guard<const char *>(nullptr, []() -> const char * {
        ModelerSession *s = session();
        if (!s) return nullptr;
        return s->objectPath().empty() ? s->objectName().c_str() : s->objectPath().c_str();
    });
}

const char *vmap(LWID type) {
    return guard<const char *>(nullptr, [&] { return session() ? session()->currentVMap(type) : nullptr; });
}

}  // namespace

void *stateQueryRecord() {
    static LWStateQueryFuncs record{numLayers, layerMask, surface, object, vmap};
    return &record;
}

}  // namespace lwsim
