// lwsim view: evaluates a scene as play does and draws each frame as a wireframe through the
// scene's camera, into one PNG per frame or one contact sheet of them all.
#include "lwsim/cli/frame_range.h"
#include "lwsim/cli/outcome.h"
#include "lwsim/cli/scene_options.h"
#include "lwsim/cli/subcommands.h"
#include "lwsim/formats/images/image.h"
#include "lwsim/layout/layout_session.h"
#include "lwsim/render/contact_sheet.h"
#include "lwsim/render/frame_drawing.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lwsim::cli {

namespace {

// Goes in front of this command's own messages and to the shared scene helpers, so an error reads
// the same wherever it arises.
constexpr const char *kCommand = "view";
constexpr int kMaxSide = 16384;          // pixels, each side of any image written
// Applies when --sheet comes without --size and the camera's frame is wider than this; a narrower
// frame keeps its own size.
constexpr int kDefaultSheetCellWidth = 320;

// The command line as typed. The strings stay unparsed until viewMain reads them, and an empty one
// stands for an option that was not given.
struct ViewOptions {
    SceneOptions common;
    std::string frames, size, camera, sheet, output;
    bool labels = false;
};

// The stream is a parameter because --help prints to stdout and a usage error to stderr. The four
// trailing arguments must keep the order of the two %d and two %s in the text.
void printOptions(std::FILE *out) {
    std::fprintf(out,
                 "usage: lwsim view SCENE [options] -o OUT.png | -o DIR/\n\n"
                 "Evaluates the scene as play does (keys, channel handlers, motion and displacement\n"
                 "handlers) and draws each frame as a wireframe through the scene's camera: object\n"
                 "edges, bones, nulls as crosses, lights as stars, the frame number in a corner.\n\n"
                 "options:\n"
                 "  --frames A:B[:STEP]  the frames to draw (default: the scene's first to last frame by\n"
                 "                     its frame step; with --sheet, as many as the sheet has cells,\n"
                 "                     spread over that range); --frames N draws frame N alone\n"
                 "  --size WxH         pixels of each frame (default: the camera's frame size; in a\n"
                 "                     sheet %d pixels wide); 1 to %d a side\n"
                 "  --camera NAME      the camera to look through (default: the scene's render camera)\n"
                 "  --sheet COLSxROWS  one contact sheet of the frames in a grid, row by row, into OUT.png\n"
                 "  --labels           the items' names beside them\n"
                 "  -o, --output OUT   OUT.png: one frame or the sheet; DIR/ (or an existing folder):\n"
                 "                     one PNG per frame, named SCENE_FRAME.png\n"
                 "%s\n"
                 "A scene without a camera is drawn from a default view, and a camera inside an object\n"
                 "is said once; an image that cannot be written stops the run with exit status 1.\n\n%s",
                 kDefaultSheetCellWidth, kMaxSide, kSceneOptionsHelp, kExitStatusHelp);
}

// The whole text must be a number: "12px", " 12" and "+12" are refused. A negative number passes,
// so callers check the range themselves.
bool parseInt(const std::string &text, int &out) {
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// "AxB" as two whole numbers.
bool parsePair(const std::string &text, int &a, int &b) {
    // "640x480" gives 640 and 480; "640x480x2" leaves "480x2" for the second number, which
    // parseInt refuses. On failure the first number may already have been written.
    const size_t x = text.find_first_of("xX");
    return x != std::string::npos && parseInt(text.substr(0, x), a) && parseInt(text.substr(x + 1), b);
}

// Fills `o` and returns nothing on success, or the reason for a usage error. The shared scene
// options are tried first, then this command's own, and what is left is taken as the scene.
std::optional<std::string> parseArguments(const std::vector<std::string> &args, ViewOptions &o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::string why;
        bool ok = true;
        // True means the argument was a shared option, even when its value is missing; that case
        // is told apart by `ok`.
        if (o.common.take(args, i, ok, why)) {
            if (!ok) return why;
            continue;
        }
        struct Valued {
            const char *name;
            std::string ViewOptions::*field;
        };
        // Pointers to members let one branch store any valued option, and let -o and --output fill
        // the same field. When an option is repeated the last value stays.
        static const Valued kValued[] = {{"--frames", &ViewOptions::frames}, {"--size", &ViewOptions::size},
                                         {"--camera", &ViewOptions::camera}, {"--sheet", &ViewOptions::sheet},
                                         {"-o", &ViewOptions::output},       {"--output", &ViewOptions::output}};
        const Valued *valued = nullptr;
        for (const auto &v : kValued)
            if (a == v.name) valued = &v;
        if (valued) {
            if (i + 1 >= args.size()) return a + " needs a value";
            // The next argument is taken whatever it looks like, so a value may begin with a dash.
            // `a` still refers to the option's name after `i` moves on.
            o.*(valued->field) = args[++i];
        } else if (a == "--labels") {
            o.labels = true;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here, since the test asks for two characters or more; it is
            // taken as the scene's name.
            return "unknown option " + a;
        } else if (o.common.scene.empty()) {
            o.common.scene = a;
        } else {
            return "more than one scene given (\"" + a + "\")";
        }
    }
    if (o.common.scene.empty()) return std::string("no scene given");
    // namesFolder reads the last character of the output, so an empty one must be turned away
    // here.
    if (o.output.empty()) return std::string("no output given: -o OUT.png, or -o DIR/ for one PNG per frame");
    return std::nullopt;
}

// Returns the message, or nothing when both sides are in range. `what` is used in the text alone,
// which lets viewMain call this as a plain test with an empty one.
std::optional<std::string> checkSide(const char *what, int w, int h) {
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return std::string(what) + " is " + std::to_string(w) + "x" + std::to_string(h) + ": each side must be 1 to " +
               std::to_string(kMaxSide) + " pixels";
    return std::nullopt;
}

// Returns the status so that a caller can print and leave in one statement. Bad input is the
// default; failures to write pass kExitFailed.
int fail(const std::string &why, int status = kExitBadInput) {
    std::fprintf(stderr, "lwsim %s: %s\n", kCommand, why.c_str());
    return status;
}

// Whole frames are padded so that files sort by name: frame 7 of a scene named "walk" gives
// walk_0007.png, and frame 12.5 gives walk_12.5.png.
std::string frameFileName(const Scene &scene, double frame) {
    char buf[64];
    // The bound keeps the conversion to long long in range; larger and fractional frames take the
    // %.6g form.
    if (frame == std::floor(frame) && std::fabs(frame) < 1e15)
        std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(frame));
    else
        std::snprintf(buf, sizeof buf, "%.6g", frame);
    return (scene.name().empty() ? std::string("frame") : scene.name()) + "_" + buf + ".png";
}

