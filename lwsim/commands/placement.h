// Where items are: affine frames built from the host's transform order, the world frame of
// an item, and the local motion that puts an item at a given world frame under a parent
// (parent in place, skelegon conversion, pivot rotation).
#pragma once

#include "lwsim/model/scene.h"

namespace lwsim::commands {

// p' = m p + t.
struct Affine {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t{0, 0, 0};

    Vec3 apply(const Vec3 &p) const;
    Affine then(const Affine &outer) const;  // outer after this
    bool inverse(Affine &out) const;         // false when singular
};

// Rotation matrix of heading, pitch, bank in the host's order (bank, then pitch, then heading).
Affine rotationOf(const Vec3 &hpb);
// Heading, pitch and bank of a pure rotation matrix (bank 0 at the pitch poles).
Vec3 hpbOf(const double m[3][3]);
// Heading and pitch that turn +Z onto a direction (bank 0).
Vec3 aimAt(const Vec3 &direction);

// The frame of one level: the item's motion at t with its pivot and pivot rotation.
Affine levelFrame(const Motion &motion, const Vec3 &pivot, const Vec3 &pivotRotation);
// Item frame to world at time t (evaluated motion up the parent chain).
Affine worldFrame(Scene &scene, const Item *item, double t);

// The local motion that gives `world` under `parent` (null: world) for an item with that
// pivot and pivot rotation. False when the parent's frame cannot be inverted.
bool localMotionFor(Scene &scene, const Affine &world, const Item *parent, double t, const Vec3 &pivot,
                    const Vec3 &pivotRotation, Motion &out);

// Writes a motion into the item's channels at time t: a channel with at most one key gets
// that one key, one with more keys gets (or changes) a key at t.
void setMotionAt(Item &item, const Motion &motion, double t);

}  // namespace lwsim::commands
