// Vector helpers and the two frame transforms between an item's frame and its parent's.
#pragma once

namespace vantrix {

// A transform level: what the host reports for one item at one time. Null entries are skipped.
struct FrameValues {
    const double *rotation = nullptr;       // h, p, b in radians
    const double *scaling = nullptr;
    const double *position = nullptr;
    const double *pivot = nullptr;
    const double *pivotRotation = nullptr;  // h, p, b in radians
};

double distance3(const double a[3], const double b[3]);
double dot3(const double a[3], const double b[3]);
// Divides v by its length; leaves it and returns 0 when its squared length is below 1e-10.
int normalize3(double v[3]);
void midpoint3(const double a[3], const double b[3], double out[3]);
void negate3(double v[3]);

// Maps a point from the item's frame into its parent's: pivot off, scale, rotate (b, p, h),
// pivot rotation (b, p, h), then translate.
void localToParent(double point[3], const double rotation[3], const double scaling[3], const double position[3],
                   const double pivot[3], const double pivotRotation[3]);
void localToParent(double point[3], const FrameValues &frame);
// The exact inverse; returns 0 and leaves the point unchanged when a scaling factor is 0.
int parentToLocal(double point[3], const double rotation[3], const double scaling[3], const double position[3],
                  const double pivot[3], const double pivotRotation[3]);
int parentToLocal(double point[3], const FrameValues &frame);

}  // namespace vantrix
