// The curves of `lwsim play --plot`: one panel per motion channel, one line per item.
#pragma once

#include "lwsim/model/item.h"

#include <array>
#include <string>
#include <vector>

namespace lwsim::cli {

struct PlotSeries {
    std::string name;
    std::vector<double> frames;
    std::vector<std::array<double, kMotionChannels>> values;  // as printed (rotations in degrees)
};

// The SVG text of the curves.
std::string plotSvg(const std::vector<PlotSeries> &series, const char *const labels[kMotionChannels]);
// Writes it whole or not at all; false with the reason.
bool writePlot(const std::string &path, const std::vector<PlotSeries> &series,
               const char *const labels[kMotionChannels], std::string &why);

}  // namespace lwsim::cli
