// "LW Light Info": type, colour (times intensity) and the spot cone.
#include "lwhost/items.h"
#include "lwsim/services/records.h"

namespace lwsim::services {

namespace {

Item *lightOf(LWItemID id) {
    Item *item = itemOf(id);
    return item && item->kind() == ItemKind::Light ? item : nullptr;
}

int type(LWItemID id) {
    return guard(0, [&] {
        const Item *l = lightOf(id);
        return l ? l->light().type : 0;
    });
}

void color(LWItemID id, LWTime, LWDVector rgb) {
    guard([&] {
        put(rgb, Vec3{0, 0, 0});
        const Item *l = lightOf(id);
        if (!l) return;
        const LightSettings &s = l->light();
        put(rgb, Vec3{s.color[0] * s.intensity, s.color[1] * s.intensity, s.color[2] * s.intensity});
    });
}

// In degrees, as the scene stores them: the modules that read the cone take it so.
void coneAngles(LWItemID id, double *radius, double *edge) {
    guard([&] {
        const Item *l = lightOf(id);
        if (radius) *radius = l ? l->light().coneAngle : 0.0;
        if (edge) *edge = l ? l->light().edgeAngle : 0.0;
    });
}

// The simulated scene has no ambient light, shadows, light flags or range.
void ambient(LWTime, LWDVector rgb) { put(rgb, Vec3{0, 0, 0}); }
int shadowType(LWItemID) { return LWLSHAD_OFF; }
unsigned int flags(LWItemID) { return 0u; }
double range(LWItemID) { return 0.0; }

LWLightInfo gLightInfo = {
    .ambient = ambient, .type = type, .color = color, .shadowType = shadowType, .coneAngles = coneAngles,
    .flags = flags, .range = range,
};

}  // namespace

void *lightInfoRecord() { return &gLightInfo; }

}  // namespace lwsim::services
