// One frame of a scene drawn as a wireframe through a camera: the edges of every object's
// polygons (after its displacement handlers) in world space, bones as tapered lines from
// their base along their rest length, null objects as small crosses along their axes, lights
// as small stars, the items' names when asked for, and the frame number in the bottom left
// corner. Hidden items (visibility 0) are left out; objects shown as bounding boxes draw
// their box.
#pragma once

#include "lwsim/formats/images/image.h"
#include "lwsim/model/scene.h"
#include "lwsim/render/mesh_edges.h"
#include "lwsim/render/world_frames.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lwsim::render {

class Canvas;
class ViewCamera;

// Where a frame is seen from.
struct ViewPoint {
    const Item *camera = nullptr;  // null: the fixed frame below
    Affine fixedFrame;             // world frame of a view without a camera
    double zoom = 3.2;
    double frameAspect = 4.0 / 3.0;
};

// The view through a camera item: its zoom factor and its frame's aspect (width times pixel
// aspect over height).
ViewPoint cameraView(const Item &camera);
// A view along +Z, pitched a little down, from in front of and above everything the scene
// holds at that frame, far enough back for all of it to fit.
ViewPoint overallView(Scene &scene, double frame);

struct DrawOptions {
    int width = 640, height = 480;
    bool labels = false;
};

class FrameDrawer {
public:
    FrameDrawer(Scene &scene, DrawOptions options);
    ~FrameDrawer();

    // The scene at `frame` (evaluated at its time; the caller sets the interface's frame).
    images::Image draw(double frame, const ViewPoint &view);
    // What drawing found worth saying (a camera inside an object), each once; taken away.
    std::vector<std::string> takeNotes();
    // Pixels drawn by the last draw (lines and marks, not text).
    uint64_t lastPixels() const { return lastPixels_; }

private:
    struct Frame;
    const MeshEdges &edgesOf(const Item &object);
    void drawObject(Frame &f, const Item &object);
    void drawBone(Frame &f, const Item &bone);
    void drawNull(Frame &f, const Item &null);
    void drawLight(Frame &f, const Item &light);
    void label(Frame &f, const Item &item, const Vec3 &world);

    Scene &scene_;
    DrawOptions options_;
    std::map<const MeshRef *, std::pair<std::shared_ptr<MeshRef>, MeshEdges>> edges_;
    std::set<const Item *> noted_;
    std::vector<std::string> notes_;
    uint64_t lastPixels_ = 0;
};

// The frame as the corner shows it: whole frames as integers, others to 6 digits.
std::string frameLabel(double frame);

}  // namespace lwsim::render
