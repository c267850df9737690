// "LW Bone Info" and "LW Bone Info 3": rest position, rotation and length, limits and the
// deformation settings.
#include "lwhost/items.h"
#include "lwsim/services/records.h"

namespace lwsim::services {

namespace {

Item *boneOf(LWItemID id) {
    Item *item = itemOf(id);
    return item && item->kind() == ItemKind::Bone ? item : nullptr;
}

unsigned int flags(LWItemID id) {
    return guard(0u, [&] {
        const Item *b = boneOf(id);
        return b && b->bone().active ? unsigned(LWBONEF_ACTIVE) : 0u;
    });
}

// Position and rotation codes give the rest values; anything else gives zeros.
void restParam(LWItemID id, LWItemParam code, LWDVector out) {
    guard([&] {
        put(out, Vec3{0, 0, 0});
        const Item *b = boneOf(id);
        if (!b) return;
        if (code == LWIP_POSITION) put(out, b->bone().restPosition);
        else if (code == LWIP_ROTATION) put(out, b->bone().restRotation);
    });
}

double restLength(LWItemID id) {
    return guard(0.0, [&] {
        const Item *b = boneOf(id);
        return b ? b->bone().restLength : 0.0;
    });
}

void limits(LWItemID id, double *inner, double *outer) {
    guard([&] {
        const Item *b = boneOf(id);
        if (inner) *inner = b ? b->bone().innerLimit : 0.0;
        if (outer) *outer = b ? b->bone().outerLimit : 0.0;
    });
}

// Weight maps, strength, falloff and the deformation settings are not simulated: no map,
// full strength, the first falloff and no compensation or flexing.
const char *weightMap(LWItemID) { return nullptr; }
double strength(LWItemID id) {
    return guard(0.0, [&] { return boneOf(id) ? 1.0 : 0.0; });
}
int falloff(LWItemID) { return 0; }
void noAmounts(LWItemID, double *self, double *parent) {
    if (self) *self = 0.0;
    if (parent) *parent = 0.0;
}

LWBoneInfo gBoneInfo = {
    .flags = flags, .restParam = restParam, .restLength = restLength, .limits = limits, .weightMap = weightMap,
};
LWBoneInfo3 gBoneInfo3 = {
    .flags = flags, .restParam = restParam, .restLength = restLength, .limits = limits, .weightMap = weightMap,
    .strength = strength, .falloff = falloff, .jointComp = noAmounts, .muscleFlex = noAmounts,
};

}  // namespace

void *boneInfoRecord() { return &gBoneInfo; }
void *boneInfo3Record() { return &gBoneInfo3; }

}  // namespace lwsim::services
