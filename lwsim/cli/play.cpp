// lwsim play: evaluates a scene over a range of frames and prints every item's nine motion
// channels per frame (positions and scales as they are, rotations in degrees), as a table,
// CSV or JSON, and optionally draws the curves into an SVG or PNG file.
#include "lwsim/cli/dependencies.h"
#include "lwsim/cli/item_selection.h"
#include "lwsim/cli/outcome.h"
#include "lwsim/cli/plot.h"
#include "lwsim/cli/scene_options.h"
#include "lwsim/cli/subcommands.h"
#include "lwsim/layout/layout_session.h"
#include "lwhost/module.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace lwsim::cli {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr long long kMaxFrames = 1'000'000;  // a range beyond this is a typing error
// Indexed by channel number: valuesAt fills its array in this same order, and the printed headings
// and the plot's panels pair label c with value c, so the two must change together.
const char *const kChannelLabels[kMotionChannels] = {"X", "Y", "Z", "H", "P", "B", "XS", "YS", "ZS"};

enum class Format { Table, Csv, Json };

// The defaults carry meaning: empty `frames` takes the scene's own range, empty `items` takes all
// items, empty `plot` draws nothing, and "-" as `output` means standard output.
struct PlayOptions {
    SceneOptions common;
    std::string frames;
    std::vector<std::string> items;
    Format format = Format::Table;
    std::string plot;
    std::string output = "-";
    bool world = false;
    bool points = false;
    bool check = false;
};

// Takes the stream as a parameter because --help prints to stdout, while usageError is handed the
// function itself. The two %s take the scene options first and the exit statuses second.
void printOptions(std::FILE *out) {
    std::fprintf(out,
                 "usage: lwsim play SCENE [options]\n\n"
                 "Evaluates the scene (keys, then channel handlers, then motion handlers) and prints each\n"
                 "item's channels X Y Z H P B XS YS ZS per frame, with rotations in degrees.\n\n"
                 "options:\n"
                 "  --frames A:B[:STEP]  the frames to print (default: the scene's first to last frame\n"
                 "                     by its frame step); --frames N prints frame N alone\n"
                 "  --item NAME|ID     the items to print (default: all); every item of that name, matched\n"
                 "                     without regard to case, or the item of that ID as scene files write\n"
                 "                     it (10000002); may be repeated\n"
                 "  --csv              one row per frame and item: frame,item,X,...,ZS,id\n"
                 "  --json             one object per frame, each item with its name, id and values\n"
                 "  --world            world positions and rotations instead of the item's own (scales\n"
                 "                     stay the item's own)\n"
                 "  --points           the points of each object's mesh instead of the channels, after its\n"
                 "                     displacement handlers moved them, in the object's own frame (table\n"
                 "                     or --csv: frame, item, point, x, y, z)\n"
                 "  --check            first run every module's expression check (the LayoutGeneric\n"
                 "                     servers named *:Check_Expressions): each says on stderr which\n"
                 "                     text of which item its evaluator cannot parse, and where\n"
                 "  --plot FILE        also draw the curves, one panel per channel, sampled at every frame:\n"
                 "                     SVG or PNG by the file's extension (.svg, .png)\n"
                 "  -o, --output FILE  write the table there instead of standard output ('-')\n"
                 "%s\n"
                 "Messages, warnings and files written go to stderr as they happen. A cycle (an item\n"
                 "read, through the items it reads, while it is being evaluated) is warned about once;\n"
                 "the item asked for again gives its values before its handlers ran.\n\n%s",
                 kSceneOptionsHelp, kExitStatusHelp);
}

