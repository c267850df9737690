// "LW Item Info 2" and "LW Item Info 3": the item list, links, names and parameter queries.
#include "lwhost/items.h"
#include "lwhost/module.h"
#include "lwsim/services/records.h"

namespace lwsim::services {

namespace {

// Two versions of the item table are served by one set of functions, which turn an item id into a
// scene item, ask the item or the scene, and turn any resulting item back into an id. A module
// starts with first or firstChild and goes on with next or nextChild until it gets LWITEM_NULL.
// Ids that do not resolve give null, zero or, for type, -1.
Scene *scene() { return SceneServices::currentScene(); }

// When the type is not one of these four, out is left unset, so callers must test the result
// before using it.
bool kindOf(LWItemType type, ItemKind &out) {
    switch (type) {
    case LWI_OBJECT: out = ItemKind::Object; return true;
    case LWI_LIGHT: out = ItemKind::Light; return true;
    case LWI_CAMERA: out = ItemKind::Camera; return true;
    case LWI_BONE: out = ItemKind::Bone; return true;
    default: return false;
    }
}

LWItemID first(LWItemType type, LWItemID object) {
    return guard(LWITEM_NULL, [&] {
        ItemKind kind;
        Scene *s = scene();
        if (!s || !kindOf(type, kind)) return LWITEM_NULL;
        const Item *owner = nullptr;
        // Bones are listed per object, so the second argument must name an object. For the other
        // kinds it is ignored and owner stays null.
        if (kind == ItemKind::Bone) {
            owner = itemOf(object);
            if (!owner || owner->kind() != ItemKind::Object) return LWITEM_NULL;
        }
        return idOf(s->first(kind, owner));
    });
}

LWItemID next(LWItemID id) {
    return guard(LWITEM_NULL, [&] {
        const Item *item = itemOf(id);
        return item ? idOf(scene()->next(item)) : LWITEM_NULL;
    });
}

LWItemID firstChild(LWItemID parent) {
    return guard(LWITEM_NULL, [&] {
        const Item *item = itemOf(parent);
        return item ? idOf(scene()->firstChild(item)) : LWITEM_NULL;
    });
}

LWItemID nextChild(LWItemID parent, LWItemID prev) {
    return guard(LWITEM_NULL, [&] {
        const Item *p = itemOf(parent);
        const Item *c = itemOf(prev);
        // Both ids must resolve, so a walk over children has to start with firstChild, not with a
        // null prev.
        return p && c ? idOf(scene()->nextChild(p, c)) : LWITEM_NULL;
    });
}

LWItemID parent(LWItemID id) {
    return guard(LWITEM_NULL, [&] {
        const Item *item = itemOf(id);
        return item ? idOf(item->parent()) : LWITEM_NULL;
    });
}

LWItemID target(LWItemID id) {
    return guard(LWITEM_NULL, [&] {
        const Item *item = itemOf(id);
        return item ? idOf(item->target()) : LWITEM_NULL;
    });
}

LWItemID goal(LWItemID id) {
    return guard(LWITEM_NULL, [&] {
        const Item *item = itemOf(id);
        return item ? idOf(item->goal()) : LWITEM_NULL;
    });
}

// An unknown item answers -1, which is no type.
LWItemType type(LWItemID id) {
    return guard(-1, [&] {
        const Item *item = itemOf(id);
        // The direct cast needs the ItemKind values to equal the LWI_ codes, although kindOf maps
        // them one by one in the other direction. A new kind has to keep both in step.
        return item ? LWItemType(item->kind()) : -1;
    });
}

// The text is not copied, so the pointer lasts no longer than the item's name string; a module
// that needs it later must make its own copy.
const char *name(LWItemID id) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const Item *item = itemOf(id);
        return item ? item->name().c_str() : nullptr;
    });
}

// An unknown item or code leaves zeros.
void param(LWItemID id, LWItemParam code, LWTime t, LWDVector out) {
    guard([&] {
        if (!out) return;
        // Zeros go in before the lookup, so each early way out leaves a defined vector.
        put(out, Vec3{0, 0, 0});
        const Item *item = itemOf(id);
        // The range test relies on the parameter codes being contiguous from LWIP_POSITION to
        // LWIP_PIVOT_ROT; codes outside it never reach the scene.
        if (item && code >= LWIP_POSITION && code <= LWIP_PIVOT_ROT) put(out, scene()->param(item, code, t));
    });
}

