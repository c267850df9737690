// A 100,000-point object deformed by the morph handler with one MORPH towards a target object
// and one X expression, beside a displacement handler that does the same blend and the same
// X in C++ over the same host calls (the target's points read once through the host's mesh
// info, every point through the displacement access). Both run in the same simulated Layout,
// so the ratio is what the expression engine adds per point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "equation/evaluator.h"
#include "host/vantrix.h"
#include "lwsim/formats/lwo/mesh.h"
#include "lwsim/layout/layout_session.h"
#include "lwsim/layout/loaded_layer.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kFrames = 10;

int checkEntry(const char *, char *, int) { return 0; }
int vocabularyEntry() { return equation::vocabularySize(); }
double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return equation::evaluate(text, x, y, z, t);
}
ExpressEvalFuncs gEval = {checkEntry, vocabularyEntry, evaluateEntry};

// Lays the points out in rows of 316: point 317 lies at x = 1, z = 1, and the last row holds the
// remaining 144. Two grids with different lifts match in x and z and differ in y by a constant, so
// point i of one corresponds to point i of the other.
lwsim::Item *gridObject(lwsim::Scene &scene, const std::string &name, double lift) {
    lwsim::Item *item = scene.addNull(name);
    lwsim::lwo::Mesh mesh;
    lwsim::lwo::Layer &layer = mesh.layers.emplace_back();
    for (int i = 0; i < kPoints; ++i)
        layer.points.push_back({float(i % 316), float(lift + std::sin(i * 0.01)), float(i / 316)});
    lwsim::ObjectSettings s = item->object();
    s.isNull = false;
    // The mesh is moved away here, so layer, which refers into it, must not be used afterwards.
    s.mesh = lwsim::loadedLayer(std::move(mesh), 0);
    item->setObject(std::move(s));
    return item;
}

// The direct handler: the target's points read once, then p = p(1 - w) + q w and x * 2.
struct DirectMorph {
    std::vector<float> target;  // x, y, z per point
    // Index of the next point to deform. The displacement calls carry no index here, so the
    // handler counts them, which relies on points arriving in the order scanPoints listed the
    // target's.
    size_t cursor = 0;
    // Scan callback: data must be the vector of ids, and returning 0 lets the scan go on to the
    // next point.
    static size_t collect(void *data, LWPntID id) {
        static_cast<std::vector<LWPntID> *>(data)->push_back(id);
        return 0;
    }
};
// Global because the callbacks are plain functions. Building another direct scene refills target,
// so only one such scene should be in use at a time.
DirectMorph gDirect;

// Restarts the count for each new time, so that the first point is again paired with the target's
// first; null means no error.
LWError directNewTime(LWInstance, LWFrame, LWTime) {
    gDirect.cursor = 0;
    return nullptr;
}
void directEvaluate(LWInstance, LWDisplacementAccess *a) {
    // The remainder keeps the index inside target, which must therefore hold kPoints points, three
    // floats each.
    const float *q = &gDirect.target[3 * (gDirect.cursor++ % size_t(kPoints))];
    const double w = 0.5;
    for (int k = 0; k < 3; ++k) a->source[k] = a->source[k] * (1 - w) + q[k] * w;
    // Doubled after the blend: for point 7, x is 7 in both objects, blends to 7 and becomes 14.
    // Doubling first would give 14 * 0.5 + 7 * 0.5 = 10.5.
    a->source[0] = a->source[0] * 2;
}
// The instance is the item itself, not memory the handler allocated, so there is nothing to free.
void noDestroy(LWInstance) {}

struct MorphScene {
    explicit MorphScene(bool expressions) {
        lwsim::LayoutOptions options;
        options.loadModules = false;
        session = std::make_unique<lwsim::LayoutSession>(options);
        session->host().setDirectory("Install", "/nonexistent-vantrix-bench");
        session->host().provide(EXPRESSEVAL_GLOBAL, &gEval);
        object = gridObject(session->scene(), "Sheet", 0);
        lwsim::Item *target = gridObject(session->scene(), "Target", 2);
        std::string error;
        if (expressions) {
            session->host().modules().registerDescriptor(&_mod_descrip, "vantrix", error);
            if (!session->attachToItem(*object, LWDISPLACEMENT_HCLASS, "Vantrix_Morph",
                                       {"VER=2", "X=x*2", "SPECIAL=&MORPH(Target,0.5)", "EndofData"}, error))
                std::fprintf(stderr, "%s\n", error.c_str());
            // Leaves before the direct handler is set up, so the object never carries both.
            return;
        }
        LWMeshInfoID info = target->object().mesh->meshInfo();
        std::vector<LWPntID> ids;
        info->scanPoints(info, DirectMorph::collect, &ids);
        // Sized before the loop because pntBasePos writes three floats straight into the array at
        // 3 * i.
        gDirect.target.resize(ids.size() * 3);
        for (size_t i = 0; i < ids.size(); ++i) info->pntBasePos(info, ids[i], &gDirect.target[3 * i]);
        auto records = std::make_shared<lwsim::HandlerRecords>();
        records->displacement.evaluate = directEvaluate;
        records->rend.newTime = directNewTime;
        records->inst.destroy = noDestroy;
        object->displacementHandlers().push_back(std::make_unique<lwsim::HandlerAttachment>(
            lwsim::HandlerClass::Displacement, "Direct", records, reinterpret_cast<LWInstance>(object)));
    }
    // Adding up one coordinate per frame gives the caller a result that depends on every frame's
    // deformation.
    double play() {
        double sum = 0;
        for (int f = 0; f < kFrames; ++f) sum += session->scene().deformedPoints(object, f / 30.0)[7][0];
        return sum;
    }
    std::unique_ptr<lwsim::LayoutSession> session;
    lwsim::Item *object = nullptr;
};

void deform(benchmark::State &state, bool expressions) {
    MorphScene scene(expressions);
    for (auto _ : state) benchmark::DoNotOptimize(scene.play());
    // One iteration is a whole play of 10 frames, that is 1,000,000 deformed points.
    state.SetItemsProcessed(state.iterations() * kPoints * kFrames);
}

void BM_VantrixMorph(benchmark::State &state) { deform(state, true); }
void BM_DirectMorph(benchmark::State &state) { deform(state, false); }
BENCHMARK(BM_VantrixMorph)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DirectMorph)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    std::printf("%d points x %d frames, one MORPH and one X expression:\n", kPoints, kFrames);
    // The time is for one play, so 50 ms, or 50,000,000 ns, would come out as 50 ns per point and
    // frame.
    const double perPoint = times.ns("BM_VantrixMorph") / (double(kPoints) * kFrames);
    if (perPoint > 0) std::printf("  vantrix per point and frame = %.1f ns\n", perPoint);
    bench::printRatio(times, "  vantrix morph / the same blend in C++", "BM_VantrixMorph", "BM_DirectMorph",
                      bench::atMost(3));
    return 0;
}