// Parses "N", "A:B" or "A:B:STEP" (numbers, STEP > 0, A <= B).
bool parseFrames(const std::string &text, double &first, double &last, double &step, std::string &why) {
    // Cuts at the colons and stops after a fourth part, which is enough to know that there are too
    // many. "0:10:2" gives "0", "10" and "2"; "1:2:3:4" gives four parts and is refused. An empty
    // part, as in "5:", is kept and goes to parseNumberArg like the others.
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 4) {
        size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (parts.size() > 3) {
        why = "--frames takes N, A:B or A:B:STEP, not \"" + text + "\"";
        return false;
    }
    // The third default is the step, so "A:B" advances by 1.
    double v[3] = {0, 0, 1};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parseNumberArg(parts[i], v[i])) {
            why = "--frames: \"" + parts[i] + "\" is not a number";
            return false;
        }
    if (parts.size() == 1) v[1] = v[0];  // one frame
    first = v[0];
    last = v[1];
    step = v[2];
    // Written as !(step > 0) so that a NaN step is refused as well as zero and negative ones. It
    // has to come before the division by the step below.
    if (!(step > 0)) {
        why = "--frames: the step must be above 0";
        return false;
    }
    if (last < first) {
        why = "--frames: the last frame comes before the first";
        return false;
    }
    // The quotient is one less than the number of frames, hence >=: 0:999999 is exactly 1,000,000
    // frames and passes, 0:1000000 would be one more and is refused.
    if ((last - first) / step >= double(kMaxFrames)) {
        why = "--frames: more than " + std::to_string(kMaxFrames) + " frames";
        return false;
    }
    return true;
}

// Non-finite values are spelled out here because the C library may write them in more than one
// way, such as "-nan". `format` must take exactly one double.
std::string number(double v, const char *format) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v == 0.0 ? 0.0 : v);  // no "-0"
    return buf;
}

