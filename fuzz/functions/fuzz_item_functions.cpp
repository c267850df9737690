// An instance whose channel and variable texts are arbitrary bytes, compiled with the real
// parser table and evaluated at a few times over a small simulated scene (a hierarchy, bones,
// lights, cameras, custom channels, names like the keywords): nothing crashes, overruns or
// loops, the nesting counters and the time override come back to rest, and every slot's
// cached item is an item or channel of the scene or none.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "functions/families.h"
#include "engine/engine.h"
#include "equation/evaluator.h"
#include "lwsim/layout/layout_session.h"

namespace {

using namespace vantrix;

// Traps instead of using assert, so the checks stay active in builds with NDEBUG, and a broken
// rule ends the process where a fuzzer can see it.
void require(bool condition) {
    if (!condition) __builtin_trap();
}

// A text filled to capacity has its terminator at index kCapacity, hence the one extra byte in the
// search. Finding none means the text ran over its buffer.
template <typename Text>
void requireBounded(const Text &text) {
    require(std::memchr(text.c_str(), '\0', Text::kCapacity + 1) != nullptr);
}

// Adapts the evaluator to the C-style entry of the host table. A null text must be caught here,
// because a string_view cannot be built from a null pointer.
double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return text ? equation::evaluate(text, x, y, z, t) : 0.0;
}
const ExpressEvalFuncs kEval = {nullptr, nullptr, evaluateEntry};

// The scene and the module state that all inputs share. The state keeps pointers obtained from the
// session's host, so session is declared first and is destroyed last.
struct World {
    std::unique_ptr<lwsim::LayoutSession> session;
    lwsim::Item *hand = nullptr, *body = nullptr;
    lwsim::Channel *lift = nullptr;
    ModuleState state{libraryFamilies()};

    World() {
        lwsim::LayoutOptions options;
        options.loadModules = false;
        session = std::make_unique<lwsim::LayoutSession>(options);
        lwsim::Scene &s = session->scene();
        lwsim::Item *rig = s.addNull("Rig");
        hand = s.addNull("Hand_L");
        s.setParent(hand, rig);
        hand->setPivot({0.5, 0, 0});
        s.addNull("SELF");
        s.addNull("Flat");
        body = s.addNull("Body");
        lwsim::Item *upper = s.addBone(body, "Upper");
        s.addChildBone(upper, "Hand_L (2)");
        s.addLight("Sun", 2);
        s.addLight("VTX(Hand)");
        s.addCamera("Camera");
        s.addCamera("Rig");
        // Gives the nine motion channels of the parent null keys at 0 and 1 second, the range in
        // which most of the evaluation times fall. Channel 3 starts at 1.0 instead of 1.5, and
        // channel 6 goes from 3.0 to 0.0.
        for (int k = 0; k < 9; ++k) {
            rig->motionChannel(k).envelope().addKey(0.0, k == 3 ? 1.0 : 0.5 * k);
            rig->motionChannel(k).envelope().addKey(1.0, k == 6 ? 0.0 : 2.0);  // a scale through 0
        }
        // The group repeats a name already used by a null and a camera, so one reference can match
        // several kinds of thing.
        lwsim::ChannelGroup *group = s.createGroup(nullptr, "Rig");
        lwsim::ChannelGroup *arm = s.createGroup(group, "Arm");
        s.createEnvelope(arm, "Twist.Amount", LWET_FLOAT)->addKey(0.0, 1.0);
        lift = s.createEnvelope(group, "Lift", LWET_FLOAT)->channel();

        lwsim::Host &host = session->host();
        auto record = [&](const char *name) { return host.lookup(name, GFUSE_TRANSIENT); };
        // Fills the host table by hand from the simulated host's records; only the expression
        // evaluator comes from kEval.
        state.host.global = lwsim::Host::globalFunc;
        state.host.itemInfo = static_cast<const LWItemInfo *>(record(LWITEMINFO_GLOBAL));
        state.host.objectInfo = static_cast<const LWObjectInfo *>(record(LWOBJECTINFO_GLOBAL));
        state.host.sceneInfo = static_cast<const LWSceneInfo *>(record(LWSCENEINFO_GLOBAL));
        state.host.lightInfo = static_cast<const LWLightInfo *>(record(LWLIGHTINFO_GLOBAL));
        state.host.boneInfo = static_cast<const LWBoneInfo *>(record(LWBONEINFO_GLOBAL));
        state.host.cameraInfo = static_cast<const LWCameraInfo *>(record(LWCAMERAINFO_GLOBAL));
        state.host.channelInfo = static_cast<const LWChannelInfo *>(record(LWCHANNELINFO_GLOBAL));
        state.host.expressEval = &kEval;
    }

