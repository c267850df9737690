// "LW Object Info 3": an object's file, mesh counts and dissolve.
#include "lwhost/items.h"
#include "lwsim/services/records.h"

namespace lwsim::services {

namespace {

// Object queries go through one lookup that accepts an id only if it names an item of kind Object,
// so a light or camera id is treated like an unknown one. File, mesh and dissolve come from the
// object's settings, and the remaining entries answer fixed empty values.
Item *objectOf(LWItemID id) {
    Item *item = itemOf(id);
    return item && item->kind() == ItemKind::Object ? item : nullptr;
}

// Null objects have no file.
const char *filename(LWItemID id) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const Item *o = objectOf(id);
        // An empty path also answers null, so callers see one form of "no file" and never an empty
        // string.
        if (!o || o->isNull() || o->object().path.empty()) return nullptr;
        return o->object().path.c_str();
    });
}

int numPoints(LWItemID id) {
    return guard(0, [&] {
        const Item *o = objectOf(id);
        // An object can be without a mesh, which counts as 0 points.
        return o && o->object().mesh ? o->object().mesh->numPoints() : 0;
    });
}

int numPolygons(LWItemID id) {
    return guard(0, [&] {
        const Item *o = objectOf(id);
        return o && o->object().mesh ? o->object().mesh->numPolygons() : 0;
    });
}

double dissolve(LWItemID id, LWTime) {
    return guard(0.0, [&] {
        const Item *o = objectOf(id);
        return o ? o->object().dissolve : 0.0;
    });
}

LWMeshInfoID meshInfo(LWItemID id, int) {
    return guard<LWMeshInfoID>(nullptr, [&]() -> LWMeshInfoID {
        const Item *o = objectOf(id);
        // Every call makes a new mesh info, so repeated queries each need their own release.
        return o && o->object().mesh ? o->object().mesh->newMeshInfo() : nullptr;  // the caller destroys it
    });
}

// Shadows, object flags, fog and the displacement and clip maps are not simulated.
unsigned int shadowOpts(LWItemID) { return 0u; }
unsigned int flags(LWItemID) { return 0u; }
double fog(LWItemID, LWTime) { return 0.0; }
// Fills both the dispMap and clipMap entries.
LWTextureID noMap(LWItemID) { return nullptr; }

LWObjectInfo gObjectInfo = {
    .filename = filename, .numPoints = numPoints, .numPolygons = numPolygons, .shadowOpts = shadowOpts,
    .dissolve = dissolve, .meshInfo = meshInfo, .flags = flags, .fog = fog, .dispMap = noMap, .clipMap = noMap,
};

}  // namespace

void *objectInfoRecord() { return &gObjectInfo; }

}  // namespace lwsim::services
