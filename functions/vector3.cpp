/*
 * Point and vector arithmetic on arrays of three doubles, changed in place, built up to a pair of
 * transforms between an item's frame and its parent's. The three elementary rotations are chained
 * by rotateBPH, and unrotateHPB runs the chain backwards with negated angles. localToParent and
 * parentToLocal use these two and must mirror each other step for step, so a change of order in
 * one needs the reverse change in the other. The FrameValues overloads only unpack the struct. No
 * state is kept between calls.
 */
#include "functions/vector3.h"

#include <cmath>

namespace vantrix {

namespace {

// Elementary rotations; an angle of exactly 0 leaves the point as it is.
void rotateZ(double p[3], double a) {
    if (a == 0.0) return;
    // Both results are computed before either is stored, because each needs the old p[0] and p[1].
    // A quarter turn takes (1, 0, 0) to (0, 1, 0).
    const double c = std::cos(a), s = std::sin(a);
    const double x = c * p[0] - s * p[1], y = s * p[0] + c * p[1];
    p[0] = x;
    p[1] = y;
}

void rotateX(double p[3], double a) {
    if (a == 0.0) return;
    const double c = std::cos(a), s = std::sin(a);
    const double y = c * p[1] - s * p[2], z = s * p[1] + c * p[2];
    p[1] = y;
    p[2] = z;
}

void rotateY(double p[3], double a) {
    if (a == 0.0) return;
    const double c = std::cos(a), s = std::sin(a);
    // The minus sits on the z row here, so a quarter turn takes +z to +x: (0, 0, 1) becomes (1, 0,
    // 0).
    const double x = c * p[0] + s * p[2], z = -s * p[0] + c * p[2];
    p[0] = x;
    p[2] = z;
}

// Angles are stored h, p, b but applied from the last index to the first: bank about z, pitch
// about x, heading about y. Rotations do not commute, so the order is part of the result.
void rotateBPH(double p[3], const double hpb[3]) {
    rotateZ(p, hpb[2]);
    rotateX(p, hpb[1]);
    rotateY(p, hpb[0]);
}

void unrotateHPB(double p[3], const double hpb[3]) {
    rotateY(p, -hpb[0]);
    rotateX(p, -hpb[1]);
    rotateZ(p, -hpb[2]);
}

}  // namespace

double distance3(const double a[3], const double b[3]) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    const double sq = dx * dx + dy * dy + dz * dz;
    // A squared distance of 0 or 1 is its own root and skips the square root.
    return (sq == 0.0 || sq == 1.0) ? sq : std::sqrt(sq);
}

double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

int normalize3(double v[3]) {
    const double sq = dot3(v, v);
    // The limit is on the squared length, so vectors shorter than 1e-5 are left alone; this also
    // keeps the division below away from zero.
    if (sq < 1e-10) return 0;
    const double len = std::sqrt(sq);
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
    return 1;
}

void midpoint3(const double a[3], const double b[3], double out[3]) {
    // Each component is read before it is written, so out may be the same array as a or b.
    for (int i = 0; i < 3; ++i) out[i] = (a[i] + b[i]) / 2.0;
}

void negate3(double v[3]) {
    for (int i = 0; i < 3; ++i) v[i] = -v[i];
}

void localToParent(double point[3], const double rotation[3], const double scaling[3], const double position[3],
                   const double pivot[3], const double pivotRotation[3]) {
    // With pivot 1, scaling 2, position 5 and no rotation on an axis, 3 becomes (3 - 1) * 2 + 5 =
    // 9. The pivot is not added back afterwards.
    if (pivot)
        for (int i = 0; i < 3; ++i) point[i] -= pivot[i];
    if (scaling)
        for (int i = 0; i < 3; ++i) point[i] *= scaling[i];
    if (rotation) rotateBPH(point, rotation);
    if (pivotRotation) rotateBPH(point, pivotRotation);
    if (position)
        for (int i = 0; i < 3; ++i) point[i] += position[i];
}

void localToParent(double point[3], const FrameValues &f) {
    // All five arguments have the same pointer type, so a swapped pair would still compile.
    localToParent(point, f.rotation, f.scaling, f.position, f.pivot, f.pivotRotation);
}

int parentToLocal(double point[3], const double rotation[3], const double scaling[3], const double position[3],
                  const double pivot[3], const double pivotRotation[3]) {
    // Tested before the point is touched, since the steps below change it in place and a later
    // return would leave it half converted.
    if (scaling && (scaling[0] == 0.0 || scaling[1] == 0.0 || scaling[2] == 0.0)) return 0;
    if (position)
        for (int i = 0; i < 3; ++i) point[i] -= position[i];
    // The pivot rotation was applied last going up, so it is undone first.
    if (pivotRotation) unrotateHPB(point, pivotRotation);
    if (rotation) unrotateHPB(point, rotation);
    if (scaling)
        for (int i = 0; i < 3; ++i) point[i] /= scaling[i];
    if (pivot)
        for (int i = 0; i < 3; ++i) point[i] += pivot[i];
    return 1;
}

int parentToLocal(double point[3], const FrameValues &f) {
    return parentToLocal(point, f.rotation, f.scaling, f.position, f.pivot, f.pivotRotation);
}

}  // namespace vantrix
