/*
 * Builds affine frames by probing the host's own transform, and takes a frame apart again into
 * position, rotation and scaling. worldFrame chains level frames from the item outward to its
 * root; localMotionFor undoes the parent's chain and reads the angles with hpbOf. setMotionAt
 * stores a motion in an item's channels. Points are column vectors, so the columns of m are the
 * images of the axes.
 */
#include "lwsim/commands/placement.h"

#include <cmath>

namespace lwsim::commands {

Vec3 Affine::apply(const Vec3 &p) const {
    Vec3 out = t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[size_t(r)] += m[r][c] * p[size_t(c)];
    return out;
}

// The matrix product is outer.m times m, so this frame acts on a point first.
Affine Affine::then(const Affine &outer) const {
    Affine out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double v = 0;
            for (int k = 0; k < 3; ++k) v += outer.m[r][k] * m[k][c];
            out.m[r][c] = v;
        }
    out.t = outer.apply(t);
    return out;
}

bool Affine::inverse(Affine &out) const {
    // Adjugate over determinant. `out` must be a different object, because m and t are still read
    // while it is filled.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // The negated test also rejects a NaN determinant.
    if (!(std::fabs(det) > 1e-300)) return false;
    const double inv = 1.0 / det;
    out.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    out.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    out.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    out.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    out.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    out.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    out.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    out.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    out.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    Vec3 zero{0, 0, 0};
    out.t = zero;
    // Solving p' = m p + t for p gives the translation -(inverse of m) t.
    const Vec3 moved = out.apply(t);
    out.t = {-moved[0], -moved[1], -moved[2]};
    return true;
}

namespace {

// The frame of a level, read off the host's own transform of the origin and the axes.
Affine frameOf(const FrameLevel &level) {
    Affine a;
    Vec3 origin{0, 0, 0};
    localToParent(origin, level);
    a.t = origin;
    for (int c = 0; c < 3; ++c) {
        Vec3 axis{0, 0, 0};
        axis[size_t(c)] = 1.0;
        localToParent(axis, level);
        // Subtracting the moved origin removes the translation and leaves column c of the linear
        // part.
        for (int r = 0; r < 3; ++r) a.m[r][c] = axis[size_t(r)] - origin[size_t(r)];
    }
    return a;
}

}  // namespace

Affine rotationOf(const Vec3 &hpb) { return frameOf(FrameLevel{&hpb, nullptr, nullptr, nullptr, nullptr}); }

Vec3 hpbOf(const double m[3][3]) {
    // R = Ry(h) Rx(p) Rz(b): row 1 is (cp sb, cp cb, -sp), column 2 is (sh cp, -sp, ch cp).
    const double sp = std::clamp(-m[1][2], -1.0, 1.0);
    const double p = std::asin(sp);
    // At a pitch of 90 degrees either way, heading and bank turn about the same axis, so the whole
    // turn goes into the heading, read from column 0, which is (ch, 0, -sh) when bank is 0.
    if (std::fabs(sp) > 1.0 - 1e-12) return {std::atan2(-m[2][0], m[0][0]), p, 0.0};
    return {std::atan2(m[0][2], m[2][2]), p, std::atan2(m[1][0], m[1][1])};
}

Vec3 aimAt(const Vec3 &d) {
    const double flat = std::hypot(d[0], d[2]);
    if (flat == 0.0 && d[1] == 0.0) return {0, 0, 0};
    // Straight up, (0, 1, 0), has flat 0: heading stays 0 and pitch is atan2(-1, 0), or -90
    // degrees, so positive pitch points down.
    return {flat == 0.0 ? 0.0 : std::atan2(d[0], d[2]), std::atan2(-d[1], flat), 0.0};
}

Affine levelFrame(const Motion &motion, const Vec3 &pivot, const Vec3 &pivotRotation) {
    return frameOf(FrameLevel{&motion.rotation, &motion.scaling, &motion.position, &pivot, &pivotRotation});
}

Affine worldFrame(Scene &scene, const Item *item, double t) {
    Affine world;
    const size_t maxLevels = scene.itemCount() + 1;  // a longer chain is a cycle
    size_t levels = 0;
    for (const Item *at = item; at && levels < maxLevels; at = at->parent(), ++levels)
        world = world.then(levelFrame(scene.motion(at, t), at->pivot(), at->pivotRotation()));
    return world;
}

bool localMotionFor(Scene &scene, const Affine &world, const Item *parent, double t, const Vec3 &pivot,
                    const Vec3 &pivotRotation, Motion &out) {
    Affine toLocal;
    // `out` is written only after both inversions succeed, so a false return leaves it untouched.
    if (!worldFrame(scene, parent, t).inverse(toLocal)) return false;
    const Affine local = world.then(toLocal);
    // local = T(position) R(pivot rotation) R(rotation) S(scaling) T(-pivot)
    Affine unpivot;
    if (!rotationOf(pivotRotation).inverse(unpivot)) return false;
    double rs[3][3];  // R(rotation) S(scaling)
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double v = 0;
            for (int k = 0; k < 3; ++k) v += unpivot.m[r][k] * local.m[k][c];
            rs[r][c] = v;
        }
    double rot[3][3];
    for (int c = 0; c < 3; ++c) {
        // A rotation has unit columns, so the length of a column is the scaling of that axis. A
        // zero column takes the identity's instead, avoiding a division by zero.
        const double len = std::sqrt(rs[0][c] * rs[0][c] + rs[1][c] * rs[1][c] + rs[2][c] * rs[2][c]);
        out.scaling[size_t(c)] = len;
        for (int r = 0; r < 3; ++r) rot[r][c] = len > 0 ? rs[r][c] / len : (r == c ? 1.0 : 0.0);
    }
    out.rotation = hpbOf(rot);
    // position = local.t + (linear part) * pivot
    for (int r = 0; r < 3; ++r) {
        // The pivot itself must land on position. With scaling 2, no rotation, pivot x 1 and
        // local.t x 5, position x is 5 + 2 * 1 = 7.
        double v = local.t[size_t(r)];
        for (int c = 0; c < 3; ++c) v += local.m[r][c] * pivot[size_t(c)];
        out.position[size_t(r)] = v;
    }
    return true;
}

void setMotionAt(Item &item, const Motion &motion, double t) {
    const Vec3 *parts[3] = {&motion.position, &motion.rotation, &motion.scaling};
    for (int i = 0; i < kMotionChannels; ++i) {
        const double value = (*parts[i / 3])[size_t(i % 3)];
        Envelope &env = item.motionChannel(i).envelope();
        if (env.keys().size() <= 1) {
            // A lone key keeps its time and shape and changes only its value; both are read before
            // clearKeys drops the key.
            const double at = env.keys().empty() ? t : env.keys().front().time;
            const int shape = env.keys().empty() ? SHAPE_TCB : env.keys().front().shape;
            env.clearKeys();
            env.addKey(at, value, shape);
        } else {
            env.addKey(t, value);
        }
    }
}

}  // namespace lwsim::commands
