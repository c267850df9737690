// Where the items of a scene are at one time: each item's frame in world space as an affine
// map (origin and the images of its three unit axes), evaluated through the scene's motion
// (keys, channel handlers, motion handlers) level by level up the hierarchy.
#pragma once

#include "lwsim/model/scene.h"

#include <unordered_map>

namespace lwsim::render {

struct Affine {
    Vec3 origin{};
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Vec3 apply(const Vec3 &p) const {
        return {origin[0] + p[0] * axis[0][0] + p[1] * axis[1][0] + p[2] * axis[2][0],
                origin[1] + p[0] * axis[0][1] + p[1] * axis[1][1] + p[2] * axis[2][1],
                origin[2] + p[0] * axis[0][2] + p[1] * axis[1][2] + p[2] * axis[2][2]};
    }
    Vec3 applyLinear(const Vec3 &v) const {
        return {v[0] * axis[0][0] + v[1] * axis[1][0] + v[2] * axis[2][0],
                v[0] * axis[0][1] + v[1] * axis[1][1] + v[2] * axis[2][1],
                v[0] * axis[0][2] + v[1] * axis[1][2] + v[2] * axis[2][2]};
    }
    // this after inner: x -> this(inner(x)).
    Affine after(const Affine &inner) const;
};

class WorldFrames {
public:
    WorldFrames(Scene &scene, double time) : scene_(scene), time_(time) {}
    // The item's frame in world space; an item on a cycle of parents is placed as a root.
    const Affine &of(const Item *item);
    double time() const { return time_; }

private:
    Scene &scene_;
    double time_;
    std::unordered_map<const Item *, Affine> frames_;
};

// The frame of one level: the item's motion in its parent's frame.
Affine levelFrame(const Item &item, const Motion &motion);

double length(const Vec3 &v);
Vec3 normalized(const Vec3 &v);  // (0, 0, 0) stays

}  // namespace lwsim::render
