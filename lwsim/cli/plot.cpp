#include "lwsim/cli/plot.h"

#include "lwsim/formats/images/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lwsim::cli {

namespace {

constexpr double kPanelWidth = 300, kPanelHeight = 180, kMargin = 36, kLegendHeight = 24;
constexpr int kColumns = 3;
const char *const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
                                "#17becf", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22"};

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string label(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v == 0.0 ? 0.0 : v);
    return buf;
}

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

}  // namespace

std::string plotSvg(const std::vector<PlotSeries> &series, const char *const labels[kMotionChannels]) {
    const int rows = (kMotionChannels + kColumns - 1) / kColumns;
    const double width = kColumns * (kPanelWidth + kMargin) + kMargin;
    const double height = rows * (kPanelHeight + kMargin) + kMargin + kLegendHeight;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" +
                      num(height) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

    double f0 = 0, f1 = 1;
    bool anyFrame = false;
    for (const auto &s : series)
        for (double f : s.frames) {
            f0 = anyFrame ? std::min(f0, f) : f;
            f1 = anyFrame ? std::max(f1, f) : f;
            anyFrame = true;
        }
    if (f1 <= f0) f1 = f0 + 1;

    for (int c = 0; c < kMotionChannels; ++c) {
        const double x0 = kMargin + (c % kColumns) * (kPanelWidth + kMargin);
        const double y0 = kMargin + (c / kColumns) * (kPanelHeight + kMargin);
        double lo = 0, hi = 0;
        bool any = false;
        for (const auto &s : series)
            for (const auto &v : s.values) {
                const double x = v[size_t(c)];
                if (!std::isfinite(x)) continue;
                lo = any ? std::min(lo, x) : x;
                hi = any ? std::max(hi, x) : x;
                any = true;
            }
        if (hi - lo < 1e-9) {
            lo -= 1;
            hi += 1;
        }
        svg += "<g>\n<rect x=\"" + num(x0) + "\" y=\"" + num(y0) + "\" width=\"" + num(kPanelWidth) + "\" height=\"" +
               num(kPanelHeight) + "\" fill=\"none\" stroke=\"#999\"/>\n";
        svg += "<text x=\"" + num(x0 + 4) + "\" y=\"" + num(y0 - 6) + "\" font-weight=\"bold\">" + labels[c] +
               "</text>\n";
        svg += "<text x=\"" + num(x0 - 2) + "\" y=\"" + num(y0 + 10) + "\" text-anchor=\"end\">" + label(hi) +
               "</text>\n";
        svg += "<text x=\"" + num(x0 - 2) + "\" y=\"" + num(y0 + kPanelHeight) + "\" text-anchor=\"end\">" +
               label(lo) + "</text>\n";
        svg += "<text x=\"" + num(x0) + "\" y=\"" + num(y0 + kPanelHeight + 13) + "\">" + label(f0) + "</text>\n";
        svg += "<text x=\"" + num(x0 + kPanelWidth) + "\" y=\"" + num(y0 + kPanelHeight + 13) +
               "\" text-anchor=\"end\">" + label(f1) + "</text>\n";
        for (size_t k = 0; k < series.size(); ++k) {
            const auto &s = series[k];
            std::string points;
            for (size_t i = 0; i < s.frames.size() && i < s.values.size(); ++i) {
                const double v = s.values[i][size_t(c)];
                if (!std::isfinite(v)) continue;
                const double px = x0 + (s.frames[i] - f0) / (f1 - f0) * kPanelWidth;
                const double py = y0 + kPanelHeight - (v - lo) / (hi - lo) * kPanelHeight;
                points += (points.empty() ? "" : " ") + num(px) + "," + num(py);
            }
            if (points.empty()) continue;
            svg += "<polyline fill=\"none\" stroke-width=\"1.5\" stroke=\"" +
                   std::string(kColours[k % (sizeof kColours / sizeof *kColours)]) + "\" points=\"" + points +
                   "\"/>\n";
        }
        svg += "</g>\n";
    }
    double lx = kMargin;
    const double ly = height - kLegendHeight + 4;
    for (size_t k = 0; k < series.size(); ++k) {
        const std::string colour = kColours[k % (sizeof kColours / sizeof *kColours)];
        svg += "<rect x=\"" + num(lx) + "\" y=\"" + num(ly) + "\" width=\"12\" height=\"12\" fill=\"" + colour +
               "\"/><text x=\"" + num(lx + 16) + "\" y=\"" + num(ly + 10) + "\">" + escaped(series[k].name) +
               "</text>\n";
        lx += 28 + 7 * double(std::min<size_t>(series[k].name.size(), 40));
    }
    svg += "</svg>\n";
    return svg;
}

bool writePlot(const std::string &path, const std::vector<PlotSeries> &series,
               const char *const labels[kMotionChannels], std::string &why) {
    const std::string svg = plotSvg(series, labels);
    auto failed = images::writeFileAtomically(path, [&](std::FILE *f, std::string &reason) {
        if (std::fwrite(svg.data(), 1, svg.size(), f) != svg.size()) {
            reason = "cannot write";
            return false;
        }
        return true;
    });
    if (failed) {
        why = path + ": " + *failed;
        return false;
    }
    return true;
}

}  // namespace lwsim::cli
