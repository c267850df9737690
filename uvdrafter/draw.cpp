#include "uvdrafter/draw.h"

#include <algorithm>
#include <cmath>

namespace uvdrafter {

namespace {
constexpr double kCoordinateLimit = 1099511627776.0;  // 2^40

int64_t toCoordinate(double v) { return int64_t(std::clamp(roundHalfAway(v), -kCoordinateLimit, kCoordinateLimit)); }
}  // namespace

double roundHalfAway(double v) { return std::round(v); }

Drafter::Drafter(PixelTarget &target, const DrawSettings &settings)
    : target_(target), settings_(settings), n_(settings.resolution), s_(settings.resolution - 1) {}

Pixel Drafter::toPixel(double u, double v) const {
    const double s = double(s_);
    return Pixel{toCoordinate(u * s), toCoordinate(s - v * s)};
}

int64_t Drafter::wrapEnd(int64_t c) const {
    if (!settings_.wrap) return c;
    if (c < 0) return c - 1;
    if (c > s_) return c + 1;
    return c;
}

void Drafter::plot(int64_t x, int64_t y, bool mark) {
    if (settings_.wrap) {
        if (x < 0) x += n_;
        else if (x > s_) x -= n_;
        if (y < 0) y += n_;
        else if (y > s_) y -= n_;
    }
    if (x < 0 || y < 0 || x > s_ || y > s_) return;
    const int px = int(x), py = int(y);
    if (settings_.markVertices && target_.get(px, py) == settings_.vertex) return;  // marks stay
    target_.set(px, py, mark ? settings_.vertex : settings_.foreground);
}

void Drafter::line(Pixel a, Pixel b) {
    drawn_ = true;
    const int64_t x1 = wrapEnd(a.x), y1 = wrapEnd(a.y), x2 = wrapEnd(b.x), y2 = wrapEnd(b.y);
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const bool vertical = dx == 0;
    const bool horizontal = !vertical && dy == 0;
    const double m = vertical ? 1000.0 : horizontal ? 0.0 : double(dy) / double(dx);
    const bool marks = settings_.markVertices;
    // Only stepping coordinates in [lo, hi] can land in the image (one wrap at most); the
    // walk keeps its direction, so the order of writes is that of the whole line.
    const int64_t lo = settings_.wrap ? -n_ : 0, hi = settings_.wrap ? s_ + n_ : s_;
    auto walk = [&](int64_t from, int64_t to, auto &&at) {
        const int64_t step = to >= from ? 1 : -1;
        int64_t begin = std::clamp(from, lo, hi), end = std::clamp(to, lo, hi);
        if (step > 0 ? (from > hi || to < lo) : (from < lo || to > hi)) return;
        for (int64_t c = begin;; c += step) {
            at(c);
            if (c == end) break;
        }
    };
    if (std::fabs(m) <= 1.0) {
        walk(x1, x2, [&](int64_t x) {
            const int64_t y = horizontal ? y1 : toCoordinate(double(y1) + double(x - x1) * m);
            plot(x, y, marks && (x == x1 || x == x2));
        });
    } else {
        walk(y1, y2, [&](int64_t y) {
            const int64_t x = vertical ? x1 : toCoordinate(double(x1) + double(y - y1) / m);
            plot(x, y, marks && (y == y1 || y == y2));
        });
    }
}

void Drafter::beginPolygon() {
    count_ = 0;
    lines_ = 0;
    firstHas_ = prevHas_ = anyHas_ = false;
}

void Drafter::vertex(const float *uv) {
    const bool has = uv && std::isfinite(uv[0]) && std::isfinite(uv[1]);
    Pixel p = has ? toPixel(uv[0], uv[1]) : Pixel{};
    if (count_++ == 0) {
        firstHas_ = has;
        first_ = p;
    }
    if (has) {
        if (prevHas_) {
            line(prev_, p);
            ++lines_;
        }
        prev_ = p;  // the last vertex that had a UV
        anyHas_ = true;
    }
    prevHas_ = has;
}

void Drafter::endPolygon() {
    if (prevHas_ && firstHas_) {
        line(prev_, first_);  // the closing line (one pixel for a one-vertex polygon)
    } else if (lines_ == 0 && anyHas_) {
        // No line: the mapped vertex shows as a point, also when it is not the last one.
        line(prev_, prev_);
    }
}

}  // namespace uvdrafter
