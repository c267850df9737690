// Displacement handlers: once per time each handler hears the new time, then moves every
// point of the object's mesh in scan order.
#include "lwsim/model/scene.h"

#include "lwhost/meshes.h"

#include <vector>

namespace lwsim {

namespace {

struct PointScan {
    std::vector<LWPntID> ids;
};

// A non-zero return ends the scan, which holds the number of points within the int range.
size_t collect(void *data, LWPntID id) {
    auto *scan = static_cast<PointScan *>(data);
    if (scan->ids.size() >= size_t(INT32_MAX)) return 1;
    scan->ids.push_back(id);
    return 0;
}

}  // namespace

// The result is in scan order. It is empty for null, for an item that is not an object and for an
// object without a usable mesh; with no enabled handler it is the base positions.
std::vector<Vec3> Scene::deformedPoints(const Item *object, double t) {
    std::vector<Vec3> points;
    if (!object || object->kind() != ItemKind::Object || !object->object().mesh) return points;
    LWMeshInfoID info = object->object().mesh->meshInfo();
    if (!info || !info->scanPoints || !info->pntBasePos) return points;
    PointScan scan;
    info->scanPoints(info, collect, &scan);
    // The base positions are kept apart from the moving ones: each handler gets the untouched
    // point in oPos and the result of the handlers before it in source. If a point starts at x = 1
    // and the first handler adds 2, the second sees oPos 1 and source 3.
    std::vector<Vec3> base(scan.ids.size());
    for (size_t i = 0; i < scan.ids.size(); ++i) {
        float p[3] = {0, 0, 0};
        info->pntBasePos(info, scan.ids[i], p);
        base[i] = {p[0], p[1], p[2]};
    }
    points = base;

    // The object's frames from itself up to the root, for handlers that work in world space.
    std::vector<const Item *> chain;
    // The size limit ends the walk even if the parents formed a loop.
    for (const Item *at = object; at && chain.size() <= itemCount(); at = at->parent()) chain.push_back(at);
    std::vector<Motion> motions;
    // motions runs parallel to chain and must be filled before either conversion is called.
    auto toWorld = [&](Vec3 p) {
        for (size_t k = 0; k < chain.size(); ++k)
            localToParent(p, FrameLevel{&motions[k].rotation, &motions[k].scaling, &motions[k].position,
                                        &chain[k]->pivot(), &chain[k]->pivotRotation()});
        return p;
    };
    auto toLocal = [&](Vec3 p) {
        // The reverse of toWorld: the root's frame is undone first and the object's own last.
        for (size_t k = chain.size(); k-- > 0;)
            parentToLocal(p, FrameLevel{&motions[k].rotation, &motions[k].scaling, &motions[k].position,
                                        &chain[k]->pivot(), &chain[k]->pivotRotation()});
        return p;
    };

    const int frame = frameAt(t);
    auto &handlers = const_cast<Item *>(object)->displacementHandlers();
    for (const auto &h : handlers) {
        if (!h->enabled) continue;
        const bool world = (h->flags() & LWDMF_WORLD) != 0;
        // The motions are evaluated once, for the first enabled world-space handler, and reused by
        // later ones; without such a handler they cost nothing.
        if (world && motions.empty())
            for (const Item *at : chain) motions.push_back(motion(at, t));
        h->newTime(frame, t);
        for (size_t i = 0; i < points.size(); ++i) {
            LWDisplacementAccess access{};
            const Vec3 o = world ? toWorld(base[i]) : base[i];
            const Vec3 s = world ? toWorld(points[i]) : points[i];
            for (int k = 0; k < 3; ++k) {
                access.oPos[k] = o[size_t(k)];
                access.source[k] = s[size_t(k)];
            }
            access.point = scan.ids[i];
            access.info = info;
            h->evaluateDisplacement(&access);
            // The handler moves the point by writing source, which is taken back into the object's
            // space before the next handler sees it.
            const Vec3 moved{access.source[0], access.source[1], access.source[2]};
            points[i] = world ? toLocal(moved) : moved;
        }
    }
    return points;
}

}  // namespace lwsim
