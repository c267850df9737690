/*
 * Draws lines into an RGB image with a depth value kept beside each pixel. A camera-space line is
 * cut at the near plane before projection, since projecting divides by depth, and then goes on to
 * the screen-space routine. That routine trims it to the image and steps along it, and each step
 * goes through the depth-tested plot. The overlay path writes colour alone, so it neither reads
 * nor changes the stored depths.
 */
#include "lwsim/render/canvas.h"

#include <algorithm>
#include <cmath>

namespace lwsim::render {

namespace {

bool finite(const Vec3 &p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Liang-Barsky: narrows [t0, t1] to where p + t d lies within [lo, hi].
bool clipAxis(double p, double d, double lo, double hi, double &t0, double &t1) {
    // A line parallel to this axis would divide by zero below; it is inside the range along its
    // whole length or not at all, so t0 and t1 stay as they are.
    if (d == 0) return p >= lo && p <= hi;
    double a = (lo - p) / d, b = (hi - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

}  // namespace

Canvas::Canvas(int width, int height, Rgb background)
    : image_(width, height), inverseDepth_(size_t(width) * size_t(height), 0.0f) {
    for (size_t i = 0; i + 2 < image_.rgb.size(); i += 3) {
        image_.rgb[i] = background.r;
        image_.rgb[i + 1] = background.g;
        image_.rgb[i + 2] = background.b;
    }
}

bool Canvas::line(const ViewCamera &camera, const Vec3 &a, const Vec3 &b, Rgb colour) {
    if (!finite(a) || !finite(b)) return false;
    if (a[2] < kNearPlane && b[2] < kNearPlane) return false;
    Vec3 p = a, q = b;
    auto cut = [](const Vec3 &front, const Vec3 &behind) {
        const double t = (kNearPlane - front[2]) / (behind[2] - front[2]);
        return Vec3{front[0] + t * (behind[0] - front[0]), front[1] + t * (behind[1] - front[1]), kNearPlane};
    };
    // At most one cut happens: both ends behind was rejected above, and a cut end lands exactly on
    // kNearPlane, so it passes the second test. The divisor is never zero, as the ends lie on
    // different sides of the plane.
    if (p[2] < kNearPlane) p = cut(q, p);
    if (q[2] < kNearPlane) q = cut(p, q);
    return screenLine(camera.project(p), camera.project(q), colour);
}

bool Canvas::screenLine(ScreenPoint a, ScreenPoint b, Rgb colour) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    // Pixel (i, j) covers [i, i + 1) x [j, j + 1).
    const double maxX = std::nextafter(double(width()), 0.0), maxY = std::nextafter(double(height()), 0.0);
    // The upper limits are the largest doubles below the sizes, so flooring a clipped x in a 640
    // pixel image gives 639 at most, not 640.
    if (!clipAxis(a.x, dx, 0.0, maxX, t0, t1) || !clipAxis(a.y, dy, 0.0, maxY, t0, t1)) return false;
    const ScreenPoint p{a.x + t0 * dx, a.y + t0 * dy, a.inverseDepth + t0 * (b.inverseDepth - a.inverseDepth)};
    const ScreenPoint q{a.x + t1 * dx, a.y + t1 * dy, a.inverseDepth + t1 * (b.inverseDepth - a.inverseDepth)};
    // Within the image now: at most one step a pixel of the longer side.
    const double span = std::max(std::fabs(q.x - p.x), std::fabs(q.y - p.y));
    // A span of 2.5 gives 3 steps and 4 plots; a span of 0 gives no steps and a single plot.
    const long steps = long(std::ceil(span));
    for (long i = 0; i <= steps; ++i) {
        const double t = steps ? double(i) / double(steps) : 0.0;
        plot(int(std::floor(p.x + t * (q.x - p.x))), int(std::floor(p.y + t * (q.y - p.y))),
             p.inverseDepth + t * (q.inverseDepth - p.inverseDepth), colour);
    }
    return true;
}

void Canvas::plot(int x, int y, double inverseDepth, Rgb colour) {
    if (!image_.contains(x, y)) return;
    float &depth = inverseDepth_[size_t(y) * size_t(width()) + size_t(x)];
    const float d = float(inverseDepth);
    // Larger 1 / z is nearer. Equal depths overwrite, so the later line wins, and a line at
    // inverse depth 0 can still mark untouched pixels.
    if (d < depth) return;  // something nearer is there
    depth = d;
    uint8_t *px = image_.pixel(x, y);
    px[0] = colour.r;
    px[1] = colour.g;
    px[2] = colour.b;
    ++drawn_;
}

void Canvas::overlay(int x, int y, Rgb colour) {
    if (!image_.contains(x, y)) return;
    uint8_t *px = image_.pixel(x, y);
    px[0] = colour.r;
    px[1] = colour.g;
    px[2] = colour.b;
}

}  // namespace lwsim::render
