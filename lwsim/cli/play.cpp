// lwsim play: evaluates a scene over a range of frames and prints every item's nine motion
// channels per frame (positions and scales as they are, rotations in degrees), as a table,
// CSV or JSON, and optionally draws the curves into an SVG file.
#include "lwsim/cli/scene_options.h"
#include "lwsim/cli/subcommands.h"
#include "lwsim/cli/plot.h"
#include "lwsim/layout/layout_session.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace lwsim::cli {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr long long kMaxFrames = 1'000'000;  // a range beyond this is a typing error
const char *const kChannelLabels[kMotionChannels] = {"X", "Y", "Z", "H", "P", "B", "XS", "YS", "ZS"};

enum class Format { Table, Csv, Json };

struct PlayOptions {
    SceneOptions common;
    std::string frames;
    std::vector<std::string> items;
    Format format = Format::Table;
    std::string plot;
};

const char *const kUsage =
    "usage: lwsim play SCENE [--modules DIR] [--frames A:B[:STEP]] [--item NAME]... [--csv | --json]\n"
    "                        [--answers FILE] [--plot OUT.svg]\n"
    "  Evaluates the scene and prints each item's channels X Y Z H P B XS YS ZS per frame\n"
    "  (rotations in degrees). Frames default to the scene's first to last frame.\n";

// Parses "A:B" or "A:B:STEP" (numbers, STEP > 0, A <= B).
bool parseFrames(const std::string &text, double &first, double &last, double &step, std::string &why) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 4) {
        size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) {
        why = "--frames takes A:B or A:B:STEP, not \"" + text + "\"";
        return false;
    }
    double v[3] = {0, 0, 1};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parseNumberArg(parts[i], v[i])) {
            why = "--frames: \"" + parts[i] + "\" is not a number";
            return false;
        }
    first = v[0];
    last = v[1];
    step = v[2];
    if (!(step > 0)) {
        why = "--frames: the step must be above 0";
        return false;
    }
    if (last < first) {
        why = "--frames: the last frame comes before the first";
        return false;
    }
    if ((last - first) / step >= double(kMaxFrames)) {
        why = "--frames: more than " + std::to_string(kMaxFrames) + " frames";
        return false;
    }
    return true;
}

std::string number(double v, const char *format) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v == 0.0 ? 0.0 : v);  // no "-0"
    return buf;
}

std::string frameText(double f) {
    if (f == std::floor(f) && std::fabs(f) < 1e15) return std::to_string(static_cast<long long>(f));
    return number(f, "%.6g");
}

