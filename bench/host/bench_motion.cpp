// 1,000 items, nine channel expressions each, 300 frames: the cost per item and frame of the
// Vantrix motion handler, beside a motion handler that computes the same arithmetic in C++
// over the same host queries (the item's own position, rotation and scaling through the
// motion access, the results set through it). Both run inside the same simulated Layout, so
// the ratio is what the expression engine adds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "functions/families.h"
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

// The scale scene: every item reads the item before it (the item functions' lookup of the
// instance that drives an item) and numbers itself by its name (#ex).
const std::vector<std::string> &scaleBlock() {
    static const std::vector<std::string> lines = {"VER=2", "X=sin(t)+#ex*0.01", "Y=X(PREV,t)*0.5", "H=t", "EndofData"};
    return lines;
}
constexpr int kScaleFrames = 30;

}  // namespace

namespace vantrix {
// Text records from lines, for loading the blocks without a scene file.
class TextBlockReader {
public:
    explicit TextBlockReader(const std::vector<std::string> &lines) : lines_(lines) {
        state_.ioMode = LWIO_ASCII;
        state_.readData = this;
        state_.read = read;
    }
    const LWLoadState *state() const { return &state_; }

private:
    static int read(void *data, char *buf, int len) {
        auto *r = static_cast<TextBlockReader *>(data);
        if (r->next_ >= r->lines_.size() || len <= 0) return -1;
        const std::string &l = r->lines_[r->next_++];
        const int n = std::min(int(l.size()), len - 1);
        std::memcpy(buf, l.data(), size_t(n));
        buf[n] = '\0';
        return n;
    }
    const std::vector<std::string> &lines_;
    size_t next_ = 0;
    LWLoadState state_{};
};
}  // namespace vantrix

namespace {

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
    a->getParam(LWIP_POSITION, a->time, pos);
    a->getParam(LWIP_ROTATION, a->time, rot);
    a->getParam(LWIP_SCALING, a->time, scl);
    direct(a->time, pos, out);
    a->setParam(LWIP_POSITION, out);
    a->setParam(LWIP_ROTATION, out + 3);
    a->setParam(LWIP_SCALING, out + 6);
}
void noDestroy(LWInstance) {}

int checkEntry(const char *, char *, int) { return 0; }
int vocabularyEntry() { return equation::vocabularySize(); }
double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return equation::evaluate(text, x, y, z, t);
}
double evaluateMemoEntry(const char *text, unsigned long long *memo, double x, double y, double z, double t) {
    std::uint64_t word = *memo;
    const double value = equation::evaluate(text, word, x, y, z, t);
    *memo = word;
    return value;
}
// Both records, as the equation module publishes them.
ExpressEvalFuncs gEval = {checkEntry, vocabularyEntry, evaluateEntry};
ExpressEvalFuncs2 gEval2 = {checkEntry, vocabularyEntry, evaluateEntry, evaluateMemoEntry};