// Whole frames print without decimals, 12 rather than 12.000000, and others with six significant
// digits, such as 0.5. The 1e15 limit keeps the cast well inside the range of long long.
std::string frameText(double f) {
    if (f == std::floor(f) && std::fabs(f) < 1e15) return std::to_string(static_cast<long long>(f));
    return number(f, "%.6g");
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside it: Arm "L" becomes "Arm ""L""".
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

// JSON has no spelling for infinity or NaN, so those become null and the output still parses.
std::string jsonNumber(double v) { return std::isfinite(v) ? number(v, "%.9g") : "null"; }

// Heading, pitch and bank of an item whose axes in world space are right, up and forward:
// forward = (sin h cos p, -sin p, cos h cos p), right.y = cos p sin b, up.y = cos p cos b.
Vec3 anglesOfAxes(const Vec3 &right, const Vec3 &up, const Vec3 &forward) {
    // Heading divides out cos p, since atan2 needs only the ratio of its arguments. The hypot is
    // the length of forward's horizontal part and is never negative, so pitch stays within a
    // quarter turn either way. A forward of (1, 0, 0) gives heading atan2(1, 0), a quarter turn,
    // and pitch 0. The results are in radians.
    return {std::atan2(forward[0], forward[2]), std::atan2(-forward[1], std::hypot(forward[0], forward[2])),
            std::atan2(right[1], up[1])};
}

// The nine values as printed.
std::array<double, kMotionChannels> valuesAt(LayoutSession &session, const Item &item, double frame, bool world) {
    // The item's own motion is read even for world output, because its scaling is kept; only
    // position and rotation are replaced below.
    Motion m = session.motionAt(item, frame);
    if (world) {
        Scene &scene = session.scene();
        // motionAt takes a frame but param takes a time, so the frame is converted first.
        const double t = scene.timeOf(frame);
        m.position = scene.param(&item, LWIP_W_POSITION, t);
        m.rotation = anglesOfAxes(scene.param(&item, LWIP_RIGHT, t), scene.param(&item, LWIP_UP, t),
                                  scene.param(&item, LWIP_FORWARD, t));
    }
    std::array<double, kMotionChannels> v{};
    // Slots 0 to 2 hold the position, 3 to 5 the rotation and 6 to 8 the scaling. Only the
    // rotation is converted: a heading of 1.5707963 radians prints as 90.
    for (int i = 0; i < 3; ++i) {
        v[size_t(i)] = m.position[size_t(i)];
        v[size_t(i + 3)] = m.rotation[size_t(i)] * kDegreesPerRadian;
        v[size_t(i + 6)] = m.scaling[size_t(i)];
    }
    return v;
}

// Builds the channel output piece by piece for the three formats and writes nothing itself. The
// pieces join into valid JSON only in the order header, then for each frame frameStart, the rows
// and frameEnd, then footer; for the table and CSV, frameStart, frameEnd and footer are empty. It
// holds references, so the options, scene and item list must outlive it.
class Printer {
public:
    Printer(const PlayOptions &o, const Scene &scene, const std::vector<Item *> &items)
        : o_(o), scene_(scene), items_(items) {
        // The name column fits the longest name, from 4 characters (the width of the heading
        // "item") up to 40. A longer name is printed whole and pushes its row's numbers to the
        // right.
        for (const Item *item : items) nameWidth_ = std::max(nameWidth_, item->name().size());
        if (nameWidth_ > 40) nameWidth_ = 40;
    }

    std::string header() const {
        std::string out;
        char buf[64];
        switch (o_.format) {
        case Format::Table:
            std::snprintf(buf, sizeof buf, "%-7s ", "frame");
            out += buf;
            out += "item";
            // Cannot wrap below zero, because nameWidth_ starts at 4 and only grows before it is
            // capped at 40.
            out.append(nameWidth_ - 4, ' ');
            for (const char *label : kChannelLabels) {
                std::snprintf(buf, sizeof buf, " %12s", label);
                out += buf;
            }
            return out + "  id\n";
        case Format::Csv:
            out += "frame,item";
            for (const char *label : kChannelLabels) out += std::string(",") + label;
            return out + ",id\n";
        case Format::Json:
            // Leaves the outer object and its "frames" array open; footer closes both.
            out += "{\"scene\": " + jsonString(o_.common.scene) + ", \"framesPerSecond\": " +
                   jsonNumber(scene_.framesPerSecond()) + ", \"space\": \"" + (o_.world ? "world" : "local") +
                   "\", \"channels\": [";
            for (int c = 0; c < kMotionChannels; ++c) out += std::string(c ? ", " : "") + "\"" + kChannelLabels[c] + "\"";
            return out + "],\n \"frames\": [";
        }
        return out;
    }

    // `n` counts the printed frames from 0 and decides the comma: the first frame gets none, later
    // ones get theirs in front, so no trailing comma has to be removed. The item array opened here
    // is closed by frameEnd.
    std::string frameStart(long long n, double frame) const {
        if (o_.format != Format::Json) return "";
        return std::string(n ? ",\n" : "\n") + "  {\"frame\": " + jsonNumber(frame) +
               ", \"time\": " + jsonNumber(scene_.timeOf(frame)) + ", \"items\": [";
    }

    // `k` indexes the item list given to the constructor and `v` must hold that item's values. In
    // JSON, k = 0 also marks the first item of a frame, the one without a comma before it, so rows
    // have to start at 0.
    std::string row(size_t k, double frame, const std::array<double, kMotionChannels> &v) const {
        const Item &item = *items_[k];
        std::string out;
        char buf[64];
        switch (o_.format) {
        case Format::Table: {
            std::snprintf(buf, sizeof buf, "%-7s ", frameText(frame).c_str());
            out += buf;
            std::string name = item.name();
            if (name.size() < nameWidth_) name.append(nameWidth_ - name.size(), ' ');
            out += name;
            for (double x : v) {
                // The number is turned into text first and padded afterwards, so "nan" and "inf"
                // line up with the other columns.
                std::snprintf(buf, sizeof buf, " %12s", number(x, "%.6f").c_str());
                out += buf;
            }
            return out + "  " + itemIdText(item) + '\n';
        }
        case Format::Csv:
            out += frameText(frame) + "," + csvField(item.name());
            for (double x : v) out += "," + number(x, "%.9g");
            return out + "," + itemIdText(item) + '\n';
        case Format::Json:
            out += std::string(k ? ", " : "") + "{\"name\": " + jsonString(item.name()) + ", \"id\": \"" +
                   itemIdText(item) + "\", \"values\": [";
            for (size_t c = 0; c < v.size(); ++c) out += std::string(c ? ", " : "") + jsonNumber(v[c]);
            return out + "]}";
        }
        return out;
    }

    std::string frameEnd() const { return o_.format == Format::Json ? "]}" : ""; }
    std::string footer() const { return o_.format == Format::Json ? "\n ]}\n" : ""; }

private:
    const PlayOptions &o_;
    const Scene &scene_;
    const std::vector<Item *> &items_;
    size_t nameWidth_ = 4;
};

// Warns once about each cycle the evaluation meets, as it meets it.
void warnAboutCycles(LayoutSession &session, DependencyRecorder &recorder, const ItemNames &names) {
    for (const auto &c : recorder.takeNewCycles()) {
        const Scene &scene = session.scene();
        session.log().append(Event{EventKind::Warning, "Evaluation",
                                   "cycle at frame " + frameText(double(scene.frameAt(c.time))) + ": " + names.chain(c.chain),
                                   names.of(c.chain.front()) + " gives its values before its handlers ran there", ""});
    }
}

std::string pointsHeader(bool csv) {
    return csv ? "frame,item,point,x,y,z\n" : "frame   item            point            x            y            z\n";
}

// Every point of an object's mesh at the frame, after its displacement handlers.
std::string pointRows(Scene &scene, const Item &item, const std::string &name, double frame, bool csv) {
    std::string out;
    const std::vector<Vec3> points = scene.deformedPoints(&item, scene.timeOf(frame));
    char line[256];
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3 &p = points[i];
        if (csv)
            std::snprintf(line, sizeof line, "%g,%s,%zu,%.6f,%.6f,%.6f\n", frame, name.c_str(), i, p[0], p[1], p[2]);
        else
            std::snprintf(line, sizeof line, "%-7g %-15.15s %6zu %12.6f %12.6f %12.6f\n", frame, name.c_str(), i, p[0], p[1], p[2]);
        out += line;
    }
    return out;
}

