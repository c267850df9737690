/*
 * Turns panel colours into stored bytes and back, and checks options before they are drawn. The
 * functions keep no state: each result depends on the arguments alone, apart from the platform's
 * path separator.
 */
#include "uvdrafter/options.h"

#include <cmath>

#include "lwhost/platform.h"

namespace uvdrafter {

namespace {
constexpr char kSeparator = LW_PATH_SEPARATOR;
}  // namespace

uint8_t colourByte(double component) {
    // NaN would pass both range tests below and reach the cast, where converting it to an integer
    // is undefined.
    if (!std::isfinite(component)) return 0;
    double v = roundHalfAway(component * 255.0);
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

Rgb colourFromPanel(const double rgb[3]) { return Rgb{colourByte(rgb[0]), colourByte(rgb[1]), colourByte(rgb[2])}; }

void colourToPanel(Rgb colour, double rgb[3]) {
    rgb[0] = colour.r / 255.0;
    rgb[1] = colour.g / 255.0;
    rgb[2] = colour.b / 255.0;
}

const char *validationMessage(const Options &o) {
    // The vertex colour counts only while vertices are marked, so a clash left in an unused
    // setting doesn't block drawing.
    if (o.background == o.foreground ||
        (o.markVertices && (o.vertex == o.background || o.vertex == o.foreground)))
        return "You have selected two colours that are the same";
    if (o.resolution < kMinResolution || o.resolution > kMaxResolution)
        return "Resolution must be in the range of 1 to 8192";
    return nullptr;
}

std::string imagePath(const std::string &directory, const std::string &fileName) {
    if (directory.empty()) return fileName;
    const char last = directory.back();
    // A forward slash also counts as an ending, so "out/" and "a.bmp" give "out/a.bmp" on every
    // platform.
    if (last == kSeparator || last == '/') return directory + fileName;
    return directory + kSeparator + fileName;
}

DrawSettings drawSettings(const Options &o) {
    DrawSettings s;
    s.resolution = o.resolution;
    s.wrap = o.wrap;
    s.markVertices = o.markVertices;
    s.foreground = o.foreground;
    s.vertex = o.vertex;
    return s;
}

}  // namespace uvdrafter