// A trailing slash counts even when the folder does not exist yet. With the error code, a path
// that cannot be examined gives false instead of throwing.
bool namesFolder(const std::string &out) {
    std::error_code ec;
    return out.back() == '/' || std::filesystem::is_directory(out, ec);
}

// Whatever can be judged from the arguments alone is checked before the scene is opened, so a
// mistyped option costs no loading. Camera, frame size and frame list follow in that order, since
// the default size needs the camera.
int viewMain(const std::vector<std::string> &args) {
    // Comes before parsing, so that help is given even without a scene or an output.
    if (wantsHelp(args)) {
        printOptions(stdout);
        return kExitDone;
    }
    ViewOptions o;
    if (auto why = parseArguments(args, o)) return usageError(kCommand, *why, printOptions);

    int width = 0, height = 0, columns = 0, rows = 0;
    if (!o.size.empty()) {
        if (!parsePair(o.size, width, height))
            return usageError(kCommand, "--size takes WxH in pixels, such as 1024x768, not \"" + o.size + "\"", printOptions);
        if (auto why = checkSide("--size", width, height)) return usageError(kCommand, *why, printOptions);
    }
    if (!o.sheet.empty()) {
        if (!parsePair(o.sheet, columns, rows) || columns < 1 || rows < 1)
            return usageError(kCommand, "--sheet takes COLSxROWS, such as 4x3, not \"" + o.sheet + "\"", printOptions);
        if (namesFolder(o.output))
            return usageError(kCommand, "--sheet writes one image: -o names a file (OUT.png), not a folder", printOptions);
    }
    // Stays unused without --frames until the scene's own range is put into it below.
    FrameRange range;
    if (!o.frames.empty()) {
        std::string why;
        if (!parseFrameRange(o.frames, range, why)) return usageError(kCommand, why, printOptions);
    }

    auto session = o.common.open(kCommand);
    // open has already printed what went wrong.
    if (!session) return kExitBadInput;
    Scene &scene = session->scene();

    // The camera.
    const Item *camera = nullptr;
    if (!o.camera.empty()) {
        std::string names;
        // The loop runs on after a match because it also gathers the names for the error message;
        // of two cameras with the same name the later one is taken.
        for (const auto &c : scene.cameras()) {
            if (c->name() == o.camera) camera = c.get();
            names += (names.empty() ? "" : ", ") + c->name();
        }
        if (!camera)
            return fail(o.common.scene + ": no camera named \"" + o.camera + "\"" +
                        (names.empty() ? std::string(" (the scene has none)") : " (its cameras: " + names + ")"));
    } else {
        camera = scene.renderCamera();
    }
    if (camera) {
        const double zoom = camera->camera().zoom;
        // Written as !(zoom > 0) so that NaN is refused too, which zoom <= 0 would let through.
        // Infinity needs its own test.
        if (!(zoom > 0) || !std::isfinite(zoom)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", zoom);
            return fail("camera \"" + camera->name() + "\": the zoom factor is " + buf + "; it must be above 0");
        }
    }

    // The size of each frame.
    const render::ViewPoint probe = camera ? render::cameraView(*camera) : render::ViewPoint{};
    if (o.size.empty()) {
        const CameraSettings settings = camera ? camera->camera() : CameraSettings{};
        width = settings.frameWidth;
        height = settings.frameHeight;
        // checkSide serves as a yes or no here and its message is dropped: a camera whose frame
        // size is out of range, such as 0x0, is drawn at 640x480.
        if (checkSide("", width, height)) {
            width = 640;
            height = 480;
        }
        if (!o.sheet.empty() && width > kDefaultSheetCellWidth) {
            width = kDefaultSheetCellWidth;
            // The height follows the view's aspect: at 4:3, 320 / 1.333 gives 240. The lower bound
            // matters for very wide frames, where an aspect of 1000 would round to a height of 0.
            height = std::max(1, int(std::lround(kDefaultSheetCellWidth / probe.frameAspect)));
        }
    }
    if (!o.sheet.empty()) {
        // Cells of an allowed size can still add up to too large a sheet: 60 columns of 320 pixels
        // already take 19200, above the 16384 limit.
        const long long w = render::ContactSheet::widthFor(columns, width), h = render::ContactSheet::heightFor(rows, height);
        if (w > kMaxSide || h > kMaxSide)
            return usageError(kCommand,
                              "--sheet " + o.sheet + " of " + std::to_string(width) + "x" + std::to_string(height) +
                                  " frames would be " + std::to_string(w) + "x" + std::to_string(h) +
                                  " pixels, above " + std::to_string(kMaxSide) + " a side: use a smaller --size",
                              printOptions);
    }

    // The frames.
    std::vector<double> frames;
    if (!o.frames.empty()) {
        for (long long n = 0; n < range.count(); ++n) frames.push_back(range.at(n));
    } else {
        const SceneSettings &s = scene.settings();
        if (s.lastFrame < s.firstFrame)
            return fail(o.common.scene + ": the scene's frames run from " + std::to_string(s.firstFrame) + " to " +
                        std::to_string(s.lastFrame) + ", which holds no frame; give --frames");
        range = {double(s.firstFrame), double(s.lastFrame), double(s.frameStep > 0 ? s.frameStep : 1)};
        // Without --sheet there are 0 cells, hence the test of o.sheet beside the comparison.
        // Frames 1 to 60 on a 4x3 sheet give 12 cells: cell 1 gets 1 + 59 * 1 / 11 = 6.36, rounded
        // to 6, and cell 11 gets 60. The scene's frame step plays no part in that spread, and a
        // single cell takes the first frame, which avoids dividing by 0.
        const long long count = range.count(), cells = (long long)columns * rows;
        if (!o.sheet.empty() && count > cells) {
            // As many frames as the sheet has cells, whole frames spread from first to last.
            for (long long n = 0; n < cells; ++n)
                frames.push_back(cells == 1 ? range.first
                                            : std::round(range.first + (range.last - range.first) * double(n) / double(cells - 1)));
        } else {
            for (long long n = 0; n < count; ++n) frames.push_back(range.at(n));
        }
    }
    const bool folder = o.sheet.empty() && namesFolder(o.output);
    // An explicit --frames alone can fail this, since the default list was already cut to the
    // number of cells.
    if (!o.sheet.empty() && frames.size() > size_t(columns) * size_t(rows))
        return usageError(kCommand,
                          "--sheet " + o.sheet + " has " + std::to_string(columns * rows) + " cells for " +
                              std::to_string(frames.size()) + " frames: use a larger grid or fewer --frames",
                          printOptions);
    if (o.sheet.empty() && !folder && frames.size() > 1)
        return usageError(kCommand,
                          std::to_string(frames.size()) +
                              " frames need -o DIR/ (one PNG each) or --sheet COLSxROWS (one image); -o " + o.output +
                              " names one file",
                          printOptions);
    // Made before drawing, so that a folder that cannot be made stops the run before a frame is
    // drawn. One that already exists is no error.
    if (folder) {
        std::error_code ec;
        std::filesystem::create_directories(o.output, ec);
        if (ec) return fail(o.output + ": cannot make the folder (" + ec.message() + ")", kExitFailed);
    }

    render::ViewPoint view;
    if (camera) {
        view = probe;
    } else {
        // The default view is worked out once, from the first frame, and kept for the whole run;
        // the session is moved there first so that overallView sees the scene at that frame.
        session->setCurrentFrame(frames.front());
        view = render::overallView(scene, frames.front());
        std::fprintf(stderr,
                     "lwsim %s: %s has no camera: drawing from a default view, looking along +Z and a little "
                     "down at everything the scene holds at frame %s\n",
                     kCommand, o.common.scene.c_str(), render::frameLabel(frames.front()).c_str());
    }

    render::FrameDrawer drawer(scene, {width, height, o.labels});
    std::optional<render::ContactSheet> sheet;
    // Whether the sheet exists also decides, inside the loop, where a finished image goes.
    if (!o.sheet.empty()) sheet.emplace(columns, rows, width, height);
    for (size_t n = 0; n < frames.size(); ++n) {
        // The session must reach the frame before the drawer reads the scene.
        session->setCurrentFrame(frames[n]);
        const images::Image image = drawer.draw(frames[n], view);
        for (const std::string &note : drawer.takeNotes()) std::fprintf(stderr, "lwsim %s: %s\n", kCommand, note.c_str());
        if (sheet) {
            sheet->place(int(n), image);
            continue;
        }
        const std::string path = folder ? (std::filesystem::path(o.output) / frameFileName(scene, frames[n])).string() : o.output;
        // The first image that cannot be written ends the run; those written before it stay on
        // disk. The event is logged after the write has succeeded.
        if (auto why = images::writePng(image, path)) return fail(path + ": " + *why, kExitFailed);
        session->log().append(Event{EventKind::FileWritten, path, "", "", ""});
    }
    if (sheet) {
        if (auto why = images::writePng(sheet->image(), o.output)) return fail(o.output + ": " + *why, kExitFailed);
        session->log().append(Event{EventKind::FileWritten, o.output, "", "", ""});
    }
    return finishSceneRun(kCommand, *session);
}

// The constructor adds the row during static initialization, which is how the dispatcher comes to
// know viewMain.
const Registration kView{{"view", "SCENE [--frames A:B[:STEP]] [--size WxH] [--camera NAME] [--sheet COLSxROWS] -o OUT",
                          "draw a scene's frames through its camera into PNG images or a contact sheet", viewMain}};

}  // namespace

}  // namespace lwsim::cli
