// Number printing: formatNumber against snprintf("%-16.9f") cut at the first blank, on the
// same values. The pipeline: a compiled instance evaluated at fresh times, against the same
// maths written directly over the same item lookups.
#include "bench/support/ratio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "functions/families.h"
#include "fake_host.h"
#include "test_family.h"

namespace {

using namespace vantrix;

// Built once, on first use, from a fixed seed, so both printers see the same sequence on each run.
// main calls printerDisagreements before any benchmark, which keeps the filling out of the timed
// loops.
const std::vector<double> &values() {
    static const std::vector<double> all = [] {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> small(-10.0, 10.0), large(-1e6, 1e6);
        std::vector<double> v;
        // Indices 3, 7, 11 and so on take a large value, 1024 of the 4096. The count must stay a
        // power of two: the benchmarks wrap with i & (size - 1), so 4096 & 4095 gives 0 again,
        // while another size would skip some entries.
        for (int i = 0; i < 4096; ++i) v.push_back(i % 4 == 3 ? large(rng) : small(rng));
        return v;
    }();
    return all;
}

// The format pads on the right to 16 characters: 1.5 prints as "1.500000000" plus five blanks, and
// the cut leaves length 11. A text of 16 characters or more, such as "-1000000.000000000", has no
// blank and stays whole. out must hold 64 bytes.
std::size_t printfNumber(double value, char *out) {
    std::snprintf(out, 64, "%-16.9f", value);
    char *blank = std::strchr(out, ' ');
    if (blank) *blank = '\0';
    return std::strlen(out);
}

void BM_FormatNumber(benchmark::State &state) {
    const auto &all = values();
    std::size_t i = 0;
    for (auto _ : state) {
        NumberText t = formatNumber(all[i++ & (all.size() - 1)]);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Snprintf(benchmark::State &state) {
    const auto &all = values();
    std::size_t i = 0;
    char out[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(printfNumber(all[i++ & (all.size() - 1)], out));
        // Only the length goes to DoNotOptimize, so this makes the characters written to out count
        // as used too.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- The pipeline ----------------------------------------------------------------------------

struct Scene {
    test::FakeHost host;
    ModuleState state{libraryFamilies()};
    ExprInstance *inst = nullptr;

    Scene() {
        host.bind(state);
        test::useTestFamily(state);
        // testFamily is shared by every Scene and is also what Direct reads, so a change here
        // moves both sides of the comparison.
        test::testFamily.positions["Box"] = {1.5, -2.0, 0.25};
        inst = create(state, InstanceKind::Motion, host.addItem("Ball"));
        inst->useDegrees = 1;
        // The Y text refers to this variable as #a; Direct computes the same value as a.
        inst->variableText[0] = "X(Box,t)*0.5";
        inst->channelText[CH_X] = "X(Box,t-0.5)*2";
        inst->channelText[CH_Y] = "Y(Box,t)+#a";
        inst->channelText[CH_Z] = "sin(t*_pi)*3";
        inst->channelText[CH_H] = "90*t";
        // Y's upper limit, which Direct repeats as limitY. Unlimited, Y is -2 + t + (1.5 + t) *
        // 0.5 = 1.5t - 1.25, so it reaches 5 at t = 4.1667, frame 125.
        inst->limits[2 * CH_Y + 1] = 5.0;
        compilePass(state, *inst);
    }
};

// The same values, computed in C++ from the same lookups the family makes.
struct Direct {
    double channel[kChannelCount] = {};
    double limitY = 5.0;
    void evaluate(double t) {
        // The result of find is dereferenced unchecked, so a Scene must have been constructed
        // first to put "Box" in the table.
        const auto &box = test::testFamily.positions.find("Box")->second;
        const double a = (box[0] + t) * 0.5;
        channel[CH_X] = (box[0] + (t - 0.5)) * 2;
        channel[CH_Y] = std::fmin(box[1] + t + a, limitY);
        channel[CH_Z] = std::sin(t * std::numbers::pi) * 3;
        // The text gives degrees and the channel holds radians: at t = 1, 90 becomes about 1.5708.
        channel[CH_H] = 90 * t * kTwoPi * kInverse360;
    }
};

void BM_EngineInstance(benchmark::State &state) {
    Scene scene;
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 30.0;  // a fresh time: no slot value is reused
        evaluateInstance(scene.state, *scene.inst, 0, t, 0, 0, 0);
        benchmark::DoNotOptimize(scene.inst->channelValues);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DirectMaths(benchmark::State &state) {
    Scene scene;  // the same lookup table
    Direct direct;
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 30.0;
        direct.evaluate(t);
        benchmark::DoNotOptimize(direct.channel);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FormatNumber);
BENCHMARK(BM_Snprintf);
BENCHMARK(BM_EngineInstance);
BENCHMARK(BM_DirectMaths);

// The two printers must agree, or the comparison means nothing.
int printerDisagreements() {
    int count = 0;
    char out[64];
    for (double v : values()) {
        printfNumber(v, out);
        if (formatNumber(v).view() != out) ++count;
    }
    return count;
}

// The engine must compute what the direct code computes.
int pipelineDisagreements() {
    Scene scene;
    Direct direct;
    int count = 0;
    // 300 frames run to t = 9.97, so Y is compared both below its limit and, after frame 125, held
    // at it.
    for (int frame = 0; frame < 300; ++frame) {
        const double t = frame / 30.0;
        evaluateInstance(scene.state, *scene.inst, frame, t, 0, 0, 0);
        direct.evaluate(t);
        // The test below is a negated <=, so a NaN on either side counts as a difference; a plain
        // > would let it pass.
        for (int k : {CH_X, CH_Y, CH_Z, CH_H})
            if (!(std::fabs(scene.inst->channelValues[k] - direct.channel[k]) <= 1e-8)) ++count;
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    const int printers = printerDisagreements(), pipeline = pipelineDisagreements();
    std::printf("%zu values, %d printed differently; %d pipeline values differ from the direct maths\n",
                values().size(), printers, pipeline);
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    bench::printRatio(times, "snprintf / formatNumber, per number", "BM_Snprintf", "BM_FormatNumber");
    bench::printRatio(times, "engine / direct maths, per evaluated time", "BM_EngineInstance", "BM_DirectMaths");
    // Only the two counts decide the exit code; the measured ratios do not.
    return printers == 0 && pipeline == 0 ? 0 : 1;
}