std::string csvField(const std::string &s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string jsonString(const std::string &s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string jsonNumber(double v) { return std::isfinite(v) ? number(v, "%.9g") : "null"; }

// The nine values as the host shows them.
std::array<double, kMotionChannels> shown(const Motion &m) {
    std::array<double, kMotionChannels> v{};
    for (int i = 0; i < 3; ++i) {
        v[size_t(i)] = m.position[size_t(i)];
        v[size_t(i + 3)] = m.rotation[size_t(i)] * kDegreesPerRadian;
        v[size_t(i + 6)] = m.scaling[size_t(i)];
    }
    return v;
}

int playMain(const std::vector<std::string> &args) {
    PlayOptions o;
    std::string why;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size()) {
                why = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        bool ok = true;
        if (o.common.take(args, i, ok, why)) {
            if (!ok) break;
        } else if (a == "--frames") {
            if (!value(o.frames)) break;
        } else if (a == "--item") {
            std::string name;
            if (!value(name)) break;
            o.items.push_back(name);
        } else if (a == "--csv" || a == "--json") {
            const Format f = a == "--csv" ? Format::Csv : Format::Json;
            if (o.format != Format::Table && o.format != f) {
                why = "--csv and --json exclude each other";
                break;
            }
            o.format = f;
        } else if (a == "--plot") {
            if (!value(o.plot)) break;
        } else if (!a.empty() && a[0] == '-') {
            why = "unknown option " + a;
            break;
        } else if (o.common.scene.empty()) {
            o.common.scene = a;
        } else {
            why = "more than one scene given";
            break;
        }
    }
    if (why.empty() && o.common.scene.empty()) why = "no scene given";
    if (!why.empty()) {
        std::fprintf(stderr, "lwsim play: %s\n%s", why.c_str(), kUsage);
        return 2;
    }

    auto session = o.common.open("play");
    if (!session) return 2;
    Scene &scene = session->scene();

    double first = scene.settings().firstFrame, last = scene.settings().lastFrame;
    double step = scene.settings().frameStep > 0 ? scene.settings().frameStep : 1;
    if (!o.frames.empty() && !parseFrames(o.frames, first, last, step, why)) {
        std::fprintf(stderr, "lwsim play: %s\n", why.c_str());
        return 2;
    }
    if (o.frames.empty() && last < first) last = first;

    std::vector<Item *> items;
    if (o.items.empty()) {
        items = scene.allItems();
    } else {
        for (const auto &name : o.items) {
            Item *item = scene.findByName(name);
            if (!item) {
                std::fprintf(stderr, "lwsim play: %s: no item named \"%s\"\n", o.common.scene.c_str(), name.c_str());
                return 2;
            }
            items.push_back(item);
        }
    }

    const long long count = static_cast<long long>(std::floor((last - first) / step + 1e-9)) + 1;
    std::vector<PlotSeries> series;
    if (!o.plot.empty())
        for (const Item *item : items) series.push_back(PlotSeries{item->name(), {}, {}});

    size_t nameWidth = 4;
    for (const Item *item : items) nameWidth = std::max(nameWidth, item->name().size());
    if (nameWidth > 40) nameWidth = 40;

    std::string out;
    if (o.format == Format::Table) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%-7s ", "frame");
        out += buf;
        out += "item";
        out.append(nameWidth - 4, ' ');
        for (const char *label : kChannelLabels) {
            std::snprintf(buf, sizeof buf, " %12s", label);
            out += buf;
        }
        out += '\n';
    } else if (o.format == Format::Csv) {
        out += "frame,item";
        for (const char *label : kChannelLabels) out += std::string(",") + label;
        out += '\n';
    } else {
        out += "{\"scene\": " + jsonString(o.common.scene) + ", \"framesPerSecond\": " +
               jsonNumber(scene.framesPerSecond()) + ", \"channels\": [";
        for (int c = 0; c < kMotionChannels; ++c) out += std::string(c ? ", " : "") + "\"" + kChannelLabels[c] + "\"";
        out += "],\n \"frames\": [";
    }
    std::fputs(out.c_str(), stdout);

    for (long long n = 0; n < count; ++n) {
        const double frame = first + double(n) * step;
        out.clear();
        if (o.format == Format::Json)
            out += std::string(n ? ",\n" : "\n") + "  {\"frame\": " + jsonNumber(frame) +
                   ", \"time\": " + jsonNumber(scene.timeOf(frame)) + ", \"items\": [";
        for (size_t k = 0; k < items.size(); ++k) {
            const auto v = shown(session->motionAt(*items[k], frame));
            if (!series.empty()) {
                series[k].frames.push_back(frame);
                series[k].values.push_back(v);
            }
            switch (o.format) {
            case Format::Table: {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%-7s ", frameText(frame).c_str());
                out += buf;
                std::string name = items[k]->name();
                if (name.size() < nameWidth) name.append(nameWidth - name.size(), ' ');
                out += name;
                for (double x : v) {
                    std::snprintf(buf, sizeof buf, " %12s", number(x, "%.6f").c_str());
                    out += buf;
                }
                out += '\n';
                break;
            }
            case Format::Csv:
                out += frameText(frame) + "," + csvField(items[k]->name());
                for (double x : v) out += "," + number(x, "%.9g");
                out += '\n';
                break;
            case Format::Json:
                out += std::string(k ? ", " : "") + "{\"name\": " + jsonString(items[k]->name()) + ", \"values\": [";
                for (size_t c = 0; c < v.size(); ++c) out += std::string(c ? ", " : "") + jsonNumber(v[c]);
                out += "]}";
                break;
            }
        }
        if (o.format == Format::Json) out += "]}";
        std::fputs(out.c_str(), stdout);
    }
    if (o.format == Format::Json) std::fputs("\n ]}\n", stdout);
    std::fflush(stdout);

    if (!o.plot.empty()) {
        if (!writePlot(o.plot, series, kChannelLabels, why)) {
            std::fprintf(stderr, "lwsim play: %s\n", why.c_str());
            return 1;
        }
        session->log().append(Event{EventKind::FileWritten, o.plot, "", "", ""});
    }
    return 0;
}

const Registration kPlay{{"play", "SCENE [--modules DIR] [--frames A:B[:STEP]] [--item NAME]... [--csv | --json]",
                          "evaluate a scene and print every item's channels per frame", playMain}};

}  // namespace

}  // namespace lwsim::cli
