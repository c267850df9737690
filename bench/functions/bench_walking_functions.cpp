// The functions that walk an item's history (DIST, ODIST, SUMX and EVTIME while its event
// holds), played forward frame by frame: the cost of one frame early in the scene (frame 10)
// and late in it (frame 1,000) must be the same, since each continues from its last result.
// Each benchmark restores the instance's slots as they stood after the frame before and
// evaluates the frame; the host queries of one frame are counted beside it. The ratios use the
// fastest of five repetitions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "equation/evaluator.h"
#include "functions/families.h"
#include "lwsim/layout/layout_session.h"

namespace {

using namespace vantrix;

constexpr double kFps = 30.0;

double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return text ? equation::evaluate(text, x, y, z, t) : 0.0;
}
const ExpressEvalFuncs kEval = {nullptr, nullptr, evaluateEntry};

// The host's item info with its parameter queries counted.
struct CountingInfo {
    static inline const LWItemInfo *real = nullptr;
    static inline long queries = 0;
    static void param(LWItemID item, LWItemParam code, LWTime t, LWDVector out) {
        ++queries;
        real->param(item, code, t, out);
    }
};

struct Walk {
    const char *name;
    const char *text;  // the X expression of the reader
};
constexpr Walk kWalks[] = {
    {"DIST", "DIST(Mover,t)"},
    {"ODIST", "ODIST(Mover,t)"},
    {"SUMX", "SUMX(Mover,t)"},
    {"EVTIME", "EVTIME(X(Trigger,t))"},
};

// A mover on a winding path for a minute, a trigger true from frame 5 on, and one reader.
struct Scene {
    std::unique_ptr<lwsim::LayoutSession> session;
    ModuleState state{libraryFamilies()};
    ExprInstance *inst = nullptr;
    LWItemInfo counting{};
    std::vector<CallSlot> saved;

    explicit Scene(const char *text) {
        lwsim::LayoutOptions options;
        options.loadModules = false;
        session = std::make_unique<lwsim::LayoutSession>(options);
        lwsim::Scene &s = session->scene();
        lwsim::Item *mover = s.addNull("Mover");
        for (int second = 0; second <= 60; ++second) {
            mover->motionChannel(0).envelope().addKey(second, std::sin(second * 0.7) * 4);
            mover->motionChannel(2).envelope().addKey(second, second * 3.0);
            mover->motionChannel(3).envelope().addKey(second, std::cos(second * 0.7) * 0.5);
        }
        lwsim::Item *trigger = s.addNull("Trigger");
        trigger->motionChannel(0).envelope().addKey(4 / kFps, 0.0, SHAPE_LINE);
        trigger->motionChannel(0).envelope().addKey(5 / kFps, 1.0, SHAPE_LINE);
        lwsim::Item *reader = s.addNull("Reader");

        lwsim::Host &host = session->host();
        auto record = [&](const char *name) { return host.lookup(name, GFUSE_TRANSIENT); };
        state.host.global = lwsim::Host::globalFunc;
        state.host.itemInfo = static_cast<const LWItemInfo *>(record(LWITEMINFO_GLOBAL));
        state.host.sceneInfo = static_cast<const LWSceneInfo *>(record(LWSCENEINFO_GLOBAL));
        state.host.expressEval = &kEval;
        CountingInfo::real = state.host.itemInfo;
        counting = *state.host.itemInfo;
        counting.param = CountingInfo::param;
        inst = create(state, InstanceKind::Motion, reader->id());
        inst->channelText[CH_X] = text;
        compilePass(state, *inst);
        inst->host.itemInfo = &counting;
    }

    void evaluate(int frame) { evaluateInstance(state, *inst, frame, frame / kFps, 0, 0, 0); }

    // Plays frames 0 .. frame-1 and keeps the slots as they stand then.
    void playUpTo(int frame) {
        for (int f = 0; f < frame; ++f) evaluate(f);
        saved.assign(&inst->slots[0], &inst->slots[0] + inst->slotCount);
    }
    void restore() {
        for (int i = 0; i < inst->slotCount; ++i) inst->slots[i] = saved[static_cast<std::size_t>(i)];
    }
};

void BM_Frame(benchmark::State &state, const char *text, int frame) {
    Scene scene(text);
    scene.playUpTo(frame);
    for (auto _ : state) {
        scene.restore();
        scene.evaluate(frame);
        benchmark::DoNotOptimize(scene.inst->channelValues);
    }
    scene.restore();
    CountingInfo::queries = 0;
    scene.evaluate(frame);
    state.counters["host_queries"] = static_cast<double>(CountingInfo::queries);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The fastest repetition of each: the machine may be busy with other work.
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate) continue;
            std::string name = run.benchmark_name();
            if (const auto cut = name.find("/repeats:"); cut != std::string::npos) name.resize(cut);
            const double ns = run.GetAdjustedRealTime();
            if (!nanos.count(name) || ns < nanos[name]) nanos[name] = ns;
            const auto q = run.counters.find("host_queries");
            if (q != run.counters.end()) queries[name] = q->second;
        }
    }
    std::map<std::string, double> nanos, queries;
};

std::string nameOf(const Walk &walk, int frame) { return std::string(walk.name) + "/frame" + std::to_string(frame); }

// Playing on from the frame before must give what a walk from time 0 gives.
int disagreements() {
    int count = 0;
    for (const Walk &walk : kWalks) {
        Scene played(walk.text), fresh(walk.text);
        played.playUpTo(1000);
        played.evaluate(1000);
        fresh.evaluate(1000);
        if (!(std::fabs(played.inst->channelValues[CH_X] - fresh.inst->channelValues[CH_X]) <= 1e-6)) {
            std::printf("%s at frame 1000: %.9f played, %.9f from time 0\n", walk.name, played.inst->channelValues[CH_X],
                        fresh.inst->channelValues[CH_X]);
            ++count;
        }
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    for (const Walk &walk : kWalks)
        for (int frame : {10, 1000})
            benchmark::RegisterBenchmark(nameOf(walk, frame).c_str(), BM_Frame, walk.text, frame)->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    const int differ = disagreements();
    std::printf("%d walking functions differ between playing on and walking from time 0\n", differ);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Walk &walk : kWalks) {
        const std::string early = nameOf(walk, 10), late = nameOf(walk, 1000);
        if (!reporter.nanos.count(early) || !reporter.nanos.count(late)) continue;
        const double a = reporter.nanos[early], b = reporter.nanos[late];
        std::printf("%-7s per frame: %.0f ns at frame 10, %.0f ns at frame 1000, ratio 1000/10 = %.2f "
                    "(host queries %.0f and %.0f)\n",
                    walk.name, a, b, a > 0 ? b / a : 0.0, reporter.queries[early], reporter.queries[late]);
    }
    return differ == 0 ? 0 : 1;
}
