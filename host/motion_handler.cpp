// The item motion handler: the channel expressions of an instance replace the item's
// position, rotation and scaling at each evaluated time.
#include <cstring>

#include "engine/call_slot.h"
#include "engine/compiler.h"
#include "engine/pipeline.h"
#include "host/vantrix.h"

namespace vantrix {

namespace {

void setMotion(const LWItemMotionAccess *access, const ExprInstance &inst) {
    if (!access->setParam) return;
    access->setParam(LWIP_POSITION, &inst.channelValues[CH_X]);
    access->setParam(LWIP_ROTATION, &inst.channelValues[CH_H]);
    access->setParam(LWIP_SCALING, &inst.channelValues[CH_XS]);
}

void readHostValues(const LWItemMotionAccess *access, double time, ExprInstance &inst) {
    if (access->getParam) {
        access->getParam(LWIP_POSITION, time, &inst.hostValues[CH_X]);
        access->getParam(LWIP_ROTATION, time, &inst.hostValues[CH_H]);
        access->getParam(LWIP_SCALING, time, &inst.hostValues[CH_XS]);
    }
    for (int k = 0; k < kChannelCount; ++k) inst.channelValues[k] = inst.hostValues[k];
}

// Counts a motion evaluation for as long as it runs.
struct DepthScope {
    explicit DepthScope(int &depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope &) = delete;
    DepthScope &operator=(const DepthScope &) = delete;
    int &depth_;
};

// Ends the nested evaluation begun for the instance however the handler returns; the values
// are kept only when the evaluation ran to its end.
struct EvaluationScope {
    explicit EvaluationScope(NestedEvaluations &nested) : nested_(nested) {}
    ~EvaluationScope() { nested_.end(values); }
    EvaluationScope(const EvaluationScope &) = delete;
    EvaluationScope &operator=(const EvaluationScope &) = delete;
    NestedEvaluations &nested_;
    const double *values = nullptr;
};

}  // namespace

void evaluateMotion(ModuleState &state, ExprInstance &inst, const LWItemMotionAccess *access) {
    if (!access) return;
    double time = access->time;
    if (state.timeOverride.item && state.timeOverride.item == access->item) time = state.timeOverride.time;

    // Slider panels of the scene tools would be brought up to date here when this instance
    // heads the list; no slider panel exists yet.

    if (!state.enabled || inst.disabled || inst.frozen) return;
    fetchNextAhead(state, inst);
    if (access->item != inst.itemId) {
        freeSlots(inst);  // references resolved for the old item must go with it
        inst.itemId = access->item;
    }
    inst.interactive = state.interactive;
    if (!inst.sceneInfo) refreshSceneInfo(inst);

    // Only values of a compiled instance are reused: after a failed compile at this time
    // the item stays under its own motion.
    if (inst.lastTime == time && !inst.interactive && inst.compiled) {
        setMotion(access, inst);
        return;
    }

    double kept[kChannelCount];
    switch (state.nested.begin(state, inst, time, kept)) {
    case NestedEvaluations::Start::Kept:
        // What evaluating again would have left behind.
        inst.lastTime = time;
        std::memcpy(inst.channelValues, kept, sizeof kept);
        setMotion(access, inst);
        return;
    case NestedEvaluations::Start::Refused: return;  // the item keeps its own motion
    case NestedEvaluations::Start::Evaluate: break;
    }
    EvaluationScope scope(state.nested);

    HostAdapterState &adapter = adapterState();
    DepthScope depth(adapter.motionDepth);
    inst.lastTime = time;
    if (!inst.compiled && !compilePass(state, inst)) return;
    if (!inst.compiled) return;

    adapter.readingHostValues = 1;
    readHostValues(access, time, inst);
    adapter.readingHostValues = 0;

    evaluateInstance(state, inst, access->frame, time, inst.hostValues[CH_X], inst.hostValues[CH_Y],
                     inst.hostValues[CH_Z]);
    scope.values = inst.channelValues;
    setMotion(access, inst);
}

const LWItemID *usedItems(ModuleState &state, ExprInstance &inst) {
    if (!inst.compiled || !state.interactive) return nullptr;
    HostAdapterState &adapter = adapterState();
    LWItemID *list = adapter.usedItems;
    int count = 0;
    auto listed = [&](LWItemID item) {
        for (int i = 0; i < count; ++i)
            if (list[i] == item) return true;
        return false;
    };
    auto add = [&](LWItemID item) {
        if (!item || listed(item)) return;
        int depth = 0;
        for (LWItemID level = item; level && count < HostAdapterState::kMaxUsedItems && depth < 4096; ++depth) {
            if (!listed(level)) list[count++] = level;
            const LWItemInfo *info = inst.host.itemInfo;
            level = info && info->parent ? info->parent(level) : nullptr;
        }
    };
    for (int s = 0; s < inst.slotCount && s < inst.slots.capacity(); ++s) {
        CallSlot &slot = inst.slots[s];
        add(slot.cacheItem);
        add(slot.cacheItem2);
        slot.cacheTime = UNSET;
    }
    list[count++] = inst.itemId;
    list[count] = nullptr;
    inst.lastTime = UNSET;
    return list;
}

void idChanged(ModuleState &state, ExprInstance &inst) {
    state.nameCache.empty();
    freeSlots(inst);
}

unsigned int motionFlags(const ExprInstance &inst) { return inst.afterIK ? static_cast<unsigned int>(LWIMF_AFTERIK) : 0u; }

const char *describeMotion() { return "Vantrix expression motion (build " __DATE__ ")"; }

}  // namespace vantrix
