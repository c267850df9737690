// An image with a depth buffer, and the lines drawn into it: a line between two points of the
// camera's frame is cut at the near plane, projected, cut at the image border and drawn pixel
// by pixel, each pixel only where nothing nearer was drawn before (1 / z interpolated along
// the line on screen, which is exact under perspective).
#pragma once

#include "lwsim/formats/images/image.h"
#include "lwsim/render/view_camera.h"

#include <cstdint>
#include <vector>

namespace lwsim::render {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

class Canvas {
public:
    Canvas(int width, int height, Rgb background);

    images::Image &image() { return image_; }
    const images::Image &image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }

    // A line between two camera-space points; false when no part of it is in front of the
    // near plane or inside the image. Non-finite points draw nothing.
    bool line(const ViewCamera &camera, const Vec3 &a, const Vec3 &b, Rgb colour);
    // A line on screen, depth-tested; cut at the image border.
    bool screenLine(ScreenPoint a, ScreenPoint b, Rgb colour);
    // One pixel, depth-tested (outside the image: nothing).
    void plot(int x, int y, double inverseDepth, Rgb colour);
    // One pixel over everything (text, frame marks).
    void overlay(int x, int y, Rgb colour);
    // Pixels drawn so far (depth test passed).
    uint64_t pixelsDrawn() const { return drawn_; }

private:
    images::Image image_;
    std::vector<float> inverseDepth_;  // 0: nothing drawn
    uint64_t drawn_ = 0;
};

}  // namespace lwsim::render
