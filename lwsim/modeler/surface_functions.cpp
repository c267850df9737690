// "Surface Functions 2" in Modeler: the surfaces of the loaded object, ids 1-based by name order.
#include "lwhost/surfaces.h"
#include "lwsim/modeler/modeler_session.h"
#include "lwsim/modeler/records.h"

#include <vector>

namespace lwsim {

namespace {

ModelerSession *session() {
    ModelerSession *s = ModelerSession::current();
    return s && s->hasObject() ? s : nullptr;
}
// Zero without an object, which also makes indexOf refuse every id. Callers can therefore use
// session() without a null check once count or indexOf has succeeded.
size_t count() { return session() ? session()->surfaceNames().size() : 0; }
// The id is the index plus one in pointer form, so index 0 becomes 1 and null stays free to mean
// no surface. It must not be dereferenced.
LWSurfaceID idOf(size_t i) { return reinterpret_cast<LWSurfaceID>(uintptr_t(i + 1)); }
bool indexOf(LWSurfaceID id, size_t &i) {
    uintptr_t v = reinterpret_cast<uintptr_t>(id);
    // With three surfaces the ids 1 to 3 pass, while 0 and 4 are refused. An id kept across a load
    // is checked against the new list only, so it may name another surface.
    if (v == 0 || v > count()) return false;
    i = size_t(v - 1);
    return true;
}
// A null name stands for the loaded object; otherwise the name must equal its short name or its
// full path, with case counted.
bool isObject(const char *objName) {
    ModelerSession *s = session();
    return s && (!objName || s->objectName() == objName || s->objectPath() == objName);
}

// byName and byObject share this buffer, so a caller that needs both results must copy the first.
std::vector<LWSurfaceID> &listBuffer() {
    static std::vector<LWSurfaceID> list;  // valid until the next byName or byObject
    return list;
}

LWSurfaceID first() { return guard<LWSurfaceID>(nullptr, [] { return count() ? idOf(0) : nullptr; }); }
// The last surface and an invalid id both give null, which ends a walk begun with first.
LWSurfaceID next(LWSurfaceID surf) {
    return guard<LWSurfaceID>(nullptr, [&]() -> LWSurfaceID {
        size_t i;
        return indexOf(surf, i) && i + 1 < count() ? idOf(i + 1) : nullptr;
    });
}
LWSurfaceID *byName(const char *name, const char *objName) {
    return guard<LWSurfaceID *>(nullptr, [&] {
        auto &list = listBuffer();
        list.clear();
        if (name && isObject(objName))
            for (size_t i = 0; i < count(); ++i)
                if (session()->surfaceNames()[i] == name) list.push_back(idOf(i));
        // The null entry ends the list for the caller. It is added even when nothing matched, so
        // the result is then an empty list and not a null pointer.
        list.push_back(nullptr);
        return list.data();
    });
}
LWSurfaceID *byObject(const char *objName) {
    return guard<LWSurfaceID *>(nullptr, [&] {
        auto &list = listBuffer();
        list.clear();
        // Unlike byName, this needs an object name: null gives an empty list.
        if (objName && isObject(objName))
            for (size_t i = 0; i < count(); ++i) list.push_back(idOf(i));
        list.push_back(nullptr);
        return list.data();
    });
}
// The text lives in the session's name list, which a load or the end of a mesh edit replaces, so
// it must not be kept across either.
const char *name(LWSurfaceID surf) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        size_t i;
        return indexOf(surf, i) ? session()->surfaceNames()[i].c_str() : nullptr;
    });
}
const char *sceneObject(LWSurfaceID surf) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        size_t i;
        return indexOf(surf, i) ? session()->objectName().c_str() : nullptr;
    });
}

// Surfaces here are the names the polygons carry: none is made, none has channel settings,
// envelopes, textures, images or a colour map.
LWSurfaceID create(const char *, const char *) { return nullptr; }
int getInt(LWSurfaceID, const char *) { return 0; }
double *getFlt(LWSurfaceID, const char *) { return nullptr; }
LWEnvelopeID getEnv(LWSurfaceID, const char *) { return nullptr; }
LWTextureID getTex(LWSurfaceID, const char *) { return nullptr; }
LWImageID getImg(LWSurfaceID, const char *) { return nullptr; }
LWChanGroupID chanGrp(LWSurfaceID) { return nullptr; }
const char *getColorVMap(LWSurfaceID) { return nullptr; }
void setColorVMap(LWSurfaceID, const char *, int) {}

}  // namespace

void *surfaceFuncsRecord() {
    static LWSurfaceFuncs record{
        .create = create, .first = first, .next = next, .byName = byName, .byObject = byObject, .name = name,
        .sceneObject = sceneObject, .getInt = getInt, .getFlt = getFlt, .getEnv = getEnv, .getTex = getTex,
        .getImg = getImg, .chanGrp = chanGrp, .getColorVMap = getColorVMap, .setColorVMap = setColorVMap,
    };
    return &record;
}

}  // namespace lwsim
