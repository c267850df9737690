/*
 * Renders a scene at one frame number into an image. The view, from a camera item or from the
 * scene's overall bounds, becomes a ViewCamera, which draw() bundles with the canvas and the world
 * frames into a Frame that the item routines share. Points go from item space to world space to
 * camera space, and the canvas then does the cutting and depth testing, so items can be drawn in
 * any order except where depths tie. Mesh edges and the set of objects already noted last from one
 * draw to the next; the rest of the drawing state is rebuilt.
 */
#include "lwsim/render/frame_drawing.h"

#include "lwsim/render/bitmap_font.h"
#include "lwsim/render/canvas.h"
#include "lwsim/render/item_colors.h"
#include "lwsim/render/view_camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace lwsim::render {

namespace {

constexpr double kNullHalfSize = 7.0;   // pixels from the centre to each end of a null's cross
constexpr double kLightRadius = 5.0;    // pixels
constexpr double kBoneMaxHalfWidth = 5.0;
constexpr double kLabelGap = 6.0;
constexpr double kOverallPitch = 0.4;  // radians, the view without a camera looks down

bool finite(const Vec3 &p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

Vec3 minus(const Vec3 &a, const Vec3 &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 plus(const Vec3 &a, const Vec3 &b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 times(const Vec3 &a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
Vec3 cross(const Vec3 &a, const Vec3 &b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Starts inside out, with lo at plus and hi at minus infinity, so the first finite point sets
// both. Since add() updates all three axes together, checking x alone is enough to tell that
// nothing was added.
struct Bounds {
    Vec3 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::infinity()};
    Vec3 hi{-lo[0], -lo[1], -lo[2]};
    void add(const Vec3 &p) {
        if (!finite(p)) return;
        for (size_t k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    bool empty() const { return lo[0] > hi[0]; }
    // A point on a face does not count as inside, and a box that is flat along some axis holds
    // nothing.
    bool strictlyHolds(const Vec3 &p) const {
        for (size_t k = 0; k < 3; ++k)
            if (!(p[k] > lo[k] && p[k] < hi[k])) return false;
        return true;
    }
};

// A polygon whose points all exist and, for faces of three points or more, that encloses
// some area (the length of its Newell normal against the square of its size).
bool drawable(const MeshEdges &m, size_t polygon, const std::vector<Vec3> &points) {
    const uint32_t begin = m.polygonStart[polygon], end = m.polygonStart[polygon + 1];
    for (uint32_t i = begin; i < end; ++i)
        if (m.vertices[i] >= points.size() || !finite(points[m.vertices[i]])) return false;
    // Curves and two-point polygons have no area to test; having usable points is enough for them.
    if (m.isCurve[polygon] || end - begin < 3) return true;
    Vec3 normal{};
    double size = 0;
    for (uint32_t i = begin; i < end; ++i) {
        const Vec3 &p = points[m.vertices[i]], &q = points[m.vertices[i + 1 < end ? i + 1 : begin]];
        normal = plus(normal, cross(p, q));
        const Vec3 d = minus(q, p);
        size = std::max(size, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    // Both sides grow with the square of the polygon's scale, so the test works alike for tiny and
    // huge faces. A unit square has a normal of length 2 and a longest side squared of 1, and
    // passes; if all points coincide it is 0 > 0, and the face is dropped.
    return length(normal) > 1e-12 * size;
}

}  // namespace

// State of a single draw() call. The camera and canvas are held by reference to locals of draw(),
// so a Frame must not outlive that call.
struct FrameDrawer::Frame {
    Frame(Scene &scene, double t, const ViewCamera &cam, Canvas &c, double frameNumber)
        : frames(scene, t), camera(cam), canvas(c), time(t), frame(frameNumber) {}
    WorldFrames frames;
    const ViewCamera &camera;
    Canvas &canvas;
    double time;
    double frame;
    bool throughCamera = false;     // a camera item, not a fixed view
    // Refilled by each object and indexed like its points; kept here so that the storage is reused
    // from object to object.
    std::vector<Vec3> world, view;  // scratch
};

ViewPoint cameraView(const Item &camera) {
    const CameraSettings &s = camera.camera();
    ViewPoint v;
    // The view keeps a pointer to the item, which must therefore outlive it. Its position is not
    // stored here: draw() looks it up at the time of the frame drawn.
    v.camera = &camera;
    v.zoom = s.zoom;
    v.frameAspect = s.frameWidth > 0 && s.frameHeight > 0 && s.pixelAspect > 0
                        ? double(s.frameWidth) * s.pixelAspect / double(s.frameHeight)
                        : 4.0 / 3.0;
    return v;
}

ViewPoint overallView(Scene &scene, double frame) {
    const double t = scene.timeOf(frame);
    WorldFrames frames(scene, t);
    Bounds bounds;
    for (const Item *item : scene.allItems()) {
        if (item->kind() == ItemKind::Camera) continue;
        const Affine &a = frames.of(item);
        bounds.add(a.origin);
        if (item->kind() == ItemKind::Object && !item->isNull() && item->object().mesh)
            for (const Vec3 &p : scene.deformedPoints(item, t)) bounds.add(a.apply(p));
    }
    ViewPoint v;
    // Used as they stand when no finite point was found: a box of half size 1 around the world's
    // origin.
    Vec3 centre{}, half{1, 1, 1};
    if (!bounds.empty())
        for (size_t k = 0; k < 3; ++k) {
            centre[k] = (bounds.lo[k] + bounds.hi[k]) / 2;
            half[k] = (bounds.hi[k] - bounds.lo[k]) / 2;
        }
    // The lower limit keeps the viewpoint away from the centre when the scene is a single point.
    const double radius = std::max(length(half), 0.5);
    // Looking along +Z, pitched down so that flat scenes show their faces.
    const double s = std::sin(kOverallPitch), c = std::cos(kOverallPitch), distance = radius * (v.zoom + 1.0);
    v.fixedFrame.axis[1] = {0, c, s};
    v.fixedFrame.axis[2] = {0, -s, c};
    // The centre minus distance times the forward axis {0, -s, c}, which puts the centre on the
    // line of sight.
    v.fixedFrame.origin = {centre[0], centre[1] + s * distance, centre[2] - c * distance};
    return v;
}

std::string frameLabel(double frame) {
    char buf[64];
    // The limit keeps the cast within long long. 12.0 gives "12" and 12.5 gives "12.5"; infinities
    // and NaN fail the test and take the other branch.
    if (frame == std::floor(frame) && std::fabs(frame) < 1e15)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(frame));
    else
        std::snprintf(buf, sizeof buf, "%.6g", frame);
    return buf;
}

FrameDrawer::FrameDrawer(Scene &scene, DrawOptions options) : scene_(scene), options_(options) {}
FrameDrawer::~FrameDrawer() = default;

// Empties the list but not noted_, so an object reported once is not reported again by later
// draws.
std::vector<std::string> FrameDrawer::takeNotes() { return std::exchange(notes_, {}); }

const MeshEdges &FrameDrawer::edgesOf(const Item &object) {
    const std::shared_ptr<MeshRef> &mesh = object.object().mesh;
    auto it = edges_.find(mesh.get());
    // Keyed by the mesh's address, so objects sharing a mesh share its edges. The entry also holds
    // the shared_ptr: without it a freed mesh's address could come back for another mesh and find
    // the wrong edges. The mesh must not be null; drawObject checks that first.
    if (it == edges_.end()) it = edges_.emplace(mesh.get(), std::make_pair(mesh, readMeshEdges(mesh->meshInfo()))).first;
    return it->second.second;
}

images::Image FrameDrawer::draw(double frameNumber, const ViewPoint &view) {
    const double t = scene_.timeOf(frameNumber);
    Canvas canvas(options_.width, options_.height, kBackground);
    // A separate set of world frames, because the one inside Frame exists only once the camera has
    // been built.
    WorldFrames cameraFrames(scene_, t);
    const Affine cameraFrame = view.camera ? cameraFrames.of(view.camera) : view.fixedFrame;
    const ViewCamera camera(cameraFrame, view.zoom, view.frameAspect, options_.width, options_.height);
    Frame f(scene_, t, camera, canvas, frameNumber);
    f.throughCamera = view.camera != nullptr;

    // The camera's frame, when it leaves part of the image empty; drawn first, behind all.
    if (camera.frameWidth() < options_.width - 1.0 || camera.frameHeight() < options_.height - 1.0) {
        const double l = camera.frameLeft(), tp = camera.frameTop(), r = l + camera.frameWidth() - 1,
                     b = tp + camera.frameHeight() - 1;
        // Inverse depth 0 lets anything drawn later cover the border. A 4:3 frame in a 640 by 640
        // image is 480 high, so its border runs from row 80 to row 559.
        const ScreenPoint c[4] = {{l, tp, 0}, {r, tp, 0}, {r, b, 0}, {l, b, 0}};
        for (int i = 0; i < 4; ++i) canvas.screenLine(c[i], c[(i + 1) % 4], kFrameBorder);
    }

    for (const auto &object : scene_.objects()) {
        // Skipping a hidden object skips its bones as well, whatever their own visibility.
        if (object->visibility() == 0) continue;
        if (object->isNull())
            drawNull(f, *object);
        else
            drawObject(f, *object);
        for (const auto &bone : object->bones())
            if (bone->visibility() != 0) drawBone(f, *bone);
    }
    for (const auto &light : scene_.lights())
        if (light->visibility() != 0) drawLight(f, *light);

    // Text grows in whole steps with the image: scale 1 up to a height of 959, 2 at 1080.
    const int scale = std::max(1, options_.height / 480);
    drawText(canvas, 4 * scale, options_.height - (4 + kGlyphHeight) * scale, "Frame " + frameLabel(frameNumber),
             kFrameText, scale);
    lastPixels_ = canvas.pixelsDrawn();
    return std::move(canvas.image());
}

void FrameDrawer::drawObject(Frame &f, const Item &object) {
    if (!object.object().mesh) return;
    const Affine &frame = f.frames.of(&object);
    const std::vector<Vec3> points = scene_.deformedPoints(&object, f.time);
    const Rgb colour = itemColour(object);
    Bounds bounds;
    f.world.resize(points.size());
    f.view.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        f.world[i] = frame.apply(points[i]);
        f.view[i] = f.camera.toCamera(f.world[i]);
        bounds.add(f.world[i]);
    }
    if (object.visibility() == 1) {  // bounding box
        // Measured in the object's own axes, unlike the world bounds above, so the drawn box turns
        // and scales with the object.
        Bounds local;
        for (const Vec3 &p : points) local.add(p);
        if (local.empty()) return;
        Vec3 corner[8];
        for (int i = 0; i < 8; ++i)
            corner[i] = f.camera.toCamera(frame.apply({i & 1 ? local.hi[0] : local.lo[0], i & 2 ? local.hi[1] : local.lo[1],
                                                       i & 4 ? local.hi[2] : local.lo[2]}));
        // Bits 0, 1 and 2 of a corner's number pick the high side in x, y and z. Corners that
        // differ in one bit share an edge, drawn from the end where the bit is clear, which gives
        // 12 edges, each once. Corner 5, for example, adds only the edge to 7.
        for (int i = 0; i < 8; ++i)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(i & bit)) f.canvas.line(f.camera, corner[i], corner[i | bit], colour);
    } else {
        const MeshEdges &m = edgesOf(object);
        std::vector<uint8_t> ok(m.polygonCount());
        for (size_t p = 0; p < ok.size(); ++p) ok[p] = drawable(m, p, points) ? 1 : 0;
        for (size_t e = 0; e < m.edges.size(); ++e) {
            bool any = false;
            // One drawable owner is enough, so an edge shared by a degenerate polygon and a sound
            // one still shows.
            for (uint32_t k = m.ownerStart[e]; k < m.ownerStart[e + 1] && !any; ++k) any = ok[m.owners[k]] != 0;
            const auto &edge = m.edges[e];
            // Checking b covers both ends, because a < b in each edge.
            if (any && edge.b < f.view.size()) f.canvas.line(f.camera, f.view[edge.a], f.view[edge.b], colour);
        }
    }
    // The insert comes last so that an object is marked as noted only when the camera really is
    // within its world box.
    if (f.throughCamera && !bounds.empty() && bounds.strictlyHolds(f.camera.position()) && noted_.insert(&object).second)
        notes_.push_back("the camera is inside \"" + object.name() + "\" at frame " + frameLabel(f.frame) +
                         "; its edges are cut where they pass behind the camera");
    if (options_.labels) label(f, object, frame.origin);
}

void FrameDrawer::drawBone(Frame &f, const Item &bone) {
    const Affine &frame = f.frames.of(&bone);
    const Vec3 base = frame.origin, tip = frame.apply({0, 0, bone.bone().restLength});
    const Vec3 a = f.camera.toCamera(base), b = f.camera.toCamera(tip);
    const Rgb colour = itemColour(bone);
    if (!finite(a) || !finite(b)) return;
    // The wedge is built on screen, so both ends must be projectable; otherwise the plain line
    // below does the near plane cut.
    if (a[2] >= kNearPlane && b[2] >= kNearPlane) {
        const ScreenPoint p = f.camera.project(a), q = f.camera.project(b);
        const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        // A bone 50 pixels long gets a half width of 4 and so 17 lines half a pixel apart. Under
        // 12.5 pixels the half width is below 1 and a single line is drawn; from 62.5 pixels on it
        // stays at 5.
        const double half = std::clamp(len * 0.08, 0.0, kBoneMaxHalfWidth);
        if (len > 0 && half >= 1.0 && std::isfinite(len)) {
            // A wedge: lines from points across the base to the tip.
            const double nx = -dy / len, ny = dx / len;
            for (double k = -half; k <= half; k += 0.5)
                f.canvas.screenLine({p.x + nx * k, p.y + ny * k, p.inverseDepth}, q, colour);
        } else {
            f.canvas.screenLine(p, q, colour);
        }
    } else {
        f.canvas.line(f.camera, a, b, colour);
    }
    if (options_.labels) label(f, bone, times(plus(base, tip), 0.5));
}

void FrameDrawer::drawNull(Frame &f, const Item &null) {
    const Affine &frame = f.frames.of(&null);
    const Vec3 c = f.camera.toCamera(frame.origin);
    if (!finite(c) || c[2] < kNearPlane) return;
    // Converts the pixel size to scene units at the null's depth, so the cross keeps its size at
    // any distance; arms that point towards or away from the viewer look shorter.
    const double size = kNullHalfSize / f.camera.pixelsPerUnit(c[2]);
    const Rgb colour = itemColour(null);
    for (int i = 0; i < 3; ++i) {
        Vec3 axis = normalized(frame.axis[i]);
        // An axis scaled to nothing has no direction, so the world axis of the same number stands
        // in and the cross keeps all its arms.
        if (length(axis) == 0) axis = {double(i == 0), double(i == 1), double(i == 2)};
        const Vec3 d = times(axis, size);
        f.canvas.line(f.camera, f.camera.toCamera(minus(frame.origin, d)), f.camera.toCamera(plus(frame.origin, d)),
                      colour);
    }
    if (options_.labels) label(f, null, frame.origin);
}

void FrameDrawer::drawLight(Frame &f, const Item &light) {
    const Vec3 at = f.frames.of(&light).origin;
    const Vec3 c = f.camera.toCamera(at);
    if (!finite(c) || c[2] < kNearPlane) return;
    const ScreenPoint s = f.camera.project(c);
    const Rgb colour = itemColour(light);
    // The diagonals use 0.7 of the radius in x and in y, 3.5 pixels each, which makes them about
    // 4.95 long, close to the 5 of the straight rays.
    const double r = kLightRadius, d = kLightRadius * 0.7;
    const double rays[4][2] = {{r, 0}, {0, r}, {d, d}, {d, -d}};
    for (const auto &ray : rays)
        f.canvas.screenLine({s.x - ray[0], s.y - ray[1], s.inverseDepth}, {s.x + ray[0], s.y + ray[1], s.inverseDepth},
                            colour);
    if (options_.labels) label(f, light, at);
}

void FrameDrawer::label(Frame &f, const Item &item, const Vec3 &world) {
    const Vec3 c = f.camera.toCamera(world);
    if (!finite(c) || c[2] < kNearPlane) return;
    const ScreenPoint s = f.camera.project(c);
    // Points just past the near plane can project extremely far out; the limit keeps the
    // conversions to int below in range.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || std::fabs(s.x) > 1e6 || std::fabs(s.y) > 1e6) return;
    const int scale = std::max(1, options_.height / 480);
    drawText(f.canvas, int(std::lround(s.x + kLabelGap)), int(std::lround(s.y)) - kGlyphHeight * scale / 2, item.name(),
             itemColour(item), scale);
}

}  // namespace lwsim::render
