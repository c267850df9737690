/*
 * Carries a point between an item's frame and its parent's, in place, one hierarchy level per
 * call. localToParent applies the level's steps in order. parentToLocal undoes them last to first,
 * so a point sent through both comes back up to rounding, provided the same level is passed.
 */
#include "lwsim/model/transform.h"

#include <cmath>

namespace lwsim {

namespace {

// An angle of exactly 0 leaves the point untouched, so unrotated items keep exact values.
void rotateZ(Vec3 &p, double a) {
    // The later early returns in rotateX and rotateY serve the same end: sin and cos of a nonzero
    // angle bring in rounding.
    if (a == 0.0) return;
    const double c = std::cos(a), s = std::sin(a);
    // Both results are computed before p is written, since y still needs the old p[0]. A quarter
    // turn takes (1, 0, 0) to (0, 1, 0).
    const double x = c * p[0] - s * p[1], y = s * p[0] + c * p[1];
    p[0] = x;
    p[1] = y;
}

void rotateX(Vec3 &p, double a) {
    if (a == 0.0) return;
    const double c = std::cos(a), s = std::sin(a);
    const double y = c * p[1] - s * p[2], z = s * p[1] + c * p[2];
    p[1] = y;
    p[2] = z;
}

void rotateY(Vec3 &p, double a) {
    if (a == 0.0) return;
    const double c = std::cos(a), s = std::sin(a);
    // The signs are the reverse of rotateZ's, so a positive heading turns +Z towards +X: a quarter
    // turn takes (0, 0, 1) to (1, 0, 0).
    const double x = c * p[0] + s * p[2], z = -s * p[0] + c * p[2];
    p[0] = x;
    p[2] = z;
}

void rotate(Vec3 &p, const Vec3 &hpb) {
    rotateZ(p, hpb[2]);
    rotateX(p, hpb[1]);
    rotateY(p, hpb[0]);
}

// Rotations about different axes don't commute, so the inverse needs the reversed order as well as
// the negated angles.
void unrotate(Vec3 &p, const Vec3 &hpb) {
    rotateY(p, -hpb[0]);
    rotateX(p, -hpb[1]);
    rotateZ(p, -hpb[2]);
}

}  // namespace

void localToParent(Vec3 &point, const FrameLevel &l) {
    if (l.pivot)
        for (int i = 0; i < 3; ++i) point[i] -= (*l.pivot)[i];
    if (l.scaling)
        for (int i = 0; i < 3; ++i) point[i] *= (*l.scaling)[i];
    if (l.rotation) rotate(point, *l.rotation);
    if (l.pivotRotation) rotate(point, *l.pivotRotation);
    if (l.position)
        for (int i = 0; i < 3; ++i) point[i] += (*l.position)[i];
}

bool parentToLocal(Vec3 &point, const FrameLevel &l) {
    // Tested before the first change to the point, which is what keeps it intact on failure.
    if (l.scaling && ((*l.scaling)[0] == 0.0 || (*l.scaling)[1] == 0.0 || (*l.scaling)[2] == 0.0)) return false;
    if (l.position)
        for (int i = 0; i < 3; ++i) point[i] -= (*l.position)[i];
    if (l.pivotRotation) unrotate(point, *l.pivotRotation);
    if (l.rotation) unrotate(point, *l.rotation);
    if (l.scaling)
        for (int i = 0; i < 3; ++i) point[i] /= (*l.scaling)[i];
    if (l.pivot)
        for (int i = 0; i < 3; ++i) point[i] += (*l.pivot)[i];
    return true;
}

}  // namespace lwsim
