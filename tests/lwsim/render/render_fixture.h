// Scenes built in code for the renderer's tests: a camera at the origin looking along +Z, and
// the pixel a camera-space point lands on, worked out from the zoom as the tests expect it.
#pragma once

#include "lwsim/formats/images/image.h"
#include "lwsim/formats/lwo/mesh.h"
#include "lwsim/layout/loaded_layer.h"
#include "lwsim/model/scene.h"
#include "lwsim/render/item_colors.h"

#include <array>
#include <cmath>
#include <vector>

namespace rendertest {

constexpr int kWidth = 640, kHeight = 480;
constexpr double kZoom = 2.0;

// Pixel of a camera-space point: the frame's half height (240) spans 1 / zoom of the depth.
inline std::array<int, 2> expectedPixel(double x, double y, double z) {
    const double s = kZoom * (kHeight / 2.0) / z;
    return {int(std::floor(kWidth / 2.0 + x * s)), int(std::floor(kHeight / 2.0 - y * s))};
}

inline lwsim::Item *addViewCamera(lwsim::Scene &scene) {
    lwsim::Item *camera = scene.addCamera("Camera");
    lwsim::CameraSettings c = camera->camera();
    c.zoom = kZoom;
    c.frameWidth = kWidth;
    c.frameHeight = kHeight;
    c.pixelAspect = 1.0;
    camera->setCamera(c);
    return camera;
}

inline void key(lwsim::Item &item, int channel, double time, double value) {
    item.motionChannel(channel).envelope().addKey(time, value);
}

// An object whose mesh is one layer of these points and polygons (faces).
inline lwsim::Item *meshObject(lwsim::Scene &scene, const char *name, const std::vector<std::array<float, 3>> &points,
                               const std::vector<std::vector<uint32_t>> &faces) {
    lwsim::Item *item = scene.addNull(name);
    lwsim::lwo::Mesh mesh;
    mesh.format = "LWO2";
    lwsim::lwo::Layer &layer = mesh.layers.emplace_back();
    layer.points = points;
    for (const auto &face : faces) {
        lwsim::lwo::Polygon p;
        p.firstVertex = uint32_t(layer.vertexIndices.size());
        p.vertexCount = uint32_t(face.size());
        layer.vertexIndices.insert(layer.vertexIndices.end(), face.begin(), face.end());
        layer.polygons.push_back(p);
    }
    lwsim::ObjectSettings settings = item->object();
    settings.isNull = false;
    settings.mesh = lwsim::loadedLayer(std::move(mesh), 0);
    item->setObject(std::move(settings));
    return item;
}

inline bool lit(const lwsim::images::Image &image, int x, int y) {
    if (!image.contains(x, y)) return false;
    const uint8_t *p = image.pixel(x, y);
    const auto bg = lwsim::render::kBackground;
    return p[0] != bg.r || p[1] != bg.g || p[2] != bg.b;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long count = 0;
    double sumX = 0, sumY = 0;
};

// The lit pixels above the frame number's corner (rows < 460).
inline Box litBox(const lwsim::images::Image &image, int rowsBelow = 460) {
    Box b;
    for (int y = 0; y < std::min(rowsBelow, image.height); ++y)
        for (int x = 0; x < image.width; ++x)
            if (lit(image, x, y)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
                b.sumX += x;
                b.sumY += y;
            }
    return b;
}

}  // namespace rendertest
