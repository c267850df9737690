// One frame of a scene holding an object of 100,000 polygons (a rippled sphere of quads that
// fills much of the view), a few nulls, a bone and a light, drawn at 1024x768 through its
// camera, beside evaluating the same frame (every item's motion and the object's points) and
// beside encoding the image as PNG. Prints the ratios at the end.
#include "bench/support/ratio.h"
#include "lwsim/formats/images/image.h"
#include "lwsim/formats/lwo/mesh.h"
#include "lwsim/layout/loaded_layer.h"
#include "lwsim/model/scene.h"
#include "lwsim/render/frame_drawing.h"
#include "lwsim/render/world_frames.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRings = 250, kSegments = 400;  // 100,000 quads
constexpr int kWidth = 1024, kHeight = 768;

// Builds the one model that the benchmarks share. The item pointers are borrowed from scene, which
// creates the items, so they are of use only while this object lives.
struct BenchScene {
    lwsim::Scene scene;
    lwsim::Item *camera = nullptr;
    lwsim::Item *object = nullptr;
    size_t polygons = 0;

    BenchScene() {
        lwsim::lwo::Mesh mesh;
        mesh.format = "LWO2";
        lwsim::lwo::Layer &layer = mesh.layers.emplace_back();
        // One more row of points than rings of quads, 251 rows of 400, so the last ring has a
        // lower edge to index. In the first and last rows sin(v) is zero or nearly so, and their
        // 400 points fall together at a pole.
        for (int r = 0; r <= kRings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                const double v = M_PI * r / kRings, u = 2 * M_PI * s / kSegments;
                // The radius stays within 0.95 and 1.05. The factor 8 on u must stay a whole
                // number, or the ripple would jump where the last segment meets the first.
                const double radius = 1.0 + 0.05 * std::sin(8 * u) * std::sin(6 * v);
                layer.points.push_back({float(radius * std::sin(v) * std::cos(u)), float(radius * std::cos(v)),
                                        float(radius * std::sin(v) * std::sin(u))});
            }
        for (int r = 0; r < kRings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                // The modulo closes each ring without a duplicate column of points: for r = 0 and
                // s = 399, a is 399 and b is 0, giving the quad 399, 0, 400, 799.
                const uint32_t a = uint32_t(r * kSegments + s), b = uint32_t(r * kSegments + (s + 1) % kSegments);
                lwsim::lwo::Polygon p;
                // Taken before the insert below, so it is the index of this quad's own first
                // corner: 0, 4, 8 and so on.
                p.firstVertex = uint32_t(layer.vertexIndices.size());
                p.vertexCount = 4;
                layer.vertexIndices.insert(layer.vertexIndices.end(), {a, b, b + kSegments, a + kSegments});
                layer.polygons.push_back(p);
            }
        // Counted here because layer refers into mesh, which is moved away a few lines down.
        polygons = layer.polygons.size();
        object = scene.addNull("Sphere");
        // Settings are edited as a copy and take effect only through setObject.
        lwsim::ObjectSettings settings = object->object();
        settings.isNull = false;
        settings.mesh = lwsim::loadedLayer(std::move(mesh), 0);
        object->setObject(std::move(settings));
        // Two keys, about one full turn in two seconds, put gTime between them, so the pose has to
        // be interpolated.
        key(*object, 3, 0.0, 0.0);
        key(*object, 3, 2.0, 6.28);  // turning
        for (int i = 0; i < 8; ++i) key(*scene.addNull("Null" + std::to_string(i)), 0, 0.0, i - 4.0);
        lwsim::Item *bone = scene.addBone(object, "Bone");
        key(*bone, 2, 0.0, 0.5);
        key(*scene.addLight("Light"), 1, 0.0, 3.0);
        camera = scene.addCamera("Camera");
        // Four units back from the origin, well outside the sphere's largest radius of 1.05.
        key(*camera, 2, 0.0, -4.0);
        lwsim::CameraSettings c = camera->camera();
        c.frameWidth = kWidth;
        c.frameHeight = kHeight;
        camera->setCamera(c);
    }
    static void key(lwsim::Item &item, int channel, double t, double v) { item.motionChannel(channel).envelope().addKey(t, v); }
};

// Built on the first call and kept until exit. The call in main comes before the benchmarks run,
// so no timing includes the construction.
BenchScene &benchScene() {
    static BenchScene s;
    return s;
}

double gTime = 0.5;

void BM_EvaluateFrame(benchmark::State &state) {
    BenchScene &b = benchScene();
    for (auto _ : state) {
        // Made anew in each iteration, so world frames worked out in one pass are not reused by
        // the next.
        lwsim::render::WorldFrames frames(b.scene, gTime);
        for (lwsim::Item *item : b.scene.allItems()) benchmark::DoNotOptimize(frames.of(item));
        auto points = b.scene.deformedPoints(b.object, gTime);
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_EvaluateFrame)->Unit(benchmark::kMillisecond);

void BM_DrawFrame(benchmark::State &state) {
    BenchScene &b = benchScene();
    lwsim::render::FrameDrawer drawer(b.scene, {kWidth, kHeight, true});
    const auto view = lwsim::render::cameraView(*b.camera);
    drawer.draw(gTime * 30, view);  // the edges are read once, on the first frame
    for (auto _ : state) {
        auto image = drawer.draw(gTime * 30, view);
        benchmark::DoNotOptimize(image.rgb.data());
    }
    state.counters["pixels"] = double(drawer.lastPixels());
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// The drawer is constructed inside the loop, unlike in BM_DrawFrame, so each iteration pays for
// the setup and the reading of the edges as well as the drawing.
void BM_FirstFrame(benchmark::State &state) {
    BenchScene &b = benchScene();
    const auto view = lwsim::render::cameraView(*b.camera);
    for (auto _ : state) {
        lwsim::render::FrameDrawer drawer(b.scene, {kWidth, kHeight, true});
        auto image = drawer.draw(gTime * 30, view);
        benchmark::DoNotOptimize(image.rgb.data());
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

void BM_EncodePng(benchmark::State &state) {
    BenchScene &b = benchScene();
    lwsim::render::FrameDrawer drawer(b.scene, {kWidth, kHeight, true});
    // Drawn once ahead of the loop, so that only the encoding is timed.
    const auto image = drawer.draw(gTime * 30, lwsim::render::cameraView(*b.camera));
    std::string error;
    for (auto _ : state) {
        auto bytes = lwsim::images::encodePng(image, error);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("object: %zu polygons, drawn at %d x %d\n", benchScene().polygons, kWidth, kHeight);
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    bench::printRatio(times, "draw (evaluation included) / evaluate frame", "BM_DrawFrame", "BM_EvaluateFrame");
    bench::printRatio(times, "first frame (edges read) / later frame", "BM_FirstFrame", "BM_DrawFrame");
    bench::printRatio(times, "draw / PNG encoding", "BM_DrawFrame", "BM_EncodePng");
    // Skipped when no time was recorded, as when a filter leaves the benchmark out. Times are in
    // nanoseconds, so 0.25e9 is a quarter of a second; a first frame of 50 ms prints 0.050.
    if (const double first = times.ns("BM_FirstFrame"); first > 0)
        std::printf("first frame / one second = %.3f (%s; target < 0.25: %s)\n", first / 1e9,
                    bench::formatTime(first).c_str(), first < 0.25e9 ? "met" : "NOT MET");
    // A missed target shows only in the printed text; the exit code stays 0.
    return 0;
}
