// Camera values at a time: of the scene's first camera (CAMZOOM .. CAMBLR) and of a named
// camera (CAM2ZOOM .. CAM2BLR): zoom factor, horizontal and vertical view angle, focal length,
// focal distance, f-stop and blur length.
#include "engine/call_slot.h"
#include "engine/compiler.h"
#include "engine/instance.h"
#include "engine/module_state.h"
#include "engine/pipeline.h"
#include "functions/item_common.h"
#include "functions/item_functions.h"

namespace vantrix {

namespace {

constexpr const char *kNoEndingParen = "Invalid syntax (no ending paren) for %stime) function";

enum CameraValue { kZoom, kHorizontal, kVertical, kFocalLength, kFocalDistance, kFStop, kBlur };

// One camera value at a time; view angles follow the angle rule.
double cameraValue(const ExprInstance &inst, LWItemID camera, int which, double time) {
    const LWCameraInfo *cameras = inst.host.cameraInfo;
    if (!cameras || !camera) return 0.0;
    auto call = [&](double (*get)(LWItemID, LWTime)) { return get ? get(camera, time) : 0.0; };
    switch (which) {
    case kZoom: return call(cameras->zoomFactor);
    case kFocalLength: return call(cameras->focalLength);
    case kFocalDistance: return call(cameras->focalDistance);
    case kFStop: return call(cameras->fStop);
    case kBlur: return call(cameras->blurLength);
    default: break;
    }
    double horizontal = 0.0, vertical = 0.0;
    if (cameras->fovAngles) cameras->fovAngles(camera, time, &horizontal, &vertical);
    const double angle = which == kHorizontal ? horizontal : vertical;
    return usesDegrees(inst) ? radiansToDegrees(angle) : angle;
}

}  // namespace

int parseCameraTime(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    const std::string_view name = row.name;
    return replaceEachCall(state, inst, text, name, kNoEndingParen, [&](std::string_view argText) {
        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        record.args[0] = argText;
        if (!compileText(state, inst, record.args[0].span(), context)) return -1;
        // timeIsT stays 0: the time text is always computed.
        return registerSlot(state, inst, record);
    });
}

int evaluateFirstCamera(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                        std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    const int which = slot.kind - kCameraZoomKind;
    if (which < 0 || which > kBlur) return 0;
    double time = 0;
    if (!slotTime(state, inst, slot, 0, ctx, time)) return 0;
    const LWItemInfo *items = inst.host.itemInfo;
    // A scene without a camera has no camera values: 0, without asking the host about no item.
    const LWItemID camera = items && items->first ? items->first(LWI_CAMERA, nullptr) : nullptr;
    return storeSlotResult(slot, out, before, after, cameraValue(inst, camera, which, time), nullptr, ctx);
}

int evaluateNamedCamera(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                        std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    const int which = slot.kind - kCamera2ZoomKind;
    if (which < 0 || which > kBlur) return 0;
    double time = 0;
    LWItemID camera = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownObject, time, camera)) return 0;
    return storeSlotResult(slot, out, before, after, cameraValue(inst, camera, which, time), nullptr, ctx);
}

}  // namespace vantrix
