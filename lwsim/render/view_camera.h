// The view through a camera: world points into the camera's frame (x right, y up, z forward
// along its line of sight) and onto the pixels of an image. The camera's frame (its width
// over height, with the pixel aspect) is fitted into the image and centred; the zoom factor
// is the focal length over half the frame's height, so a point at height y and depth z lands
// zoom * y / z half-heights above the centre.
#pragma once

#include "lwsim/render/world_frames.h"

namespace lwsim::render {

// Nothing nearer than this (in scene units, along the line of sight) is drawn.
inline constexpr double kNearPlane = 1e-3;

struct ScreenPoint {
    double x = 0, y = 0;   // pixels, from the image's top left corner
    double inverseDepth = 0;  // 1 / z
};

class ViewCamera {
public:
    // `world`: the camera's frame in world space (its axes are normalised here);
    // `frameAspect`: width over height of the camera's frame.
    ViewCamera(const Affine &world, double zoom, double frameAspect, int imageWidth, int imageHeight);

    Vec3 toCamera(const Vec3 &world) const;
    // The image of a camera-space point in front of the near plane.
    ScreenPoint project(const Vec3 &camera) const;
    // Pixels per scene unit at depth z (z > 0).
    double pixelsPerUnit(double z) const { return zoom_ * halfHeight_ / z; }

    const Vec3 &position() const { return position_; }
    int imageWidth() const { return width_; }
    int imageHeight() const { return height_; }
    // The camera's frame inside the image, in pixels.
    double frameLeft() const { return centerX_ - halfHeight_ * aspect_; }
    double frameTop() const { return centerY_ - halfHeight_; }
    double frameWidth() const { return 2 * halfHeight_ * aspect_; }
    double frameHeight() const { return 2 * halfHeight_; }

private:
    Vec3 position_;
    Vec3 right_, up_, forward_;
    double zoom_, aspect_;
    int width_, height_;
    double centerX_, centerY_, halfHeight_;
};

}  // namespace lwsim::render
