#include "lwsim/render/view_camera.h"

#include <algorithm>

namespace lwsim::render {

namespace {
double dot(const Vec3 &a, const Vec3 &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
}  // namespace

ViewCamera::ViewCamera(const Affine &world, double zoom, double frameAspect, int imageWidth, int imageHeight)
    : position_(world.origin),
      right_(normalized(world.axis[0])),
      up_(normalized(world.axis[1])),
      forward_(normalized(world.axis[2])),
      zoom_(zoom),
      aspect_(frameAspect > 0 ? frameAspect : 1.0),
      width_(imageWidth),
      height_(imageHeight),
      centerX_(imageWidth / 2.0),
      centerY_(imageHeight / 2.0) {
    // A camera scaled to nothing keeps the world's axes rather than seeing one point.
    if (length(right_) == 0 || length(up_) == 0 || length(forward_) == 0) {
        right_ = {1, 0, 0};
        up_ = {0, 1, 0};
        forward_ = {0, 0, 1};
    }
    // The largest frame of that aspect the image holds.
    halfHeight_ = std::min(imageHeight / 2.0, imageWidth / (2.0 * aspect_));
}

Vec3 ViewCamera::toCamera(const Vec3 &world) const {
    const Vec3 d{world[0] - position_[0], world[1] - position_[1], world[2] - position_[2]};
    return {dot(d, right_), dot(d, up_), dot(d, forward_)};
}

ScreenPoint ViewCamera::project(const Vec3 &c) const {
    const double s = zoom_ * halfHeight_ / c[2];
    return {centerX_ + c[0] * s, centerY_ - c[1] * s, 1.0 / c[2]};
}

}  // namespace lwsim::render