struct Scene {
    explicit Scene(bool expressions, int count = kItems, const std::vector<std::string> &lines = block()) {
        lwsim::LayoutOptions options;
        options.loadModules = false;
        session = std::make_unique<lwsim::LayoutSession>(options);
        session->host().setDirectory("Install", "/nonexistent-vantrix-bench");
        session->host().provide(EXPRESSEVAL_GLOBAL, &gEval);
        session->host().provide(EXPRESSEVAL2_GLOBAL, &gEval2);
        std::string error;
        if (expressions) session->host().modules().registerDescriptor(&_mod_descrip, "vantrix", error);
        auto records = std::make_shared<lwsim::HandlerRecords>();
        records->motion.evaluate = directEvaluate;
        records->inst.destroy = noDestroy;
        for (int i = 0; i < count; ++i) {
            lwsim::Item *item = session->scene().addNull("N" + std::to_string(i));
            item->motionChannel(0).envelope().addKey(0.0, i * 0.1);
            items.push_back(item);
            if (expressions) {
                if (!session->attachToItem(*item, LWITEMMOTION_HCLASS, "Vantrix", lines, error))
                    std::fprintf(stderr, "%s\n", error.c_str());
            } else {
                item->motionHandlers().push_back(std::make_unique<lwsim::HandlerAttachment>(
                    lwsim::HandlerClass::ItemMotion, "Direct", records, reinterpret_cast<LWInstance>(item)));
            }
        }
    }
    double play(int frames = kFrames) {
        double sum = 0;
        for (int f = 0; f < frames; ++f) {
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

// The scale scene at 1,000 and at 10,000 items: the time per item and frame must not grow
// with the number of instances.
void BM_VantrixScale(benchmark::State &state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(true, count, scaleBlock());
    scene.play(1);  // compiled before timing
    for (auto _ : state) benchmark::DoNotOptimize(scene.play(kScaleFrames));
    state.SetItemsProcessed(state.iterations() * count * kScaleFrames);
}
BENCHMARK(BM_VantrixScale)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The direct handler over the same scene sizes: how much the simulated Layout's own cost per
// item grows with the scene.
void BM_DirectScale(benchmark::State &state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(false, count);
    scene.play(1);
    for (auto _ : state) benchmark::DoNotOptimize(scene.play(kScaleFrames));
    state.SetItemsProcessed(state.iterations() * count * kScaleFrames);
}
BENCHMARK(BM_DirectScale)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same work without the simulated scene: each item's values come from a motion access
// that answers from memory, so what is measured is the handler against the C++ over the
// very same get and set calls.
// The calls carry no context, as the host's do: they act on the item being evaluated.
struct MemoryAccess {
    static inline MemoryAccess *current = nullptr;
    double position[3] = {0.5, 0, 0}, rotation[3] = {}, scaling[3] = {1, 1, 1};
    double out[9] = {};
    static void get(LWItemParam param, LWTime, LWDVector v) {
        MemoryAccess *a = current;
        const double *from = param == LWIP_POSITION ? a->position : param == LWIP_ROTATION ? a->rotation : a->scaling;
        v[0] = from[0];
        v[1] = from[1];
        v[2] = from[2];
    }
    static void set(LWItemParam param, const LWDVector v) {
        MemoryAccess *a = current;
        double *to = a->out + (param == LWIP_POSITION ? 0 : param == LWIP_ROTATION ? 3 : 6);
        to[0] = v[0];
        to[1] = v[1];
        to[2] = v[2];
    }
};

LWSceneInfo gSceneInfo = {"bench", "bench.lws", 0, 0, 0, 0, 0, 300, 1, 30.0, 640, 480, 1.0, 1, 1, {0, 0, 640, 480}};
void *memoryGlobal(const char *name, int) {
    if (std::string_view(name) == LWSCENEINFO_GLOBAL) return &gSceneInfo;
    if (std::string_view(name) == EXPRESSEVAL_GLOBAL) return &gEval;
    if (std::string_view(name) == EXPRESSEVAL2_GLOBAL) return &gEval2;
    return nullptr;
}

struct MemoryItems {
    explicit MemoryItems(bool expressions, const std::vector<std::string> &lines = block()) : expressions(expressions) {
        state.host.global = memoryGlobal;
        state.host.sceneInfo = &gSceneInfo;
        state.host.expressEval = &gEval;
        state.host.expressEval2 = &gEval2;
        accesses.resize(kItems);
        for (int i = 0; i < kItems; ++i) {
            accesses[size_t(i)].position[0] = i * 0.1;
            if (!expressions) continue;
            vantrix::ExprInstance *inst =
                vantrix::create(state, vantrix::InstanceKind::Motion, reinterpret_cast<LWItemID>(std::uintptr_t(i + 1)));
            vantrix::TextBlockReader reader(lines);
            vantrix::loadInstance(state, *inst, reader.state());
            instances.push_back(inst);
        }
    }
    double play() {
        double sum = 0;
        for (int f = 0; f < kFrames; ++f) {
            const double t = f / 30.0;
            for (int i = 0; i < kItems; ++i) {
                MemoryAccess &m = accesses[size_t(i)];
                const LWItemMotionAccess a{reinterpret_cast<LWItemID>(std::uintptr_t(i + 1)), f, t,
                                           MemoryAccess::get, MemoryAccess::set};
                MemoryAccess::current = &m;
                if (expressions)
                    vantrix::evaluateMotion(state, *instances[size_t(i)], &a);
                else
                    directEvaluate(nullptr, &a);
                sum += m.out[1];
            }
        }
        return sum;
    }
    bool expressions;
    vantrix::ModuleState state{vantrix::libraryFamilies()};
    std::vector<vantrix::ExprInstance *> instances;
    std::vector<MemoryAccess> accesses;
};

void playInMemory(benchmark::State &state, bool expressions) {
    MemoryItems items(expressions);
    for (auto _ : state) benchmark::DoNotOptimize(items.play());
    state.SetItemsProcessed(state.iterations() * kItems * kFrames);
}
void BM_VantrixAccess(benchmark::State &state) { playInMemory(state, true); }
void BM_DirectAccess(benchmark::State &state) { playInMemory(state, false); }
BENCHMARK(BM_VantrixAccess)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DirectAccess)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Heap bytes each Vantrix instance of the scale scene holds once compiled and played: the
// heap in use of the scene with expressions minus the same scene with the direct handler.
double heapPerInstance(int count) {
    auto heapAfterOneFrame = [count](bool expressions) {
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        Scene scene(expressions, count, scaleBlock());
        scene.play(2);
        return static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    };
    const double vantrix = heapAfterOneFrame(true);
    const double direct = heapAfterOneFrame(false);
    return (vantrix - direct) / count;
}

// The same without the simulated Layout: what the engine alone holds per instance.
double engineHeapPerInstance() {
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    MemoryItems items(true, scaleBlock());
    items.play();
    return (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before)) / kItems;
}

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
    bench::initializeRepeated(&argc, argv, 5);
    bool same = sameMotion();
    {
        MemoryItems a(true), b(false);
        const double sa = a.play(), sb = b.play();
        if (!(std::fabs(sa - sb) <= 1e-6 * std::fmax(1.0, std::fabs(sb)))) {
            std::printf("in memory: %.9g against %.9g\n", sa, sb);
            same = false;
        }
    }
    std::printf("expression and direct motion agree: %s\n", same ? "yes" : "NO");
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    auto report = [&](const char *label, const char *ours, const char *direct, bench::Target target) {
        bench::printRatio(times, label, ours, direct, target);
        if (times.ratio(ours, direct) > 0)
            std::printf("  per item and frame: vantrix %s, direct C++ %s\n",
                        bench::formatTime(times.ns(ours) / (kItems * kFrames)).c_str(),
                        bench::formatTime(times.ns(direct) / (kItems * kFrames)).c_str());
    };
    report("vantrix / direct, in the simulated Layout", "BM_VantrixMotion", "BM_DirectMotion", bench::atMost(3));
    // The handler's own cost: the direct handler here is a few loads and stores, so this ratio
    // has no target; it says how much of the figure above is the engine's.
    report("vantrix / direct, over a motion access in memory", "BM_VantrixAccess", "BM_DirectAccess", {});
    const double small = times.ns("BM_VantrixScale/1000") * 1e-9, large = times.ns("BM_VantrixScale/10000") * 1e-9;
    if (small > 0 && large > 0) {
        const double perSmall = small * 1e9 / (1000.0 * kScaleFrames), perLarge = large * 1e9 / (10000.0 * kScaleFrames);
        std::printf("scale, per item and frame: 10,000 items %.0f ns, 1,000 items %.0f ns; 10,000 / 1,000 = %.2f "
                    "(target <= 1.3: %s)\n",
                    perLarge, perSmall, perLarge / perSmall, perLarge / perSmall <= 1.3 ? "met" : "NOT MET");
        const double directSmall = times.ns("BM_DirectScale/1000") * 1e-9, directLarge = times.ns("BM_DirectScale/10000") * 1e-9;
        if (directSmall > 0 && directLarge > 0)
            std::printf("scale, the direct handler in the same scenes: 10,000 / 1,000 = %.2f\n",
                        (directLarge / 10.0) / directSmall);
        std::printf("scale, heap per instance at 10,000 items: %.1f KB in the simulated Layout, %.1f KB in the "
                    "engine alone\n",
                    heapPerInstance(10000) / 1024.0, engineHeapPerInstance() / 1024.0);
    }
    return same ? 0 : 1;
}
