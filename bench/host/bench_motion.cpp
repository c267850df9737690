// 1,000 items, nine channel expressions each, 300 frames: the cost per item and frame of the
// Vantrix motion handler, beside a motion handler that computes the same arithmetic in C++
// over the same host queries (the item's own position, rotation and scaling through the
// motion access, the results set through it). Both run inside the same simulated Layout, so
// the ratio is what the expression engine adds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "equation/evaluator.h"
#include "host/vantrix.h"
#include "lwsim/layout/layout_session.h"

namespace {

constexpr int kItems = 1000;
constexpr int kFrames = 300;

const std::vector<std::string> &block() {
    static const std::vector<std::string> lines = {
        "VER=2",          "X=t*2+x",      "Y=sin(t*3)*2+y", "Z=z-t/4",  "H=t*0.5",          "P=cos(t)*0.1",
        "B=(t+1)*(t-1)",  "XS=1+t*0.01",  "YS=1+abs(sin(t))", "ZS=2-0.5", "EndofData"};
    return lines;
}

// The same channels in C++; x, y, z are the item's own keyed position.
void direct(double t, const double pos[3], double out[9]) {
    out[0] = t * 2 + pos[0];
    out[1] = std::sin(t * 3) * 2 + pos[1];
    out[2] = pos[2] - t / 4;
    out[3] = t * 0.5;
    out[4] = std::cos(t) * 0.1;
    out[5] = (t + 1) * (t - 1);
    out[6] = 1 + t * 0.01;
    out[7] = 1 + std::fabs(std::sin(t));
    out[8] = 2 - 0.5;
}

void directEvaluate(LWInstance, const LWItemMotionAccess *a) {
    double pos[3], rot[3], scl[3], out[9];
    a->getParam(a->hostData, LWIP_POSITION, a->time, pos);
    a->getParam(a->hostData, LWIP_ROTATION, a->time, rot);
    a->getParam(a->hostData, LWIP_SCALING, a->time, scl);
    direct(a->time, pos, out);
    a->setParam(a->hostData, LWIP_POSITION, out);
    a->setParam(a->hostData, LWIP_ROTATION, out + 3);
    a->setParam(a->hostData, LWIP_SCALING, out + 6);
}
void noDestroy(LWInstance) {}

int checkEntry(const char *, char *, int) { return 0; }
int vocabularyEntry() { return equation::vocabularySize(); }
double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return equation::evaluate(text, x, y, z, t);
}
ExpressEvalFuncs gEval = {checkEntry, vocabularyEntry, evaluateEntry};

struct Scene {
    explicit Scene(bool expressions) {
        lwsim::LayoutOptions options;
        options.loadModules = false;
        session = std::make_unique<lwsim::LayoutSession>(options);
        session->host().setDirectory("Install", "/nonexistent-vantrix-bench");
        session->host().provide(EXPRESSEVAL_GLOBAL, &gEval);
        std::string error;
        if (expressions) session->host().modules().registerDescriptor(&_mod_descrip, "vantrix", error);
        auto records = std::make_shared<lwsim::HandlerRecords>();
        records->motion.evaluate = directEvaluate;
        records->inst.destroy = noDestroy;
        for (int i = 0; i < kItems; ++i) {
            lwsim::Item *item = session->scene().addNull("N" + std::to_string(i));
            item->motionChannel(0).envelope().addKey(0.0, i * 0.1);
            items.push_back(item);
            if (expressions) {
                if (!session->attachToItem(*item, LWITEMMOTION_HCLASS, "Vantrix", block(), error))
                    std::fprintf(stderr, "%s\n", error.c_str());
            } else {
                item->motionHandlers().push_back(std::make_unique<lwsim::HandlerAttachment>(
                    lwsim::HandlerClass::ItemMotion, "Direct", records, reinterpret_cast<LWInstance>(item)));
            }
        }
    }
    double play() {
        double sum = 0;
        for (int f = 0; f < kFrames; ++f) {
            const double t = f / 30.0;
            for (lwsim::Item *item : items) sum += session->scene().motion(item, t).position[1];
        }
        return sum;
    }
    std::unique_ptr<lwsim::LayoutSession> session;
    std::vector<lwsim::Item *> items;
};

void play(benchmark::State &state, bool expressions) {
    Scene scene(expressions);
    for (auto _ : state) benchmark::DoNotOptimize(scene.play());
    state.SetItemsProcessed(state.iterations() * kItems * kFrames);
}

void BM_VantrixMotion(benchmark::State &state) { play(state, true); }
void BM_DirectMotion(benchmark::State &state) { play(state, false); }
BENCHMARK(BM_VantrixMotion)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DirectMotion)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.benchmark_name();
            seconds[name.substr(0, name.find('/'))] = run.real_accumulated_time / double(run.iterations);
        }
    }
    std::map<std::string, double> seconds;
};

// Both scenes must move their items alike, or the comparison means nothing.
bool sameMotion() {
    Scene a(true), b(false);
    for (int f : {0, 17, 299}) {
        const double t = f / 30.0;
        for (int i : {0, 499, 999}) {
            const lwsim::Motion ma = a.session->scene().motion(a.items[size_t(i)], t);
            const lwsim::Motion mb = b.session->scene().motion(b.items[size_t(i)], t);
            for (int k = 0; k < 3; ++k)
                if (std::fabs(ma.position[size_t(k)] - mb.position[size_t(k)]) > 1e-6 ||
                    std::fabs(ma.rotation[size_t(k)] - mb.rotation[size_t(k)]) > 1e-6 ||
                    std::fabs(ma.scaling[size_t(k)] - mb.scaling[size_t(k)]) > 1e-6) {
                    std::printf("item %d frame %d channel %d differs\n", i, f, k);
                    return false;
                }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    const bool same = sameMotion();
    std::printf("expression and direct motion agree: %s\n", same ? "yes" : "NO");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.seconds["BM_VantrixMotion"], direct = reporter.seconds["BM_DirectMotion"];
    if (ours > 0 && direct > 0) {
        const double perItemFrame = 1e9 / (kItems * kFrames);
        const double ratio = ours / direct;
        std::printf("per item and frame: vantrix %.0f ns, direct C++ %.0f ns\n", ours * perItemFrame,
                    direct * perItemFrame);
        std::printf("vantrix / direct = %.2f (target <= 3: %s)\n", ratio, ratio <= 3 ? "met" : "NOT MET");
    }
    return same ? 0 : 1;
}
