#include "engine/sampling.h"

#include <cmath>

#include "engine/instance.h"
#include "engine/module_state.h"
#include "functions/vector3.h"

namespace vantrix {

namespace {

LWItemID parentOf(const ExprInstance &inst, LWItemID item) {
    const LWItemInfo *info = inst.host.itemInfo;
    return info && info->parent ? info->parent(item) : nullptr;
}

// Maps `point` from the frame of `level` into its parent's frame, with the values the host
// reports for it at `time`; `translate` false leaves out pivot and position (directions).
void liftOneLevel(ModuleState &state, const ExprInstance &inst, LWItemID level, double time, double point[3],
                  bool translate) {
    double position[3], rotation[3], scaling[3], pivot[3], pivotRotation[3];
    sampleRotation(state, inst, level, time, rotation);
    sampleScaling(state, inst, level, time, scaling);
    samplePivotRotation(state, inst, level, time, pivotRotation);
    if (translate) {
        samplePosition(state, inst, level, time, position);
        samplePivot(state, inst, level, time, pivot);
        localToParent(point, rotation, scaling, position, pivot, pivotRotation);
    } else {
        localToParent(point, rotation, scaling, nullptr, nullptr, pivotRotation);
    }
}

// Lifts `point` through `first` and each of its ancestors up to the root.
void liftToWorld(ModuleState &state, const ExprInstance &inst, LWItemID first, double time, double point[3],
                 bool translate) {
    int depth = 0;
    for (LWItemID level = first; level && depth < kMaxAncestorDepth; level = parentOf(inst, level), ++depth)
        liftOneLevel(state, inst, level, time, point, translate);
}

}  // namespace

void sampleParam(ModuleState &state, const ExprInstance &inst, LWItemID item, LWItemParam code, double time,
                 double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
    const LWItemInfo *info = inst.host.itemInfo;
    if (!item || !info || !info->param) return;
    // No host is asked about a time that is not one (the caller has reported it).
    if (!std::isfinite(time)) return;
    state.nested.readAt(time);
    state.timeOverride.item = item;
    state.timeOverride.time = time;
    info->param(item, code, time, out);
    state.timeOverride.item = nullptr;
    state.timeOverride.time = UNSET;
}

void sampleWorldPosition(ModuleState &state, const ExprInstance &inst, LWItemID item, double time, double out[3]) {
    if (!inst.exwc) {
        sampleParam(state, inst, item, LWIP_W_POSITION, time, out);
        return;
    }
    samplePosition(state, inst, item, time, out);
    if (item) liftToWorld(state, inst, parentOf(inst, item), time, out, true);
}

void parentSpaceToWorld(ModuleState &state, const ExprInstance &inst, LWItemID item, double time, double point[3]) {
    if (item) liftToWorld(state, inst, parentOf(inst, item), time, point, true);
}

void sampleAxis(ModuleState &state, const ExprInstance &inst, LWItemID item, double time, Axis axis, double out[3]) {
    if (!inst.exwc) {
        const LWItemParam code = axis == Axis::Forward ? LWIP_FORWARD : axis == Axis::Right ? LWIP_RIGHT : LWIP_UP;
        sampleParam(state, inst, item, code, time, out);
        return;
    }
    out[0] = axis == Axis::Right ? 1.0 : 0.0;
    out[1] = axis == Axis::Up ? 1.0 : 0.0;
    out[2] = axis == Axis::Forward ? 1.0 : 0.0;
    liftToWorld(state, inst, item, time, out, false);
}

}  // namespace vantrix
