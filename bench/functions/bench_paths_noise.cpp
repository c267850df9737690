// The path look-back of a short follow distance late in a scene against early in it, and the
// noise functions' cost per call beside the cost of one noise3.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "equation/evaluator.h"
#include "functions/families.h"
#include "functions/noise.h"
#include "lwsim/layout/layout_session.h"

namespace {

using namespace vantrix;

double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return text ? equation::evaluate(text, x, y, z, t) : 0.0;
}
const ExpressEvalFuncs kEval = {nullptr, nullptr, evaluateEntry};

// A leader on a long zigzag path at a steady 5 units a second (3 along X, 4 across Z) for 60
// seconds, and a follower instance whose X text is the one given.
struct Scene {
    std::unique_ptr<lwsim::LayoutSession> session;
    ModuleState state{libraryFamilies()};
    ExprInstance *inst = nullptr;

    explicit Scene(const char *text) {
        lwsim::LayoutOptions options;
        options.loadModules = false;
        session = std::make_unique<lwsim::LayoutSession>(options);
        lwsim::Scene &s = session->scene();
        lwsim::Item *leader = s.addNull("Leader");
        lwsim::Item *ctrl = s.addNull("Ctrl");
        lwsim::Item *follower = s.addNull("Follower");
        for (int k = 0; k <= 60; ++k) {
            leader->motionChannel(0).envelope().addKey(k, 3.0 * k, SHAPE_LINE);
            leader->motionChannel(2).envelope().addKey(k, k % 2 ? 2.0 : -2.0, SHAPE_LINE);
        }
        ctrl->motionChannel(3).envelope().addKey(0.0, 0.4);
        follower->motionChannel(0).envelope().addKey(0.0, 1.5);

        lwsim::Host &host = session->host();
        auto record = [&](const char *name) { return host.lookup(name, GFUSE_TRANSIENT); };
        state.host.global = lwsim::Host::globalFunc;
        state.host.itemInfo = static_cast<const LWItemInfo *>(record(LWITEMINFO_GLOBAL));
        state.host.sceneInfo = static_cast<const LWSceneInfo *>(record(LWSCENEINFO_GLOBAL));
        state.host.expressEval = &kEval;
        inst = create(state, InstanceKind::Motion, follower->id());
        inst->channelText[CH_X] = text;
        compilePass(state, *inst);
        inst->interactive = 1;  // every evaluation computes afresh: no slot value, no look-back reused
    }
};

// XMINPATH of a follow distance of half a unit (a few steps of the walk) at a frame.
void BM_LookBackAtFrame(benchmark::State &state) {
    Scene scene("XMINPATH(Leader,0.5,t)");
    const double time = static_cast<double>(state.range(0)) / 30.0;
    for (auto _ : state) {
        evaluateInstance(scene.state, *scene.inst, static_cast<int>(state.range(0)), time, 0, 0, 0);
        benchmark::DoNotOptimize(scene.inst->channelValues);
    }
}
BENCHMARK(BM_LookBackAtFrame)->Arg(10)->Arg(1000);

// The noise functions by themselves, at fresh points.
template <class Call>
void runNoise(benchmark::State &state, Call call) {
    ModuleState module;
    const NoiseTables &tables = noiseTables(module);
    double x = 0.123;
    for (auto _ : state) {
        x += 0.0371;
        benchmark::DoNotOptimize(call(module, tables, x));
    }
}

void BM_Noise3(benchmark::State &state) {
    runNoise(state, [](ModuleState &, const NoiseTables &t, double x) {
        const double p[3] = {x, 0.7 * x, 1.3 - x};
        return noise3(t, p);
    });
}
void BM_Noise1(benchmark::State &state) {
    runNoise(state, [](ModuleState &, const NoiseTables &t, double x) { return noise1(t, x); });
}
void BM_FractalSum1(benchmark::State &state) {  // NOISE's three octaves
    runNoise(state, [](ModuleState &, const NoiseTables &t, double x) { return fractalSum1(t, x, 6, 3); });
}
void BM_FractalNoise3(benchmark::State &state) {  // FRAC's turbulence at a frequency
    const double frequency = static_cast<double>(state.range(0));
    runNoise(state, [frequency](ModuleState &m, const NoiseTables &, double x) {
        const double p[3] = {x, 0.7 * x, 1.3 - x}, unit[3] = {1, 1, 1};
        return fractalNoise3(m, p, frequency, unit, 1, UNSET);
    });
}
BENCHMARK(BM_Noise3);
BENCHMARK(BM_Noise1);
BENCHMARK(BM_FractalSum1);
BENCHMARK(BM_FractalNoise3)->Arg(1)->Arg(8)->Arg(64);

// The same through an expression: compile once, evaluate at fresh times.
void runExpression(benchmark::State &state, const char *text) {
    Scene scene(text);
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 30.0;
        evaluateInstance(scene.state, *scene.inst, 0, t, 0, 0, 0);
        benchmark::DoNotOptimize(scene.inst->channelValues);
    }
}
void BM_NoiseExpression(benchmark::State &state) { runExpression(state, "NOISE(t*2)"); }
void BM_FracExpression(benchmark::State &state) { runExpression(state, "FRAC(Ctrl,8)"); }
void BM_PlainExpression(benchmark::State &state) { runExpression(state, "sin(t*2)"); }
BENCHMARK(BM_NoiseExpression);
BENCHMARK(BM_FracExpression);
BENCHMARK(BM_PlainExpression);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) nanos[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> nanos;
};

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto get = [&](const char *name) { return reporter.nanos.count(name) ? reporter.nanos[name] : 0.0; };
    const double early = get("BM_LookBackAtFrame/10"), late = get("BM_LookBackAtFrame/1000");
    if (early > 0 && late > 0)
        std::printf("look-back of 0.5 units at frame 1000 / at frame 10 = %.2f (%.0f ns against %.0f ns)\n",
                    late / early, late, early);
    const double one = get("BM_Noise3");
    if (one > 0)
        for (const char *name : {"BM_Noise1", "BM_FractalSum1", "BM_FractalNoise3/1", "BM_FractalNoise3/8",
                                 "BM_FractalNoise3/64", "BM_NoiseExpression", "BM_FracExpression",
                                 "BM_PlainExpression"})
            if (const double n = get(name); n > 0)
                std::printf("%-22s %8.1f ns = %6.2f noise3 calls\n", name, n, n / one);
    return 0;
}
