// A motion instance reading another item through the item functions (its X half a second
// late, its world position, its place in the instance's own frame, its heading in degrees and
// a named channel), evaluated at fresh times, against the same host queries and arithmetic
// written directly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "functions/families.h"
#include "engine/engine.h"
#include "equation/evaluator.h"
#include "functions/vector3.h"
#include "lwsim/layout/layout_session.h"

namespace {

using namespace vantrix;

double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return text ? equation::evaluate(text, x, y, z, t) : 0.0;
}
// Only the evaluating entry is filled in; the other two are null, so this table serves code that
// calls nothing but evaluate.
const ExpressEvalFuncs kEval = {nullptr, nullptr, evaluateEntry};

struct Scene {
    // Declared before state, so it is destroyed after it. The raw item pointers and boxY below
    // refer to objects of this session's scene.
    std::unique_ptr<lwsim::LayoutSession> session;
    lwsim::Item *box = nullptr, *frame = nullptr, *ball = nullptr;
    LWChannelID boxY = nullptr;
    ModuleState state{libraryFamilies()};
    ExprInstance *inst = nullptr;

    Scene() {
        lwsim::LayoutOptions options;
        options.loadModules = false;
        session = std::make_unique<lwsim::LayoutSession>(options);
        lwsim::Scene &s = session->scene();
        box = s.addNull("Box");
        frame = s.addNull("Frame");
        ball = s.addNull("Ball");
        // Gives the instance a parent whose frame XL and ZL are measured in; Direct does that
        // conversion with Frame's own parameters.
        s.setParent(ball, frame);
        box->motionChannel(0).envelope().addKey(0.0, 0.0);
        box->motionChannel(0).envelope().addKey(2.0, 4.0);
        // With a single key Y stays at 1, and Box has no parent, so YW and CHAN each give 1 and
        // the Y channel is 2 at every time.
        box->motionChannel(1).envelope().addKey(0.0, 1.0);
        box->motionChannel(3).envelope().addKey(0.0, 0.5);
        // Frame is moved, turned and scaled so that the conversion has real work to do. Left at
        // rest, it would make XL and ZL equal to the world coordinates and hide an error in
        // parentToLocal.
        frame->motionChannel(0).envelope().addKey(0.0, 1.0);
        frame->motionChannel(3).envelope().addKey(0.0, 0.3);
        for (int k = 6; k < 9; ++k) frame->motionChannel(k).envelope().addKey(0.0, 2.0);
        boxY = reinterpret_cast<LWChannelID>(&box->motionChannel(1));

        lwsim::Host &host = session->host();
        // Looks a host record up by its global name. The casts below are not checked at run time,
        // so each name must be paired with its own struct type.
        auto record = [&](const char *name) { return host.lookup(name, GFUSE_TRANSIENT); };
        state.host.global = lwsim::Host::globalFunc;
        state.host.itemInfo = static_cast<const LWItemInfo *>(record(LWITEMINFO_GLOBAL));
        state.host.sceneInfo = static_cast<const LWSceneInfo *>(record(LWSCENEINFO_GLOBAL));
        state.host.channelInfo = static_cast<const LWChannelInfo *>(record(LWCHANNELINFO_GLOBAL));
        state.host.expressEval = &kEval;
        inst = create(state, InstanceKind::Motion, ball->id());
        // H then reads in degrees: Box's 0.5 radians appear in the text as about 28.648, the
        // doubled 57.296 is taken as degrees, and the channel ends at 1.0 radian.
        inst->useDegrees = 1;
        inst->channelText[CH_X] = "X(Box,t-0.5)*2";
        inst->channelText[CH_Y] = "YW(Box,t)+CHAN(Box.Position.Y,t)";
        inst->channelText[CH_Z] = "XL(Box,t)+ZL(Box,t)";
        inst->channelText[CH_H] = "H(Box,t)*2";
        compilePass(state, *inst);
    }
};

// The same values from the same host queries, in C++.
struct Direct {
    double channel[kChannelCount] = {};
    void evaluate(Scene &s, double t) {
        const LWItemInfo &items = *s.state.host.itemInfo;
        double p[3], w[3], r[3];
        // The same half second of delay as in the X text: at t = 2.5 it reads the key at 2.0,
        // value 4, and the channel becomes 8.
        items.param(s.box->id(), LWIP_POSITION, t - 0.5, p);
        channel[CH_X] = p[0] * 2;
        items.param(s.box->id(), LWIP_W_POSITION, t, w);
        channel[CH_Y] = w[1] + s.state.host.channelInfo->channelEvaluate(s.boxY, t);
        // parentToLocal converts its first argument in place, so local starts as the world
        // position. Frame has no parent, so its own parameters are already its world transform; a
        // parent above it would need a further conversion.
        double local[3] = {w[0], w[1], w[2]}, pos[3], rot[3], scl[3], piv[3], pivRot[3];
        const LWItemID frame = s.frame->id();
        items.param(frame, LWIP_POSITION, t, pos);
        items.param(frame, LWIP_ROTATION, t, rot);
        items.param(frame, LWIP_SCALING, t, scl);
        items.param(frame, LWIP_PIVOT, t, piv);
        items.param(frame, LWIP_PIVOT_ROT, t, pivRot);
        // The order is rotation, scaling, position, pivot, pivot rotation, not the order of the
        // queries above. All are arrays of double, so a swap would still compile.
        parentToLocal(local, rot, scl, pos, piv, pivRot);
        channel[CH_Z] = local[0] + local[2];
        items.param(s.box->id(), LWIP_ROTATION, t, r);
        channel[CH_H] = r[0] * 2;  // degrees in the text, radians to the host: the same angle doubled
    }
};

void BM_ItemFunctions(benchmark::State &state) {
    Scene scene;
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 30.0;  // a fresh time: no slot value is reused
        evaluateInstance(scene.state, *scene.inst, 0, t, 0, 0, 0);
        benchmark::DoNotOptimize(scene.inst->channelValues);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DirectQueries(benchmark::State &state) {
    Scene scene;
    Direct direct;
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 30.0;
        direct.evaluate(scene, t);
        benchmark::DoNotOptimize(direct.channel);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ItemFunctions);
BENCHMARK(BM_DirectQueries);

// The engine must compute what the direct code computes (to the nine decimals of its texts).
int disagreements() {
    Scene scene;
    Direct direct;
    int count = 0;
    // The 120 frames also cover the ends of Box's X keys: t - 0.5 is negative before frame 15 and
    // passes the last key, at 2 seconds, from frame 76.
    for (int frame = 0; frame < 120; ++frame) {
        const double t = frame / 30.0;
        evaluateInstance(scene.state, *scene.inst, frame, t, 0, 0, 0);
        direct.evaluate(scene, t);
        // Rounding to nine decimals is off by at most 5e-10, and doubling or adding two such
        // numbers makes that 1e-9, well inside the 1e-8 allowed. The negated <= also counts a NaN
        // as a difference.
        for (int k : {CH_X, CH_Y, CH_Z, CH_H})
            if (!(std::fabs(scene.inst->channelValues[k] - direct.channel[k]) <= 1e-8)) ++count;
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    bench::initializeRepeated(&argc, argv, 5);
    const int differ = disagreements();
    std::printf("%d item function values differ from the direct queries\n", differ);
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    bench::printRatio(times, "item functions / direct queries, per evaluated time", "BM_ItemFunctions",
                      "BM_DirectQueries", bench::atMost(3));
    // The exit code follows the value comparison alone; the limit of 3 goes only to printRatio.
    return differ == 0 ? 0 : 1;
}
