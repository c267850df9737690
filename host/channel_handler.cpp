// The channel handler: the X text of an instance, with its variables, drives one animation
// channel at each evaluated time.
#include "engine/call_slot.h"
#include "engine/compiler.h"
#include "engine/pipeline.h"
#include "host/vantrix.h"

namespace vantrix {

namespace {

constexpr double kRadiansToDegrees = 360.0 * 0.15915494309189535;

void setChannelValue(const LWChannelAccess *access, double value) {
    if (access->setChannel) access->setChannel(access->chan, value);
}

// Caches are bypassed for as long as it lives.
struct InteractiveScope {
    explicit InteractiveScope(ExprInstance &inst) : inst_(inst), saved_(inst.interactive) { inst_.interactive = 1; }
    ~InteractiveScope() { inst_.interactive = saved_; }
    InteractiveScope(const InteractiveScope &) = delete;
    InteractiveScope &operator=(const InteractiveScope &) = delete;
    ExprInstance &inst_;
    int saved_;
};

}  // namespace

void evaluateChannel(ModuleState &state, ExprInstance &inst, const LWChannelAccess *access) {
    if (!access || !state.enabled || inst.disabled || inst.frozen) return;
    if (!inst.sceneInfo) refreshSceneInfo(inst);
    inst.lastTime = access->time;
    const auto channel = reinterpret_cast<LWItemID>(access->chan);
    if (channel != inst.itemId) {
        freeSlots(inst);  // references resolved for the old channel must go with it
        inst.itemId = channel;
    }
    // A channel instance compiles its variables and its X text; a failure leaves the channel
    // at its incoming value without a set.
    if (!inst.compiled) {
        state.compileDepth = 0;
        if (!compilePass(state, inst) || !inst.compiled) return;
    }
    if (!inst.host.expressEval || !inst.host.expressEval->evaluate) return;

    const double incoming = access->value;
    inst.hostValues[CH_X] = incoming;
    inst.channelValues[CH_X] = incoming;
    {
        InteractiveScope cachesOff(inst);
        evaluateVariables(state, inst, access->frame, access->time, incoming, inst.hostValues[CH_Y],
                          inst.hostValues[CH_Z]);
        evaluateChannels(state, inst, 1, access->frame, access->time, incoming, incoming, incoming);
    }
    double value = inst.channelValues[CH_X];
    if (inst.channelDone[CH_X] && inst.useDegrees >= 10) value *= kRadiansToDegrees;
    value = applyChannelLimits(inst, CH_X, value);
    inst.channelValues[CH_X] = value;
    setChannelValue(access, value);
}

const char *describeChannel() { return "Vantrix expression channel (build " __DATE__ ")"; }

}  // namespace vantrix
