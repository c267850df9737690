// An independent drawing of a UV map, written from the drawing rules for the tests alone:
// a plain pixel array, each line walked over its whole length and clipped pixel by pixel.
#pragma once

#include "lwsim/formats/lwo/mesh.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace reference {

using Colour = std::array<uint8_t, 3>;

// Pixel coordinates run from 0 to n - 1 on both axes. With `marks` on, `put` knows a mark only by
// its colour, so `vertex` must differ from the background.
struct Settings {
    int n = 256;
    bool wrap = false;
    bool marks = false;
    Colour background{0, 0, 0}, foreground{255, 255, 255}, vertex{255, 0, 0};
};

// Pixels are stored row by row, (x, y) at y * n + x. `at` does no range check; callers stay inside
// the image.
struct Canvas {
    int n;
    std::vector<Colour> px;
    Canvas(int size, Colour fill) : n(size), px(size_t(size) * size_t(size), fill) {}
    Colour at(int x, int y) const { return px[size_t(y) * size_t(n) + size_t(x)]; }
};

// Negative values are mirrored before the floor, so -2.5 becomes -3 just as 2.5 becomes 3; floor(v
// + 0.5) alone would give -2.
inline long long halfAway(double v) { return v < 0 ? -(long long)std::floor(-v + 0.5) : (long long)std::floor(v + 0.5); }

// Wrapping moves a coordinate by one image size at most: with n = 256, -1 lands on 255 and 256 on
// 0, while -300 becomes -44 and is dropped by the range check.
inline void put(Canvas &c, const Settings &s, long long x, long long y, bool mark) {
    const long long top = s.n - 1;
    if (s.wrap) {
        x = x < 0 ? x + s.n : x > top ? x - s.n : x;
        y = y < 0 ? y + s.n : y > top ? y - s.n : y;
    }
    if (x < 0 || y < 0 || x > top || y > top) return;
    Colour &p = c.px[size_t(y) * size_t(s.n) + size_t(x)];
    // A mark survives lines drawn over it later, so the order of the polygons cannot hide a
    // vertex.
    if (s.marks && p == s.vertex) return;
    p = mark ? s.vertex : s.foreground;
}

inline void line(Canvas &c, const Settings &s, long long x1, long long y1, long long x2, long long y2) {
    const long long top = s.n - 1;
    // With wrap on, an end outside the image moves one pixel further out: -1 becomes -2, which
    // `put` then shows at n - 2. Ends on the border stay where they are.
    auto shift = [&](long long v) { return !s.wrap ? v : v < 0 ? v - 1 : v > top ? v + 1 : v; };
    x1 = shift(x1), y1 = shift(y1), x2 = shift(x2), y2 = shift(y2);
    long long dx = x2 - x1, dy = y2 - y1;
    // The 1000 only avoids a division by zero; vertical lines take the second branch, which tests
    // dx itself.
    double slope = dx == 0 ? 1000.0 : double(dy) / double(dx);
    if (dx != 0 && std::fabs(slope) <= 1.0) {
        long long step = x2 > x1 ? 1 : -1;
        for (long long x = x1;; x += step) {
            // Computed afresh from the start point, so no error builds up: from (0, 0) to (4, 2)
            // the rows are 0, 1, 1, 2, 2.
            long long y = dy == 0 ? y1 : halfAway(double(y1) + double(x - x1) * slope);
            put(c, s, x, y, s.marks && (x == x1 || x == x2));
            if (x == x2) break;
        }
    } else {
        // Equal end points also come here, with dx == 0, and the loop stops after one pixel.
        long long step = y2 >= y1 ? 1 : -1;
        for (long long y = y1;; y += step) {
            long long x = dx == 0 ? x1 : halfAway(double(x1) + double(y - y1) / slope);
            put(c, s, x, y, s.marks && (y == y1 || y == y2));
            if (y == y2) break;
        }
    }
}

// The UV of vertex `v` of polygon `p` of a layer: polygon-specific first, then the point's.
inline bool uvOf(const lwsim::lwo::Layer &l, const std::string &map, uint32_t p, uint32_t point, double uv[2]) {
    // When no entry matches in either pass, `uv` is left untouched.
    for (const auto &m : l.vmaps)
        if (m.perPolygon && m.type == lwsim::lwo::kUV && m.name == map)
            for (size_t e = m.size(); e-- > 0;)  // the last entry counts
                if (m.points[e] == point && m.polygons[e] == p) {
                    // Values are packed, so entry e starts at e * dimension.
                    uv[0] = m.values[e * size_t(m.dimension)], uv[1] = m.values[e * size_t(m.dimension) + 1];
                    return true;
                }
    for (const auto &m : l.vmaps)
        if (!m.perPolygon && m.type == lwsim::lwo::kUV && m.name == map)
            for (size_t e = m.size(); e-- > 0;)
                if (m.points[e] == point) {
                    uv[0] = m.values[e * size_t(m.dimension)], uv[1] = m.values[e * size_t(m.dimension) + 1];
                    return true;
                }
    return false;
}

// Draws the polygons that `wanted` accepts (layer index, polygon index); returns whether any
// line or point was drawn.
inline bool draw(Canvas &c, const Settings &s, const lwsim::lwo::Mesh &mesh, const std::string &map,
                 const std::function<bool(size_t, size_t)> &wanted) {
    const double S = s.n - 1;
    bool any = false;
    for (size_t li = 0; li < mesh.layers.size(); ++li) {
        const auto &l = mesh.layers[li];
        // A map lookup per vertex is slow but obviously right; the objects are small.
        for (size_t pi = 0; pi < l.polygons.size(); ++pi) {
            if (!wanted(li, pi)) continue;
            auto verts = l.vertices(l.polygons[pi]);
            std::vector<std::array<long long, 2>> px(verts.size());
            std::vector<bool> has(verts.size());
            for (size_t i = 0; i < verts.size(); ++i) {
                double uv[2] = {0, 0};
                has[i] = uvOf(l, map, uint32_t(pi), verts[i], uv);
                // v points up and rows count down: with n = 256, UV (0, 0) becomes pixel (0, 255)
                // and (1, 1) becomes (255, 0).
                if (has[i]) px[i] = {halfAway(uv[0] * S), halfAway(S - uv[1] * S)};
            }
            int lines = 0;
            for (size_t i = 1; i < verts.size(); ++i)
                if (has[i] && has[i - 1]) {
                    line(c, s, px[i - 1][0], px[i - 1][1], px[i][0], px[i][1]);
                    ++lines;
                }
            long lastMapped = -1;
            for (size_t i = 0; i < verts.size(); ++i)
                if (has[i]) lastMapped = long(i);
            // For a one-vertex polygon back and front are the same, so this draws a single pixel.
            if (!verts.empty() && has.back() && has.front()) {
                line(c, s, px.back()[0], px.back()[1], px.front()[0], px.front()[1]);
                // Isolated vertices show only the last one: with vertices 1 and 3 of 0 to 4
                // mapped, just 3 is drawn.
                any = true;
            } else if (lines == 0 && lastMapped >= 0) {
                const auto &p = px[size_t(lastMapped)];
                line(c, s, p[0], p[1], p[0], p[1]);
                any = true;
            }
            any = any || lines > 0;
        }
    }
    return any;
}

}  // namespace reference
