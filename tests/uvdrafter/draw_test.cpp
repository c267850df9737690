// The drawing core: mapping, rasteriser, chain and closing rules, marks and wrap.
#include "uvdrafter/draw.h"
#include "uvdrafter/options.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

using uvdrafter::Drafter;
using uvdrafter::DrawSettings;
using uvdrafter::Pixel;
using uvdrafter::Rgb;

constexpr Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlack{0, 0, 0};

// Records every write in order, and holds the pixels.
class Canvas : public uvdrafter::PixelTarget {
public:
    explicit Canvas(int n) : n_(n) {}
    void set(int x, int y, Rgb c) override {
        // On failure ASSERT_TRUE returns from this method, so a write outside the image fails the
        // test and is not stored. Each test that draws on this canvas thereby checks the clipping
        // as well.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < n_ && y < n_) << x << "," << y;
        pixels[{x, y}] = c;
        ++writes;
    }
    // A pixel that was not written reads as black, just like one painted black. Use drawn() where
    // the difference matters.
    Rgb get(int x, int y) const override {
        auto it = pixels.find({x, y});
        return it == pixels.end() ? kBlack : it->second;
    }
    std::set<std::pair<int, int>> drawn() const {
        std::set<std::pair<int, int>> out;
        for (const auto &[p, c] : pixels) out.insert(p);
        return out;
    }
    std::map<std::pair<int, int>, Rgb> pixels;
    int writes = 0;

private:
    int n_;
};

using Uv = std::optional<std::array<float, 2>>;

// Feeds one polygon through the begin, vertex, end sequence. A vertex without a UV is passed as a
// null pointer and not left out, because the gap decides which lines are drawn.
void drawPolygon(Drafter &d, const std::vector<Uv> &vertices) {
    d.beginPolygon();
    for (const auto &v : vertices) d.vertex(v ? v->data() : nullptr);
    d.endPolygon();
}

TEST(RoundHalfAway, RoundsHalvesAwayFromZero) {
    // The negative halves tell this rule from floor(x + 0.5), which would turn -2.5 into -2.
    const std::pair<double, double> cases[] = {{2.5, 3}, {-2.5, -3}, {0.5, 1}, {-0.5, -1}, {1.4999, 1}, {-1.4999, -1}, {0, 0}};
    for (auto [in, out] : cases) EXPECT_EQ(uvdrafter::roundHalfAway(in), out) << in;
}

TEST(Mapping, UvToPixel) {
    Canvas c(256);
    DrawSettings s;
    Drafter d(c, s);
    struct Case { double u, v; int64_t x, y; };
    // With 256 pixels the scale is 255: x is u * 255 rounded, y is 255 - v * 255 rounded, so v = 1
    // is the top row. UVs outside the unit square give coordinates off the image; they are not
    // clamped here.
    const Case cases[] = {
        {0, 0, 0, 255}, {1, 1, 255, 0}, {0.5, 0.5, 128, 128},  // 127.5 rounds up
        {0.25, 0.75, 64, 64},                                   // 63.75 -> 64, 255 - 191.25 = 63.75 -> 64
        {-0.1, 1.1, -26, -26},                                  // -25.5 -> -26 (away from zero)
    };
    for (const auto &k : cases) {
        Pixel p = d.toPixel(k.u, k.v);
        EXPECT_EQ(p.x, k.x) << k.u;
        EXPECT_EQ(p.y, k.y) << k.v;
    }
}