    // cacheItem can carry an item or a channel cast to the item type, so it is looked up as an
    // item first and then as a channel. An empty cache is accepted.
    bool known(const CallSlot &slot) {
        if (!slot.cacheItem) return true;
        if (state.host.itemInfo->name(slot.cacheItem)) return true;
        return state.host.channelInfo->channelName(reinterpret_cast<LWChannelID>(slot.cacheItem)) != nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    static World world;  // one scene and one module state for the run, as in the module
    ModuleState &state = world.state;
    const uint8_t options = data[0];
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);

    // Lines: the texts X..ZS, then A..R, in turn, twice; a 55th line is the special text.
    std::vector<std::string_view> lines;
    // The `<=` lets an empty rest yield one empty line, and a trailing newline yield a last empty
    // one: "a\n" gives "a" and "".
    for (std::size_t begin = 0; begin <= rest.size() && lines.size() < 55;) {
        const std::size_t end = rest.find('\n', begin);
        lines.push_back(rest.substr(begin, (end == std::string_view::npos ? rest.size() : end) - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }

    // The low two bits choose the kind; 0 and 3 both mean Motion.
    const InstanceKind kind = (options & 3) == 1   ? InstanceKind::Morph
                              : (options & 3) == 2 ? InstanceKind::Channel
                                                   : InstanceKind::Motion;
    // A channel instance is created with its channel cast to an item ID. Bit 2 chooses between two
    // targets for either sort of instance.
    const LWItemID driven = kind == InstanceKind::Channel
                                ? reinterpret_cast<LWItemID>((options & 4) ? world.lift : &world.hand->motionChannel(0))
                                : ((options & 4) ? world.body->id() : world.hand->id());
    // Set anew for each input, because the state outlives it and would otherwise keep the previous
    // choice. Three slots make texts with several calls reach the limit.
    state.options.slotCapacity = (options & 0x80) ? 3 : kDefaultSlotCapacity;
    ExprInstance *inst = create(state, kind, driven);
    require(inst != nullptr);
    inst->useDegrees = (options >> 3) & 1;
    inst->interactive = (options >> 4) & 1;
    inst->exwc = (options >> 5) & 1;
    if (lines.size() == 55) inst->specialText = lines[54];
    for (std::size_t i = 0; i < lines.size() && i < 54; ++i) {
        const std::size_t k = i % 27;
        if (k < 9) inst->channelText[k] = lines[i];
        else inst->variableText[k - 9] = lines[i];
    }

    state.reportErrors = 1;
    compilePass(state, *inst);
    // The state is shared, so a depth left above 0 would also carry over into the next input.
    require(state.compileDepth == 0);
    require(inst->slotCount >= 0 && inst->slotCount <= inst->slots.capacity());
    for (const ExprText &t : inst->compiledVariableText) requireBounded(t);
    for (const ExprText &t : inst->compiledChannelText) requireBounded(t);
    if (inst->compiled) {
        // The repeated 0.5 evaluates the same moment twice in a row, 1.0 lands on the second keys,
        // and -1.0 steps back to before the first ones. The frame number follows at 30 per second,
        // so 0.5 is frame 15.
        for (double time : {0.0, 0.5, 0.5, 1.0, -1.0}) {
            refreshSceneInfo(*inst);
            evaluateInstance(state, *inst, static_cast<int>(time * 30), time, 1.0, 2.0, 3.0);
            require(state.evaluateDepth == 0);
            // A time override must not outlast the evaluation that set it, or the next evaluation
            // would start with it still in force.
            require(state.timeOverride.item == nullptr && state.timeOverride.time == UNSET);
        }
        // Checked after all the times have run, and only over the slots in use.
        for (int i = 0; i < inst->slotCount; ++i) require(world.known(inst->slots[i]));
    }
    // The instance belongs to this input alone, while the world stays for the next one.
    destroy(state, inst);
    return 0;
}
