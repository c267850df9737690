// "LW Camera Info": zoom, lens and depth-of-field settings and the view angles.
// The zoom factor is the focal length over half the aperture height; the vertical view
// angle is 2 atan(1 / zoom) and the horizontal one follows the frame's aspect.
#include "lwhost/items.h"
#include "lwsim/services/records.h"

#include <cmath>

namespace lwsim::services {

namespace {

Item *cameraOf(LWItemID id) {
    Item *item = itemOf(id);
    return item && item->kind() == ItemKind::Camera ? item : nullptr;
}

template <class F>
double ofCamera(LWItemID id, F &&field) {
    return guard(0.0, [&] {
        const Item *c = cameraOf(id);
        return c ? field(c->camera()) : 0.0;
    });
}

double zoomFactor(LWItemID id, LWTime) {
    return ofCamera(id, [](const CameraSettings &s) { return s.zoom; });
}

// Millimetres.
double focalLength(LWItemID id, LWTime) {
    return ofCamera(id, [](const CameraSettings &s) { return s.zoom * s.apertureHeight * 1000.0 / 2.0; });
}

double focalDistance(LWItemID id, LWTime) {
    return ofCamera(id, [](const CameraSettings &s) { return s.focalDistance; });
}

double fStop(LWItemID id, LWTime) {
    return ofCamera(id, [](const CameraSettings &s) { return s.fStop; });
}

double blurLength(LWItemID id, LWTime) {
    return ofCamera(id, [](const CameraSettings &s) { return s.blurLength; });
}

// Radians.
void fovAngles(LWItemID id, LWTime, double *horizontal, double *vertical) {
    guard([&] {
        double h = 0.0, v = 0.0;
        if (const Item *c = cameraOf(id)) {
            const CameraSettings &s = c->camera();
            if (s.zoom > 0.0) {
                const double aspect =
                    s.frameHeight > 0 ? double(s.frameWidth) * s.pixelAspect / double(s.frameHeight) : 1.0;
                v = 2.0 * std::atan(1.0 / s.zoom);
                h = 2.0 * std::atan(aspect / s.zoom);
            }
        }
        if (horizontal) *horizontal = h;
        if (vertical) *vertical = v;
    });
}

LWCameraInfo gCameraInfo = {zoomFactor, focalLength, focalDistance, fStop, blurLength, fovAngles};

}  // namespace

void *cameraInfoRecord() { return &gCameraInfo; }

}  // namespace lwsim::services
