// "LW Light Info": type, colour, intensity and the spot cone.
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

double intensity(LWItemID id, LWTime) {
    return guard(0.0, [&] {
        const Item *l = lightOf(id);
        return l ? l->light().intensity : 0.0;
    });
}

// In degrees, as the scene stores them: the modules that read the cone take it so.
void coneAngles(LWItemID id, LWTime, double *radius, double *edge) {
    guard([&] {
        const Item *l = lightOf(id);
        if (radius) *radius = l ? l->light().coneAngle : 0.0;
        if (edge) *edge = l ? l->light().edgeAngle : 0.0;
    });
}

LWLightInfo gLightInfo = {type, color, intensity, coneAngles};

}  // namespace

void *lightInfoRecord() { return &gLightInfo; }

}  // namespace lwsim::services
