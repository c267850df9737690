// "LWM: State Query 3": the current object, layers, surface and vertex maps.
#include "lwsim/modeler/modeler_session.h"
#include "lwsim/modeler/records.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace lwsim {

namespace {

ModelerSession *session() {
    ModelerSession *s = ModelerSession::current();
    return s && s->hasObject() ? s : nullptr;
}

int numLayers() { return guard(0, [] { return session() ? int(session()->mesh().layers.size()) : 0; }); }

unsigned int layerMask(EltOpLayer which) {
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

// Point count of the layers and their bounds (x0 x1 y0 y1 z0 z1; zeros without points).
unsigned int bbox(EltOpLayer which, double *minmax) {
    return guard(0u, [&] {
        if (minmax)
            for (int i = 0; i < 6; ++i) minmax[i] = 0.0;
        ModelerSession *s = session();
        if (!s) return 0u;
        size_t count = 0;
        for (size_t i = 0; i < s->mesh().layers.size(); ++i) {
            if (!layerInMode(*s, i, which)) continue;
            for (const auto &p : s->mesh().layers[i].points) {
                for (int k = 0; minmax && k < 3; ++k) {
                    double &lo = minmax[2 * k], &hi = minmax[2 * k + 1];
                    if (count == 0 || p[size_t(k)] < lo) lo = p[size_t(k)];
                    if (count == 0 || p[size_t(k)] > hi) hi = p[size_t(k)];
                }
                ++count;
            }
        }
        return unsigned(std::min<size_t>(count, UINT32_MAX));
    });
}

// The numbers (1-based, as the user sees them) of the layers, separated by blanks; only the
// current object is known, whatever name is asked for.
const char *layerList(EltOpLayer which, const char *) {
    static thread_local std::string text;
    return guard<const char *>(nullptr, [&]() -> const char * {
        ModelerSession *s = session();
        if (!s) return nullptr;
        text.clear();
        for (size_t i = 0; i < s->mesh().layers.size(); ++i) {
            if (!layerInMode(*s, i, which)) continue;
            if (!text.empty()) text += ' ';
            text += std::to_string(s->mesh().layers[i].number + 1);
        }
        return text.c_str();
    });
}

// Selection mode 0 (points) and symmetry off: the simulated Modeler has no other modes.
int mode(int) { return 0; }

// The current map of a kind: weight, texture (UV) or morph.
const char *vmap(int which, LWID *type) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const LWID kinds[] = {LWVMAP_WGHT, LWVMAP_TXUV, LWVMAP_MORF};
        if (type) *type = 0;
        if (which < 0 || which > 2 || !session()) return nullptr;
        const char *name = session()->currentVMap(kinds[which]);
        if (name && type) *type = kinds[which];
        return name;
    });
}

}  // namespace

void *stateQueryRecord() {
    static LWStateQueryFuncs record{
        .numLayers = numLayers, .layerMask = layerMask, .surface = surface, .bbox = bbox, .layerList = layerList,
        .object = object, .mode = mode, .vmap = vmap,
    };
    return &record;
}

}  // namespace lwsim
