// An item's up, forward and right axes in world space (UPX .. RITZ) and the direction in
// which it moved over the last frame (MOTX MOTY MOTZ).
#include "engine/instance.h"
#include "engine/module_state.h"
#include "engine/sampling.h"
#include "functions/item_common.h"
#include "functions/item_functions.h"
#include "functions/vector3.h"

namespace vantrix {

int evaluateItemAxis(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                     std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    const int offset = slot.kind - kUpAxisKind;  // 0..8: up, forward, right; x, y, z each
    if (offset < 0 || offset > 8) return 0;
    double time = 0;
    LWItemID item = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownOrNotObject, time, item)) return 0;
    constexpr Axis kAxes[3] = {Axis::Up, Axis::Forward, Axis::Right};
    double v[3];
    {
        KeepEvaluation keep(inst);
        sampleAxis(state, inst, item, time, kAxes[offset / 3], v);
    }
    return storeSlotResult(slot, out, before, after, v[offset % 3], item, ctx);
}

int evaluateMotionDirection(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out,
                            std::string_view before, std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    const int c = slot.kind - kMotionDirKind;
    if (c < 0 || c > 2) return 0;
    double time = 0;
    LWItemID item = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownOrNotObject, time, item)) return 0;
    const LWSceneInfo *scene = sceneOf(inst);
    const double fps = scene ? scene->framesPerSecond : 0.0;
    double now[3], earlier[3];
    {
        KeepEvaluation keep(inst);
        sampleWorldPosition(state, inst, item, time, now);
        // Without a frame rate there is no frame before: no motion.
        if (fps > 0.0) sampleWorldPosition(state, inst, item, time - 1.0 / fps, earlier);
        else earlier[0] = now[0], earlier[1] = now[1], earlier[2] = now[2];
    }
    double d[3] = {now[0] - earlier[0], now[1] - earlier[1], now[2] - earlier[2]};
    if (d[0] != 0.0 || d[1] != 0.0 || d[2] != 0.0) normalize3(d);
    return storeSlotResult(slot, out, before, after, d[c], item, ctx);
}

}  // namespace vantrix