// The host keeps no motion limits: no axis is limited.
unsigned int limits(LWItemID, LWItemParam, LWDVector min, LWDVector max) {
    put(min, Vec3{0, 0, 0});
    put(max, Vec3{0, 0, 0});
    return 0;
}

LWChanGroupID chanGroup(LWItemID id) {
    return guard<LWChanGroupID>(nullptr, [&]() -> LWChanGroupID {
        Item *item = itemOf(id);
        return item ? idOf(&item->channels()) : nullptr;
    });
}

unsigned int flags(LWItemID id) {
    return guard(0u, [&] {
        const Item *item = itemOf(id);
        if (!item) return 0u;
        // The active bit is removed first because the next line alone decides it; a stray one in
        // ikFlags would otherwise make an inactive bone look active.
        unsigned int f = item->ikFlags() & ~unsigned(LWITEMF_ACTIVE);
        // The kind is tested first, so bone settings are read only from bones. Other kinds always
        // count as active.
        if (item->kind() != ItemKind::Bone || item->bone().active) f |= LWITEMF_ACTIVE;
        return f;
    });
}

double goalStrength(LWItemID id, LWTime) {
    return guard(0.0, [&] {
        const Item *item = itemOf(id);
        return item ? item->goalStrength() : 0.0;
    });
}

// Position and scale are driven by their keys; rotation by the item's controllers.
void controller(LWItemID id, LWItemParam param, int ctrl[3]) {
    if (!ctrl) return;
    // Set before the lookup, so an unknown item, or any parameter but rotation, answers 0 on all
    // three axes.
    ctrl[0] = ctrl[1] = ctrl[2] = 0;
    guard([&] {
        const Item *item = itemOf(id);
        if (item && param == LWIP_ROTATION)
            for (int axis = 0; axis < 3; ++axis) ctrl[axis] = item->controller(axis);
    });
}

const char *server(LWItemID id, const char *className, int index) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        Item *item = itemOf(id);
        if (!item || !className) return nullptr;
        // Motion handlers are asked first; displacement handlers are asked, with the same index,
        // only when those give no name.
        if (const char *n = serverAt(item->motionHandlers(), className, index)) return n;
        return serverAt(item->displacementHandlers(), className, index);
    });
}

// Tags are not kept by the simulated scene: there are none to read, and setting one is ignored.
const char *getTag(LWItemID, int) { return nullptr; }
void setTag(LWItemID, int, const char *) {}

// Applied servers are never disabled or hidden here.
unsigned int serverFlags(LWItemID, const char *, int) { return 0u; }

// No item looks ahead along its path.
LWTime lookAhead(LWItemID) { return 0.0; }

// Inverse kinematics here has no stiffness.
void stiffness(LWItemID, LWItemParam, LWDVector out) { put(out, Vec3{0, 0, 0}); }

// The interface's move and rotate locks of the item: bits X/H 1, Y/P 2, Z/B 4.
unsigned int axisLocks(LWItemID id, LWItemParam param) {
    return guard(0u, [&] {
        const Item *item = itemOf(id);
        if (!item) return 0u;
        // The bits add up: an item with X and Z locked for moving answers 1 + 4 = 5. Parameters
        // other than position and rotation, scale among them, answer 0.
        if (param == LWIP_POSITION) return item->moveLocks();
        if (param == LWIP_ROTATION) return item->rotateLocks();
        return 0u;
    });
}

LWItemInfo gItemInfo = {
    .first = first, .next = next, .firstChild = firstChild, .nextChild = nextChild, .parent = parent,
    .target = target, .goal = goal, .type = type, .name = name, .param = param, .limits = limits,
    .getTag = getTag, .setTag = setTag, .chanGroup = chanGroup, .server = server, .serverFlags = serverFlags,
    .controller = controller,
};
// Repeats the entries of gItemInfo and adds more at the end, so a change to a shared function
// reaches users of both tables, and a function put in one is not picked up by the other.
LWItemInfo3 gItemInfo3 = {
    .first = first, .next = next, .firstChild = firstChild, .nextChild = nextChild, .parent = parent,
    .target = target, .goal = goal, .type = type, .name = name, .param = param, .limits = limits,
    .getTag = getTag, .setTag = setTag, .chanGroup = chanGroup, .server = server, .serverFlags = serverFlags,
    .controller = controller, .flags = flags, .lookAhead = lookAhead, .goalStrength = goalStrength,
    .stiffness = stiffness, .axisLocks = axisLocks,
};

}  // namespace

void *itemInfoRecord() { return &gItemInfo; }
void *itemInfo3Record() { return &gItemInfo3; }

}  // namespace lwsim::services
