// The host's frame transforms: how a point of an item's frame lands in its parent's frame.
// The order is the one the host uses and modules reproduce: pivot off, scale, rotate bank
// about Z, pitch about X, heading about Y, the same for the pivot rotation, then translate.
#pragma once

#include <array>

namespace lwsim {

using Vec3 = std::array<double, 3>;

// One level of the hierarchy at one time. Null members are skipped.
struct FrameLevel {
    const Vec3 *rotation = nullptr;       // h, p, b in radians
    const Vec3 *scaling = nullptr;
    const Vec3 *position = nullptr;
    const Vec3 *pivot = nullptr;
    const Vec3 *pivotRotation = nullptr;  // h, p, b in radians
};

void localToParent(Vec3 &point, const FrameLevel &level);
// The inverse; false (point unchanged) when a scaling factor is 0.
bool parentToLocal(Vec3 &point, const FrameLevel &level);

}  // namespace lwsim
