/*
 * Draws sampled curves as a grid of panels, one per motion channel, either as SVG text or as an
 * RGB image. writePlot chooses between them by the path's extension. Both renderers start from
 * layoutOf, which fixes the canvas size, panel corners, value ranges and ticks, and both place
 * samples through Layout's px and py, so the two formats share one geometry. The image side has no
 * font or line drawing to lean on and sets its pixels one by one through a clipping helper.
 * Samples that are not finite are kept out of the ranges and the curves.
 */
#include "lwsim/cli/plot.h"

#include "lwsim/cli/outcome.h"
#include "lwsim/formats/images/image.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace lwsim::cli {

namespace {

// In SVG units, which are also the image's pixels. kMargin leaves room for the tick labels beside
// and below a panel, and kTitleGap for the axis title and the next row's heading.
constexpr double kPanelWidth = 300, kPanelHeight = 180, kMargin = 48, kLegendHeight = 24, kTitleGap = 30;
constexpr int kColumns = 3;
constexpr int kTicks = 5;  // grid lines a panel has across each axis, about
// Picked by series index modulo the count, so the eleventh series has the first colour again. Each
// entry must keep the form # and six hex digits, because colourOf reads fixed positions.
const char *const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
                                "#17becf", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22"};
constexpr size_t kColourCount = sizeof kColours / sizeof *kColours;

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// A tick meant to be 0 can come out as something like 5e-17 after repeated additions; values that
// small print as 0.
std::string label(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

// Needed for series names, which are free text. Going character by character means the ampersand
// of an entity just written is not escaped again.
std::string escaped(const std::string &s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Tick values at a round step (1, 2 or 5 times a power of ten) over [lo, hi].
std::vector<double> ticks(double lo, double hi) {
    // Takes the first of 1, 2, 5 or 10 times the power of ten that is not below a fifth of the
    // range. For 0 to 10, raw is 2 and the ticks are 0, 2, 4, 6, 8 and 10; for 0 to 30, raw is 6,
    // the step becomes 10 and there are four ticks.
    const double raw = (hi - lo) / kTicks;
    // An empty, reversed or non-finite range gets a single tick, which also keeps log10 away from
    // zero and negative numbers.
    if (!(raw > 0) || !std::isfinite(raw)) return {lo};
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) {
            step = m * power;
            break;
        }
    std::vector<double> out;
    // Starts at the first multiple of the step inside the range. The small tolerance keeps a last
    // tick that rounding pushed just past `hi`, and the limit of 50 ends the loop even if the step
    // is too small to change `v`.
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9 && out.size() < 50; v += step) out.push_back(v);
    return out;
}

// Where everything stands: shared by the SVG and the image.
struct Layout {
    double width = 0, height = 0;
    double f0 = 0, f1 = 1;
    struct Panel {
        double x0 = 0, y0 = 0, lo = 0, hi = 0;
        std::vector<double> yTicks;
    } panels[kMotionChannels];
    std::vector<double> xTicks;
    double px(const Panel &p, double frame) const { return p.x0 + (frame - f0) / (f1 - f0) * kPanelWidth; }
    // Turned over because y grows downwards: `lo` lies on the panel's bottom edge and `hi` on its
    // top. With a range of 0 to 10, the value 2.5 lies 180 - 45 = 135 below the top.
    double py(const Panel &p, double v) const { return p.y0 + kPanelHeight - (v - p.lo) / (p.hi - p.lo) * kPanelHeight; }
};

Layout layoutOf(const std::vector<PlotSeries> &series) {
    Layout l;
    // Rounds up, so a last row that is only partly filled still gets its height.
    const int rows = (kMotionChannels + kColumns - 1) / kColumns;
    l.width = kColumns * (kPanelWidth + kMargin) + kMargin;
    l.height = rows * (kPanelHeight + kMargin + kTitleGap) + kMargin + kLegendHeight;
    bool anyFrame = false;
    for (const auto &s : series)
        for (double f : s.frames) {
            l.f0 = anyFrame ? std::min(l.f0, f) : f;
            l.f1 = anyFrame ? std::max(l.f1, f) : f;
            anyFrame = true;
        }
    // A single frame would make the axis zero wide: frame 10 alone gets an axis from 10 to 11.
    // With no samples at all, the defaults 0 and 1 stand.
    if (l.f1 <= l.f0) l.f1 = l.f0 + 1;
    l.xTicks = ticks(l.f0, l.f1);
    for (int c = 0; c < kMotionChannels; ++c) {
        Layout::Panel &p = l.panels[c];
        // Panels fill row by row: c = 4 falls in the second column of the second row, at x0 = 48 +
        // 348 = 396 and y0 = 48 + 258 = 306.
        p.x0 = kMargin + (c % kColumns) * (kPanelWidth + kMargin);
        p.y0 = kMargin + (c / kColumns) * (kPanelHeight + kMargin + kTitleGap);
        bool any = false;
        // The range covers this channel over all series, so the curves in a panel can be compared
        // directly.
        for (const auto &s : series)
            for (const auto &v : s.values) {
                const double x = v[size_t(c)];
                if (!std::isfinite(x)) continue;
                p.lo = any ? std::min(p.lo, x) : x;
                p.hi = any ? std::max(p.hi, x) : x;
                any = true;
            }
        // Gives a constant channel some height: a scale that stays at 1 is shown on 0 to 2, with
        // its line in the middle. A channel without a finite sample ends up with -1 to 1.
        if (p.hi - p.lo < 1e-9) {
            p.lo -= 1;
            p.hi += 1;
        }
        p.yTicks = ticks(p.lo, p.hi);
    }
    return l;
}

// ---- the image: lines and a 3x5 pixel font, drawn twice as large ----

struct Rgb {
    uint8_t r, g, b;
};

// Expects '#' and six hex digits and does not check for them. "#1f77b4" becomes 31, 119, 180.
Rgb colourOf(const char *hex) {
    auto nibble = [](char c) { return uint8_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10); };
    return {uint8_t(nibble(hex[1]) * 16 + nibble(hex[2])), uint8_t(nibble(hex[3]) * 16 + nibble(hex[4])),
            uint8_t(nibble(hex[5]) * 16 + nibble(hex[6]))};
}

