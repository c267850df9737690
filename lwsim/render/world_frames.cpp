/*
 * Turns each item's motion into an affine map by probing localToParent with four points: the
 * origin and three unit tips. These maps are then composed from the nearest placed ancestor down
 * to the requested item. Results stay in frames_ for the life of the object, so items with common
 * ancestors reuse them, and a motion changed later is not picked up.
 */
#include "lwsim/render/world_frames.h"

#include "lwsim/model/transform.h"

#include <cmath>
#include <vector>

namespace lwsim::render {

Affine Affine::after(const Affine &inner) const {
    Affine out;
    out.origin = apply(inner.origin);
    // Axes are directions, so they go through the linear part only; apply would add the origin to
    // them.
    for (int i = 0; i < 3; ++i) out.axis[i] = applyLinear(inner.axis[i]);
    return out;
}

Affine levelFrame(const Item &item, const Motion &m) {
    const FrameLevel level{&m.rotation, &m.scaling, &m.position, &item.pivot(), &item.pivotRotation()};
    auto moved = [&](Vec3 p) {
        localToParent(p, level);
        return p;
    };
    Affine a;
    a.origin = moved({0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        Vec3 unit{};
        unit[size_t(i)] = 1.0;
        const Vec3 tip = moved(unit);
        // Subtracting the mapped origin leaves the direction: an origin at (5, 0, 0) and an x tip
        // at (7, 0, 0) give axis 0 = (2, 0, 0).
        for (int k = 0; k < 3; ++k) a.axis[i][size_t(k)] = tip[size_t(k)] - a.origin[size_t(k)];
    }
    return a;
}

const Affine &WorldFrames::of(const Item *item) {
    if (auto it = frames_.find(item); it != frames_.end()) return it->second;
    // The chain up to the first item already placed (or the root), at most one level per item.
    std::vector<const Item *> chain;
    const size_t limit = scene_.itemCount() + 1;
    for (const Item *at = item; at && !frames_.count(at) && chain.size() < limit; at = at->parent()) chain.push_back(at);
    // Runs from the outermost item inward, so that a parent in the chain is stored before its
    // child looks it up.
    for (size_t k = chain.size(); k-- > 0;) {
        const Item *at = chain[k];
        const Affine local = levelFrame(*at, scene_.motion(at, time_));
        const Item *parent = at->parent();
        auto placed = parent ? frames_.find(parent) : frames_.end();
        frames_[at] = placed != frames_.end() ? placed->second.after(local) : local;
    }
    return frames_[item];
}

double length(const Vec3 &v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

Vec3 normalized(const Vec3 &v) {
    const double l = length(v);
    // Written as a negated test so that a NaN length is caught along with zero.
    if (!(l > 0) || !std::isfinite(l)) return {0, 0, 0};
    return {v[0] / l, v[1] / l, v[2] / l};
}

}  // namespace lwsim::render