TEST(Mapping, ResolutionOneMapsEverythingToTheOrigin) {
    Canvas c(1);
    DrawSettings s;
    s.resolution = 1;
    Drafter d(c, s);
    // The scale is 0 for a single pixel, so the three corners fall together and each side shrinks
    // to a point. That still has to count as a drawing.
    drawPolygon(d, {Uv{{0, 0}}, Uv{{1, 0}}, Uv{{0.7f, 0.9f}}});
    EXPECT_TRUE(d.drewAnything());
    EXPECT_EQ(c.drawn(), (std::set<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(c.get(0, 0), kWhite);
}

TEST(Rasteriser, LinesByTable) {
    struct Case {
        const char *what;
        Pixel a, b;
        std::vector<std::pair<int, int>> pixels;
    };
    const Case cases[] = {
        {"point", {3, 4}, {3, 4}, {{3, 4}}},
        {"horizontal", {1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"horizontal backwards", {4, 2}, {1, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"vertical", {5, 1}, {5, 3}, {{5, 1}, {5, 2}, {5, 3}}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        // Shallow: y = 0 + x * 0.5 -> 0, 0.5->1, 1, 1.5->2, 2.
        {"shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        // Shallow downwards: y = 0 - x * 0.5 -> 0, -0.5->-1 ... clipped out; shifted to start at y 4.
        {"shallow down", {0, 4}, {4, 2}, {{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 2}}},
        // Steep: steps y, x = 0 + y / 2 -> 0, 0.5->1, 1, 1.5->2, 2.
        {"steep", {0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {"off the image is clipped", {-3, 1}, {2, 1}, {{0, 1}, {1, 1}, {2, 1}}},
    };
    for (const auto &k : cases) {
        Canvas c(8);
        DrawSettings s;
        s.resolution = 8;
        Drafter d(c, s);
        d.line(k.a, k.b);
        // Compared as a set, so the direction of a line and repeated writes do not matter, only
        // which pixels are covered.
        std::set<std::pair<int, int>> want(k.pixels.begin(), k.pixels.end());
        EXPECT_EQ(c.drawn(), want) << k.what;
    }
}

TEST(Rasteriser, AbsurdCoordinatesStayBounded) {
    Canvas c(16);
    DrawSettings s;
    s.resolution = 16;
    s.wrap = true;
    Drafter d(c, s);
    d.line(d.toPixel(-1e30, 0.5), d.toPixel(1e30, 0.5));  // would be 2^41 steps unclipped
    // v = 0.5 gives 7.5, which rounds to row 8. The line must fill the 16 columns of that row and
    // touch no other.
    EXPECT_EQ(c.drawn().size(), 16u);
    const float nan[2] = {std::nanf(""), 0.5f};
    // Starts the drawing state afresh, so that drewAnything() speaks for the next polygon alone.
    // The canvas keeps its pixels.
    d.reset();
    d.beginPolygon();
    d.vertex(nan);
    d.endPolygon();
    EXPECT_FALSE(d.drewAnything()) << "a UV that is not a number is no UV";
}

TEST(PolygonWalk, ChainAndClosingRules) {
    struct Case {
        const char *what;
        std::vector<Uv> vertices;
        std::set<std::pair<int, int>> pixels;
        bool drawn;
    };
    // N = 5, S = 4: u, v of 0, 0.5, 1 map to 0, 2, 4.
    const Uv a{{0, 1}}, b{{1, 1}}, c{{1, 0}}, e{{0, 0}};  // (0,0) (4,0) (4,4) (0,4)
    // Neighbouring vertices are joined when both are mapped, and the last is joined to the first
    // under the same condition. If that yields no line, the last mapped vertex is drawn as a
    // single point. The triangle's closing line from (4,4) to (0,0) adds (1,1), (2,2) and (3,3),
    // which the quad with a gap must not have.
    const Case cases[] = {
        {"triangle draws its closing line", {a, b, c},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {1, 1}, {2, 2}, {3, 3}}, true},
        {"quad with one unmapped vertex: no line through the gap", {a, b, c, std::nullopt},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}, true},
        {"unmapped first vertex: no closing line", {std::nullopt, a, b},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, true},
        {"single mapped vertex in the middle draws one point", {std::nullopt, std::nullopt, c, std::nullopt, std::nullopt},
         {{4, 4}}, true},
        {"single mapped first vertex draws one point", {e, std::nullopt, std::nullopt}, {{0, 4}}, true},
        {"isolated mapped vertices: a point at the last of them", {c, std::nullopt, e, std::nullopt}, {{0, 4}}, true},
        {"single mapped last vertex draws one point", {std::nullopt, std::nullopt, e}, {{0, 4}}, true},
        {"one-vertex polygon", {c}, {{4, 4}}, true},
        {"nothing mapped", {std::nullopt, std::nullopt}, {}, false},
    };
    for (const auto &k : cases) {
        Canvas canvas(5);
        DrawSettings s;
        s.resolution = 5;
        Drafter d(canvas, s);
        drawPolygon(d, k.vertices);
        EXPECT_EQ(canvas.drawn(), k.pixels) << k.what;
        EXPECT_EQ(d.drewAnything(), k.drawn) << k.what;
    }
}

// With marks on, the two end pixels of a line take the vertex colour and those between them the
// foreground. The order of the two lines matters: the second is the one that could paint over a
// mark left by the first.
TEST(Marks, EndPixelsTakeTheVertexColourAndStay) {
    Canvas c(8);
    DrawSettings s;
    s.resolution = 8;
    s.markVertices = true;
    Drafter d(c, s);
    d.line({1, 3}, {5, 3});
    EXPECT_EQ(c.get(1, 3), kRed);
    EXPECT_EQ(c.get(5, 3), kRed);
    EXPECT_EQ(c.get(3, 3), kWhite);
    // A later vertical line through the mark at (5,3) passes it in its middle: the mark stays.
    d.line({5, 0}, {5, 6});
    EXPECT_EQ(c.get(5, 3), kRed);
    EXPECT_EQ(c.get(5, 2), kWhite);
    EXPECT_EQ(c.get(5, 6), kRed);
    // Without marks the same later line paints over.
    Canvas plain(8);
    // Changed only after the last use of d, so the checks above do not depend on whether a Drafter
    // copies its settings or refers to them.
    s.markVertices = false;
    Drafter p(plain, s);
    p.line({1, 3}, {5, 3});
    EXPECT_EQ(plain.get(5, 3), kWhite);
}

TEST(Marks, SteepLinesMarkByTheirSteppingCoordinate) {
    Canvas c(8);
    DrawSettings s;
    s.resolution = 8;
    s.markVertices = true;
    Drafter d(c, s);
    // The end must be recognised by y here. By x it would not be unique: (2,3) shares x = 2 with
    // the end pixel (2,4).
    d.line({0, 0}, {2, 4});  // steps y: ends at y 0 and 4
    EXPECT_EQ(c.get(0, 0), kRed);
    EXPECT_EQ(c.get(2, 4), kRed);
    EXPECT_EQ(c.get(1, 2), kWhite);
}

TEST(Wrap, LineToUBeyondOneContinuesFromTheLeftEdge) {
    Canvas c(256);
    DrawSettings s;
    s.wrap = true;
    Drafter d(c, s);
    // As floats: u 0.9 -> 229.49999 -> 229; u 1.1 -> 280.50001 -> 281, beyond S so moved to
    // 282, which wraps to 26; v 0.5 -> row 127.5 -> 128.
    const float from[2] = {0.9f, 0.5f}, to[2] = {1.1f, 0.5f};
    d.beginPolygon();
    d.vertex(from);
    d.vertex(to);
    d.endPolygon();
    const int y = 128;
    for (int x = 229; x <= 255; ++x) EXPECT_EQ(c.get(x, y), kWhite) << x;
    for (int x = 0; x <= 26; ++x) EXPECT_EQ(c.get(x, y), kWhite) << "wrapped " << x;
    // The neighbours just past both ends, 27 and 228, must stay untouched.
    EXPECT_EQ(c.get(27, y), kBlack);
    EXPECT_EQ(c.get(228, y), kBlack);
    // 27 columns from 229 to 255 and 27 from 0 to 26, with nothing in another row.
    EXPECT_EQ(c.drawn().size(), size_t(27 + 27));
    // Without wrap the line stops at the edge.
    Canvas plain(256);
    s.wrap = false;
    Drafter p(plain, s);
    // Doubles are good enough here: the start may fall one column later, but only the two edge
    // columns are checked.
    p.line(p.toPixel(0.9, 0.5), p.toPixel(1.1, 0.5));
    EXPECT_EQ(plain.get(0, y), kBlack);
    EXPECT_EQ(plain.get(255, y), kWhite);
}

TEST(Options, ColoursAndValidationByTable) {
    EXPECT_EQ(uvdrafter::colourByte(0.5), 128);  // 127.5 rounds up
    EXPECT_EQ(uvdrafter::colourByte(1.0), 255);
    EXPECT_EQ(uvdrafter::colourByte(0.0), 0);
    EXPECT_EQ(uvdrafter::colourByte(1.7), 255);
    EXPECT_EQ(uvdrafter::colourByte(-0.2), 0);
    EXPECT_EQ(uvdrafter::colourByte(0.1), 26);  // 25.5

    const char *kSame = "You have selected two colours that are the same";
    const char *kRange = "Resolution must be in the range of 1 to 8192";
    struct Case {
        const char *what;
        int resolution;
        Rgb bg, fg, vx;
        bool marks;
        const char *message;
    };
    // The foreground must differ from the background in any case, while the vertex colour is
    // compared with both only when marks are on. Both ends of the resolution range are valid. The
    // last case breaks two rules at once to fix which message wins.
    const Case cases[] = {
        {"defaults", 256, kBlack, kWhite, kRed, false, nullptr},
        {"fg == bg with marks off", 256, kWhite, kWhite, kRed, false, kSame},
        {"vertex == bg, marks off: fine", 256, kRed, kWhite, kRed, false, nullptr},
        {"vertex == bg, marks on", 256, kRed, kWhite, kRed, true, kSame},
        {"vertex == fg, marks on", 256, kBlack, kRed, kRed, true, kSame},
        {"resolution 0", 0, kBlack, kWhite, kRed, false, kRange},
        {"resolution 8193", 8193, kBlack, kWhite, kRed, false, kRange},
        {"resolution 1", 1, kBlack, kWhite, kRed, false, nullptr},
        {"resolution 8192", 8192, kBlack, kWhite, kRed, false, nullptr},
        {"colours are checked first", 0, kWhite, kWhite, kRed, false, kSame},
    };
    for (const auto &k : cases) {
        uvdrafter::Options o;
        o.resolution = k.resolution;
        o.background = k.bg;
        o.foreground = k.fg;
        o.vertex = k.vx;
        o.markVertices = k.marks;
        const char *got = uvdrafter::validationMessage(o);
        // EXPECT_STREQ compares the text, not the addresses, and takes null on either side: a null
        // expectation matches only a null result, not an empty message.
        EXPECT_STREQ(got, k.message) << k.what;
    }
}

// A trailing slash is not doubled, and an empty folder leaves the name relative; joining blindly
// would give /uvmap.bmp.
TEST(Options, ImagePathJoinsWithOneSeparator) {
    EXPECT_EQ(uvdrafter::imagePath("/tmp/images", "uvmap.bmp"), "/tmp/images/uvmap.bmp");
    EXPECT_EQ(uvdrafter::imagePath("/tmp/images/", "uvmap.bmp"), "/tmp/images/uvmap.bmp");
    EXPECT_EQ(uvdrafter::imagePath("", "uvmap.bmp"), "uvmap.bmp");
}

}  // namespace