// Works in stages: parse the arguments, open the scene, choose frames and items, run the checks if
// asked, print frame by frame, then draw the plot. Bad arguments or an unusable scene or item end
// the run before anything is evaluated; a failed write returns kExitFailed at once, so a table
// that cannot be written also means no plot.
int playMain(const std::vector<std::string> &args) {
    if (wantsHelp(args)) {
        printOptions(stdout);
        return kExitDone;
    }
    PlayOptions o;
    // Doubles as the error flag: while it is empty, parsing has gone well. The loop breaks as soon
    // as it is set, and the checks after the loop run only while it is still empty, so the first
    // problem is the one reported.
    std::string why;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it again. The value may itself start with a dash, which is what lets "-o -"
        // name standard output.
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size()) {
                why = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        bool ok = true;
        // The shared scene options get the first look at each argument. A true result means the
        // argument was theirs, and `ok` then tells whether it was usable.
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
        } else if (a == "--world") {
            o.world = true;
        } else if (a == "--points") {
            o.points = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--plot") {
            if (!value(o.plot)) break;
            // Checked while parsing, so a wrong extension is reported before the scene is opened
            // and evaluated.
            if (!plotFormatOf(o.plot)) {
                why = "--plot: \"" + o.plot + "\" ends in neither .svg nor .png";
                break;
            }
        } else if (a == "-o" || a == "--output") {
            if (!value(o.output)) break;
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
    double first = 0, last = 0, step = 1;
    if (why.empty() && o.common.scene.empty()) why = "no scene given";
    // The returned bool is not needed, since parseFrames fills `why` when it refuses the text.
    if (why.empty() && !o.frames.empty()) parseFrames(o.frames, first, last, step, why);
    if (why.empty() && o.points && (o.format == Format::Json || o.world || !o.plot.empty()))
        why = "--points goes with the table or --csv alone";
    if (!why.empty()) return usageError("play", why, printOptions);

    auto session = o.common.open("play");
    if (!session) return kExitBadInput;
    Scene &scene = session->scene();
    if (o.frames.empty()) {
        first = scene.settings().firstFrame;
        // The last frame is raised to the first if it lies before it, and a step that is not
        // positive becomes 1, so at least one frame is printed and the division by the step below
        // is sound.
        last = std::max<double>(first, scene.settings().lastFrame);
        step = scene.settings().frameStep > 0 ? scene.settings().frameStep : 1;
    }

    std::vector<Item *> items;
    if (o.items.empty()) {
        items = scene.allItems();
    } else if (!selectItems(scene, o.items, items, why)) {
        std::fprintf(stderr, "lwsim play: %s: %s\n", o.common.scene.c_str(), why.c_str());
        return kExitBadInput;
    }

    if (o.check) {
        // Runs ahead of setWatcher, so what the checks read does not reach the recorder. A check
        // that returns a negative value is reported on stderr and the run goes on.
        for (const Server *server : session->host().modules().ofClass(LWLAYOUTGENERIC_CLASS)) {
            if (!server->name.ends_with(":Check_Expressions")) continue;
            std::string error;
            if (session->runGeneric(server->name, nullptr, error) < 0) std::fprintf(stderr, "lwsim play: %s\n", error.c_str());
        }
    }

    DependencyRecorder recorder(false);
    const ItemNames names(scene);
    scene.setWatcher(&recorder);
    // Detaches the recorder on each way out of the function, early returns included. Being
    // declared after the recorder and the session, it is destroyed before them, so the scene is
    // not left pointing at a dead recorder.
    struct Unwatch {
        Scene &scene;
        ~Unwatch() { scene.setWatcher(nullptr); }
    } unwatch{scene};

    // The small addend makes up for division rounding: 0.3 / 0.1 comes out just under 3, and
    // without it the range 0:0.3:0.1 would lose its last frame. A step that does not meet the end
    // stops short of it: 0:10:3 gives 4 frames, 0, 3, 6 and 9.
    const long long count = static_cast<long long>(std::floor((last - first) / step + 1e-9)) + 1;
    const bool toStdout = o.output == "-";
    Printer printer(o, scene, items);
    std::string out = o.points ? pointsHeader(o.format == Format::Csv) : printer.header();
    // For standard output each frame is handed over and the buffer emptied. For a file the text
    // keeps growing instead, because writeOutput needs all of it at once to write the file whole
    // or not at all.
    auto flush = [&] {
        if (!toStdout) return;
        std::fputs(out.c_str(), stdout);
        out.clear();
    };
    flush();
    for (long long n = 0; n < count; ++n) {
        // Computed from `n` rather than by adding the step repeatedly, so rounding errors do not
        // pile up over a long range.
        const double frame = first + double(n) * step;
        if (o.points) {
            for (const Item *item : items) out += pointRows(scene, *item, names.of(item), frame, o.format == Format::Csv);
        } else {
            out += printer.frameStart(n, frame);
            for (size_t k = 0; k < items.size(); ++k)
                out += printer.row(k, frame, valuesAt(*session, *items[k], frame, o.world));
            out += printer.frameEnd();
        }
        // Called after each frame, so a cycle is logged close to the frame that met it.
        warnAboutCycles(*session, recorder, names);
        flush();
    }
    if (!o.points) out += printer.footer();
    if (toStdout) {
        flush();
        std::fflush(stdout);
    } else if (!writeOutput(o.output, out, why)) {
        std::fprintf(stderr, "lwsim play: %s\n", why.c_str());
        return kExitFailed;
    } else {
        session->log().append(Event{EventKind::FileWritten, o.output, "", "", ""});
    }

    if (!o.plot.empty()) {
        // A sample at every frame (finer when the printed step is), whatever the printed step.
        const double plotStep = std::min(step, 1.0);
        // With 0:10:5 the table has 3 frames but the plot 11 samples, one per frame; with a step
        // of 0.25 the plot uses 0.25 too.
        const long long samples = static_cast<long long>(std::floor((last - first) / plotStep + 1e-9)) + 1;
        std::vector<PlotSeries> series;
        // Series k belongs to item k; the sampling loop relies on the two lists having the same
        // order.
        for (const Item *item : items) series.push_back(PlotSeries{names.of(item), {}, {}});
        // The finer step can give far more samples than printed frames, so the count is capped
        // here separately.
        for (long long n = 0; n < samples && n < kMaxFrames; ++n) {
            const double frame = first + double(n) * plotStep;
            for (size_t k = 0; k < items.size(); ++k) {
                series[k].frames.push_back(frame);
                series[k].values.push_back(valuesAt(*session, *items[k], frame, o.world));
            }
        }
        // Sampling evaluates frames the table may have skipped, so it can meet cycles that the
        // printing loop did not.
        warnAboutCycles(*session, recorder, names);
        if (!writePlot(o.plot, series, kChannelLabels, why)) {
            std::fprintf(stderr, "lwsim play: %s\n", why.c_str());
            return kExitFailed;
        }
        session->log().append(Event{EventKind::FileWritten, o.plot, "", "", ""});
    }
    return finishSceneRun("play", *session);
}

// Ties the command word, its argument summary and its one-line description to playMain, which
// nothing else here calls.
const Registration kPlay{{"play", "SCENE [--frames A:B[:STEP]] [--item NAME|ID]... [--csv | --json] [options]",
                          "evaluate a scene and print every item's channels per frame", playMain}};

}  // namespace

}  // namespace lwsim::cli
