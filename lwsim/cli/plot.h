// The curves of `lwsim play --plot`: one panel per motion channel, one line per item, with
// grid lines, tick labels and a frame axis title; SVG text or a PNG image.
#pragma once

#include "lwsim/model/item.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lwsim::images {
struct Image;
}

namespace lwsim::cli {

struct PlotSeries {
    std::string name;
    std::vector<double> frames;
    std::vector<std::array<double, kMotionChannels>> values;  // as printed (rotations in degrees)
};

enum class PlotFormat { Svg, Png };
// By the file's extension (.svg, .png, in any case); nullopt for any other.
std::optional<PlotFormat> plotFormatOf(const std::string &path);

// The SVG text of the curves.
std::string plotSvg(const std::vector<PlotSeries> &series, const char *const labels[kMotionChannels]);
// The same drawing as an RGB image.
images::Image plotImage(const std::vector<PlotSeries> &series, const char *const labels[kMotionChannels]);
// Writes it, in the form its extension names, whole or not at all; false with the reason.
bool writePlot(const std::string &path, const std::vector<PlotSeries> &series,
               const char *const labels[kMotionChannels], std::string &why);

}  // namespace lwsim::cli
