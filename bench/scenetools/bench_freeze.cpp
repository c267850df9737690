// 1,000 items with nine channel expressions each, 1,000 frames: "*VTX:Freeze_Vtx_Motion" on the
// entire scene (one evaluation per item and frame, then 9,000 envelopes of 1,000 keys) beside
// one play of the same scene as `lwsim play` does it (every item at every frame through its
// handlers). Each freeze gets a fresh scene; building it is not timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "equation/evaluator.h"
#include "host/vantrix.h"
#include "lwsim/layout/layout_session.h"

namespace {

// Items times frames gives one million evaluations a run, and freezeWritesEveryKey expects exactly
// kFrames keys in a channel.
constexpr int kItems = 1000;
constexpr int kFrames = 1000;

// Settings text for one handler, built once and shared by all items. ZS=2-0.5 does not depend on
// t, yet its channel must still end up with kFrames keys to pass freezeWritesEveryKey.
const std::vector<std::string> &block() {
    static const std::vector<std::string> lines = {
        "VER=2",         "X=t*2+x",     "Y=sin(t*3)*2+y",   "Z=z-t/4",  "H=t*0.5", "P=cos(t)*0.1",
        "B=(t+1)*(t-1)", "XS=1+t*0.01", "YS=1+abs(sin(t))", "ZS=2-0.5", "EndofData"};
    return lines;
}

// Ignores the text and returns 0; the two entries below go to the equation library.
int checkEntry(const char *, char *, int) { return 0; }
int vocabularyEntry() { return equation::vocabularySize(); }
double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return equation::evaluate(text, x, y, z, t);
}
// Handed to the host by address, so it lives at namespace scope and outlasts the sessions.
ExpressEvalFuncs gEval = {checkEntry, vocabularyEntry, evaluateEntry};

// The evaluator is provided before the module is registered and handlers are attached, so it is
// already there when they receive their expressions.
struct Scene {
    Scene() {
        lwsim::LayoutOptions options;
        options.loadModules = false;
        session = std::make_unique<lwsim::LayoutSession>(options);
        session->host().setDirectory("Install", "/nonexistent-vantrix-bench");
        session->host().provide(EXPRESSEVAL_GLOBAL, &gEval);
        std::string error;
        session->host().modules().registerDescriptor(&_mod_descrip, "vantrix", error);
        lwsim::SceneSettings s = session->scene().settings();
        s.firstFrame = 0;
        // The last frame is inclusive: 0 to 999 makes 1,000 frames.
        s.lastFrame = kFrames - 1;
        s.framesPerSecond = 30;
        session->scene().setSettings(s);
        for (int i = 0; i < kItems; ++i) {
            lwsim::Item *item = session->scene().addNull("N" + std::to_string(i));
            // Sets items apart by one key at time 0: item 10 gets 1.0, item 999 gets 99.9.
            item->motionChannel(0).envelope().addKey(0.0, i * 0.1);
            items.push_back(item);
            if (!session->attachToItem(*item, LWITEMMOTION_HCLASS, "Vantrix", block(), error))
                std::fprintf(stderr, "%s\n", error.c_str());
        }
    }
    // Finishes all items of a frame before the next frame; the returned sum keeps the evaluations
    // from being discarded as unused.
    double play() {
        double sum = 0;
        for (int f = 0; f < kFrames; ++f)
            for (lwsim::Item *item : items) sum += session->motionAt(*item, f).position[1];
        return sum;
    }
    bool freeze() {
        // The scripted answers must be loaded before the command runs and asks for them.
        session->user().load("set #1 = Capture Entire Scene\nok\nok\n");
        std::string error;
        return session->runGeneric("*VTX:Freeze_Vtx_Motion", nullptr, error) == AFUNC_OK;
    }
    std::unique_ptr<lwsim::LayoutSession> session;
    std::vector<lwsim::Item *> items;
};

void BM_PlayScene(benchmark::State &state) {
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.play());
    state.SetItemsProcessed(state.iterations() * kItems * kFrames);
}

// Building and destroying the scene both happen with the clock paused, since a frozen scene holds
// 9,000,000 keys to release.
void BM_FreezeScene(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        if (!scene->freeze()) state.SkipWithError("the freeze did not run");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems * kFrames);
}
// The fixed iteration count becomes part of the name, "/iterations:3", which main uses for its
// lookups; change both together.
BENCHMARK(BM_PlayScene)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreezeScene)->Unit(benchmark::kMillisecond)->Iterations(3);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The accumulated time is in seconds whatever unit is displayed, so this is seconds per
        // iteration.
        for (const Run &run : runs) seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    }
    std::map<std::string, double> seconds;
};

// The frozen scene must hold every key the expressions gave, or the timing means nothing.
bool freezeWritesEveryKey() {
    Scene scene;
    // Taken before the freeze, while the value still comes from the expressions; the last key is
    // later compared with it exactly, without a tolerance.
    const double live = scene.session->motionAt(*scene.items[999], 999).position[1];
    if (!scene.freeze()) return false;
    for (lwsim::Item *item : scene.items)
        for (int c = 0; c < 9; ++c)
            if (item->motionChannel(c).envelope().keys().size() != size_t(kFrames)) return false;
    return scene.items[999]->motionChannel(1).envelope().keys().back().value == live;
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // Checked before the timings, but reported after them through the message and exit code 1.
    const bool checked = freezeWritesEveryKey();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark that was filtered out yields 0 here, and the ratio is then not printed.
    const double play = reporter.seconds["BM_PlayScene/iterations:3"];
    const double freeze = reporter.seconds["BM_FreezeScene/iterations:3"];
    if (play > 0 && freeze > 0)
        std::printf("freeze / play of %d items x %d frames = %.2f (target < 2: %s)\n", kItems, kFrames, freeze / play,
                    freeze / play < 2 ? "met" : "NOT MET");
    if (!checked) {
        std::printf("the freeze did not write the keys the expressions gave\n");
        return 1;
    }
    return 0;
}
