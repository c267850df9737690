// A small scene played through the simulated Layout: a few nulls (some parented), each driven
// by a Vantrix motion instance whose texts come from the input, evaluated by the host over a
// few frames, so items read each other (and themselves) at other times through the host as in
// a real scene. Nothing may crash or overrun, every frame must end well within libFuzzer's
// -timeout, and the engine's nesting state must come back to rest after each frame.
//
// Input: byte 0 holds the options (bits 0-1: items - 2; bit 2 interactive; bit 3 degrees;
// bit 4 explicit world coordinates; bits 5-7: which items have a parent); the rest is lines,
// dealt to the items in turn, each item's lines filling X, Y, Z, H, P, B, XS, YS, ZS, A, BV, C.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "equation/evaluator.h"
#include "host/vantrix.h"
#include "lwsim/layout/layout_session.h"

namespace {

using namespace vantrix;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return text ? equation::evaluate(text, x, y, z, t) : 0.0;
}
ExpressEvalFuncs gEval = {nullptr, nullptr, evaluateEntry};

constexpr const char *kKeys[] = {"X", "Y", "Z", "H", "P", "B", "XS", "YS", "ZS", "A", "BV", "C"};
constexpr int kKeyCount = 12;
constexpr int kFrames = 3;
// Small enough that a frame that spends it ends far inside one second under the sanitizers.
constexpr long kBudget = 1500;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    const uint8_t options = data[0];
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    const int itemCount = 2 + (options & 3);

    lwsim::LayoutOptions layoutOptions;
    layoutOptions.loadModules = false;
    lwsim::LayoutSession session(layoutOptions);
    session.host().provide(EXPRESSEVAL_GLOBAL, &gEval);
    std::string error;
    require(session.host().modules().registerDescriptor(&_mod_descrip, "vantrix", error));
    ModuleState &state = moduleState();
    state.enabled = 1;
    state.reportErrors = 1;
    state.interactive = (options >> 2) & 1;
    state.nested.budget = kBudget;

    lwsim::Scene &scene = session.scene();
    std::vector<lwsim::Item *> items;
    lwsim::Item *base = scene.addNull("Base");
    for (int k = 0; k < 9; ++k) {
        base->motionChannel(k).envelope().addKey(0.0, k >= 6 ? 1.0 : 0.0);
        base->motionChannel(k).envelope().addKey(0.1, k >= 6 ? 2.0 : 1.0 + k);
    }
    for (int k = 0; k < itemCount; ++k) {
        items.push_back(scene.addNull("I" + std::to_string(k)));
        if (k > 0 && (options >> (5 + (k - 1) % 3) & 1)) scene.setParent(items.back(), items[size_t(k - 1)]);
    }

    std::vector<std::vector<std::string>> blocks(static_cast<std::size_t>(itemCount));
    for (auto &b : blocks) b = {"VER=2", std::string("UseDegrees=") + ((options >> 3) & 1 ? "1" : "0"),
                                std::string("EXWC=") + ((options >> 4) & 1 ? "1" : "0")};
    std::size_t line = 0;
    for (std::size_t begin = 0; begin <= rest.size() && line < std::size_t(itemCount * kKeyCount); ++line) {
        const std::size_t end = rest.find('\n', begin);
        const std::string_view text = rest.substr(begin, (end == std::string_view::npos ? rest.size() : end) - begin);
        blocks[line % size_t(itemCount)].push_back(std::string(kKeys[line / size_t(itemCount)]) + "=" +
                                                   std::string(text));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    for (int k = 0; k < itemCount; ++k) {
        blocks[size_t(k)].push_back("EndofData");
        session.attachToItem(*items[size_t(k)], LWITEMMOTION_HCLASS, "Vantrix", blocks[size_t(k)], error);
    }

    for (int frame = 0; frame < kFrames; ++frame)
        for (lwsim::Item *item : items) {
            session.motionAt(*item, frame);
            require(state.nested.depth() == 0);
            require(state.evaluateDepth == 0);
            require(state.timeOverride.item == nullptr);
            require(state.nested.evaluations() <= kBudget + 1);
        }
    return 0;
}
