// The drawing core: UV coordinates to pixels, the line rasteriser with its vertex marks and
// wrap rule, and the walk over a polygon's vertices that decides which lines are drawn.
// Plain C++ over a pixel target, so the module, the tests and the benchmark share it.
#pragma once

#include <cstdint>

namespace uvdrafter {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// Where the pixels go. Coordinates handed to set and get are always inside the image.
class PixelTarget {
public:
    virtual ~PixelTarget() = default;
    virtual void set(int x, int y, Rgb colour) = 0;
    virtual Rgb get(int x, int y) const = 0;
};

struct DrawSettings {
    int resolution = 256;   // N: the image is N x N
    bool wrap = false;
    bool markVertices = false;
    Rgb foreground{255, 255, 255};
    Rgb vertex{255, 0, 0};
};

struct Pixel {
    int64_t x = 0, y = 0;
};

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3).
double roundHalfAway(double v);

class Drafter {
public:
    Drafter(PixelTarget &target, const DrawSettings &settings);

    // x = u * S, y = S - v * S, each rounded half away from zero (S = N - 1). Coordinates are
    // kept within +-2^40 so that absurd values cannot overflow; nothing drawn changes by that.
    Pixel toPixel(double u, double v) const;

    // A line from a to b (end points before the wrap rule); a == b draws one pixel.
    void line(Pixel a, Pixel b);

    // One polygon: its vertices in order, each with its UV (null when it has none). A vertex
    // whose UV is not a finite number counts as one without. Consecutive mapped vertices are
    // joined; the last joins the first when both are mapped; a polygon that drew no line
    // shows its last mapped vertex as a point.
    void beginPolygon();
    void vertex(const float *uv);
    void endPolygon();

    // Whether at least one line or point was drawn (inside the image or not).
    bool drewAnything() const { return drawn_; }
    void reset() { drawn_ = false; }

private:
    void plot(int64_t x, int64_t y, bool mark);
    int64_t wrapEnd(int64_t c) const;

    PixelTarget &target_;
    DrawSettings settings_;
    int64_t n_, s_;
    bool drawn_ = false;
    // Polygon walk.
    int count_ = 0;
    int lines_ = 0;
    bool firstHas_ = false, prevHas_ = false, anyHas_ = false;
    Pixel first_, prev_;
};

}  // namespace uvdrafter