// Pixels outside the image are dropped here, so line, text and the legend can draw across the edge
// without clipping.
void plot(images::Image &img, int x, int y, Rgb c) {
    if (!img.contains(x, y)) return;
    uint8_t *p = img.pixel(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

// Bresenham's integer line. dy is kept negative, so `err` weighs the two directions against each
// other, and one step may move in x, in y or in both. From (0,0) to (4,2) it sets (0,0), (1,1),
// (2,1), (3,2) and (4,2).
void line(images::Image &img, double fx0, double fy0, double fx1, double fy1, Rgb c) {
    int x0 = int(std::lround(fx0)), y0 = int(std::lround(fy0)), x1 = int(std::lround(fx1)), y1 = int(std::lround(fy1));
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (int steps = 0; steps <= dx - dy && steps < 100000; ++steps) {
        plot(img, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before either move, so both tests see the same error value even after the
        // first has changed `err`.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Rows of three bits, top first; letters are shown in capitals.
struct Glyph {
    char c;
    uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'+', {0, 2, 7, 2, 0}}, {'_', {0, 0, 0, 0, 7}},
    {':', {0, 2, 0, 2, 0}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'/', {1, 1, 2, 4, 4}},
};
// A letter takes three columns and a blank one, each two pixels wide, so the next starts 8 pixels
// on; the height is 5 rows of two pixels, 10 in all.
constexpr int kScale = 2, kAdvance = 4 * kScale, kTextHeight = 5 * kScale;

const Glyph *glyphOf(char c) {
    const char up = char(std::toupper(static_cast<unsigned char>(c)));
    for (const auto &g : kGlyphs)
        if (g.c == up) return &g;
    return nullptr;  // a blank
}

double textWidth(const std::string &s) { return double(s.size()) * kAdvance; }

// `anchor` 0 left, 1 centre, 2 right; y is the baseline (the glyphs' bottom).
void text(images::Image &img, const std::string &s, double x, double y, int anchor, Rgb c) {
    double left = anchor == 0 ? x : anchor == 1 ? x - textWidth(s) / 2 : x - textWidth(s);
    const int top = int(std::lround(y)) - kTextHeight;
    for (size_t i = 0; i < s.size() && i < 200; ++i) {
        const Glyph *g = glyphOf(s[i]);
        // Worked out from the index, so a character without a glyph still takes up its width as a
        // blank.
        const int gx = int(std::lround(left)) + int(i) * kAdvance;
        if (!g) continue;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g->rows[row] & (4 >> col))
                    for (int sy = 0; sy < kScale; ++sy)
                        for (int sx = 0; sx < kScale; ++sx) plot(img, gx + col * kScale + sx, top + row * kScale + sy, c);
    }
}

}  // namespace

// Looks only at what follows the last dot, ignoring case: "a.PNG" is a PNG, while "dir.svg/file"
// gives "svg/file" and no format. playMain uses it to refuse a path early, and writePlot to choose
// the renderer.
std::optional<PlotFormat> plotFormatOf(const std::string &path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string ext = path.substr(dot + 1);
    for (char &c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "svg") return PlotFormat::Svg;
    if (ext == "png") return PlotFormat::Png;
    return std::nullopt;
}

// SVG paints in document order, so within a panel the grid comes first, then the border and
// titles, and the curves on top.
std::string plotSvg(const std::vector<PlotSeries> &series, const char *const labels[kMotionChannels]) {
    const Layout l = layoutOf(series);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(l.width) + "\" height=\"" +
                      num(l.height) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    for (int c = 0; c < kMotionChannels; ++c) {
        const Layout::Panel &p = l.panels[c];
        svg += "<g>\n";
        for (double f : l.xTicks) {
            const double x = l.px(p, f);
            svg += "<line class=\"grid\" x1=\"" + num(x) + "\" y1=\"" + num(p.y0) + "\" x2=\"" + num(x) + "\" y2=\"" +
                   num(p.y0 + kPanelHeight) + "\" stroke=\"#ddd\"/>\n";
            svg += "<text x=\"" + num(x) + "\" y=\"" + num(p.y0 + kPanelHeight + 13) + "\" text-anchor=\"middle\">" +
                   label(f) + "</text>\n";
        }
        for (double v : p.yTicks) {
            const double y = l.py(p, v);
            svg += "<line class=\"grid\" x1=\"" + num(p.x0) + "\" y1=\"" + num(y) + "\" x2=\"" + num(p.x0 + kPanelWidth) +
                   "\" y2=\"" + num(y) + "\" stroke=\"#ddd\"/>\n";
            // The baseline is lowered by 4 so that the number appears centred on its grid line.
            svg += "<text x=\"" + num(p.x0 - 3) + "\" y=\"" + num(y + 4) + "\" text-anchor=\"end\">" + label(v) + "</text>\n";
        }
        svg += "<rect x=\"" + num(p.x0) + "\" y=\"" + num(p.y0) + "\" width=\"" + num(kPanelWidth) + "\" height=\"" +
               num(kPanelHeight) + "\" fill=\"none\" stroke=\"#999\"/>\n";
        svg += "<text x=\"" + num(p.x0 + 4) + "\" y=\"" + num(p.y0 - 6) + "\" font-weight=\"bold\">" + labels[c] +
               "</text>\n";
        svg += "<text class=\"axis-title\" x=\"" + num(p.x0 + kPanelWidth / 2) + "\" y=\"" +
               num(p.y0 + kPanelHeight + 28) + "\" text-anchor=\"middle\">frame</text>\n";
        for (size_t k = 0; k < series.size(); ++k) {
            const auto &s = series[k];
            std::string points;
            for (size_t i = 0; i < s.frames.size() && i < s.values.size(); ++i) {
                const double v = s.values[i][size_t(c)];
                // Tested here because a "nan" or "inf" among the coordinates would make the point
                // list invalid.
                if (!std::isfinite(v)) continue;
                points += (points.empty() ? "" : " ") + num(l.px(p, s.frames[i])) + "," + num(l.py(p, v));
            }
            if (points.empty()) continue;
            svg += "<polyline fill=\"none\" stroke-width=\"1.5\" stroke=\"" + std::string(kColours[k % kColourCount]) +
                   "\" points=\"" + points + "\"/>\n";
        }
        svg += "</g>\n";
    }
    double lx = kMargin;
    const double ly = l.height - kLegendHeight + 4;
    for (size_t k = 0; k < series.size(); ++k) {
        svg += "<rect x=\"" + num(lx) + "\" y=\"" + num(ly) + "\" width=\"12\" height=\"12\" fill=\"" +
               kColours[k % kColourCount] + "\"/><text x=\"" + num(lx + 16) + "\" y=\"" + num(ly + 10) + "\">" +
               escaped(series[k].name) + "</text>\n";
        // The viewer picks the font, so the text's width is estimated at 7 units a character, plus
        // 28 for the colour box and the gaps. A six-letter name moves the next entry on by 70.
        lx += 28 + 7 * double(std::min<size_t>(series[k].name.size(), 40));
    }
    svg += "</svg>\n";
    return svg;
}

images::Image plotImage(const std::vector<PlotSeries> &series, const char *const labels[kMotionChannels]) {
    const Layout l = layoutOf(series);
    // The legend runs on as far as the names need.
    double legendWidth = kMargin;
    // Adds up the same advances as the legend loop at the end, with names cut to 40 characters, so
    // the two must be changed together. The image widens to fit, but the legend cannot push it
    // beyond 16000 pixels.
    for (const auto &s : series) legendWidth += 28 + textWidth(s.name.substr(0, 40));
    images::Image img(int(std::max(l.width, std::min(legendWidth, 16000.0))), int(l.height));
    std::fill(img.rgb.begin(), img.rgb.end(), uint8_t(255));
    // The same greys as in the SVG: 221 is hex dd and 153 is hex 99.
    const Rgb grid{221, 221, 221}, frameColour{153, 153, 153}, ink{0, 0, 0};
    for (int c = 0; c < kMotionChannels; ++c) {
        const Layout::Panel &p = l.panels[c];
        for (double f : l.xTicks) {
            const double x = l.px(p, f);
            line(img, x, p.y0, x, p.y0 + kPanelHeight, grid);
            text(img, label(f), x, p.y0 + kPanelHeight + 14, 1, ink);
        }
        for (double v : p.yTicks) {
            const double y = l.py(p, v);
            line(img, p.x0, y, p.x0 + kPanelWidth, y, grid);
            text(img, label(v), p.x0 - 4, y + kTextHeight / 2.0, 2, ink);
        }
        line(img, p.x0, p.y0, p.x0 + kPanelWidth, p.y0, frameColour);
        line(img, p.x0, p.y0 + kPanelHeight, p.x0 + kPanelWidth, p.y0 + kPanelHeight, frameColour);
        line(img, p.x0, p.y0, p.x0, p.y0 + kPanelHeight, frameColour);
        line(img, p.x0 + kPanelWidth, p.y0, p.x0 + kPanelWidth, p.y0 + kPanelHeight, frameColour);
        text(img, labels[c], p.x0 + 4, p.y0 - 5, 0, ink);
        text(img, "frame", p.x0 + kPanelWidth / 2, p.y0 + kPanelHeight + 30, 1, ink);
        for (size_t k = 0; k < series.size(); ++k) {
            const auto &s = series[k];
            const Rgb colour = colourOf(kColours[k % kColourCount]);
            // Tells whether the previous sample can be joined to this one. The first finite
            // sample, or the first after a gap, is set as a single pixel; from then on lines run
            // from sample to sample. That also makes a one-frame plot show a dot for each series.
            bool have = false;
            double lastX = 0, lastY = 0;
            for (size_t i = 0; i < s.frames.size() && i < s.values.size(); ++i) {
                const double v = s.values[i][size_t(c)];
                if (!std::isfinite(v)) {
                    have = false;
                    continue;
                }
                const double x = l.px(p, s.frames[i]), y = l.py(p, v);
                if (have) line(img, lastX, lastY, x, y, colour);
                else plot(img, int(std::lround(x)), int(std::lround(y)), colour);
                lastX = x;
                lastY = y;
                have = true;
            }
        }
    }
    double lx = kMargin;
    const double ly = l.height - kLegendHeight + 4;
    for (size_t k = 0; k < series.size(); ++k) {
        const Rgb colour = colourOf(kColours[k % kColourCount]);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) plot(img, int(lx) + x, int(ly) + y, colour);
        const std::string name = series[k].name.substr(0, 40);
        text(img, name, lx + 16, ly + 11, 0, ink);
        // Letters have a fixed width here, so the advance is exact: a four-letter name takes 28 +
        // 32 = 60 pixels.
        lx += 28 + textWidth(name);
    }
    return img;
}

bool writePlot(const std::string &path, const std::vector<PlotSeries> &series,
               const char *const labels[kMotionChannels], std::string &why) {
    const auto format = plotFormatOf(path);
    if (!format) {
        why = path + ": a plot is written as .svg or .png";
        return false;
    }
    // A path that got this far has an extension, so writeOutput cannot mistake it for the "-" of
    // standard output. It also puts the path in front of its own reason, which the PNG branch
    // below has to do itself.
    if (*format == PlotFormat::Svg) return writeOutput(path, plotSvg(series, labels), why);
    if (auto failed = images::writePng(plotImage(series, labels), path)) {
        why = path + ": " + *failed;
        return false;
    }
    return true;
}

}  // namespace lwsim::cli
