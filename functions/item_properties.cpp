// An object's dissolve (OBJDIZ) and a light's cone, soft edge and colour (LIGHTCON LIGHTEDG
// LIGHTRED LIGHTGRN LIGHTBLU).
#include "engine/instance.h"
#include "engine/module_state.h"
#include "engine/pipeline.h"
#include "functions/item_common.h"
#include "functions/item_functions.h"

namespace vantrix {

// Both evaluators answer from the slot while its value is current; otherwise they resolve time and
// item, check the item's type, ask the host and store the number. A wrong type fails the text with
// a message, but a missing host callback counts as success with the value 0.
int evaluateObjectDissolve(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out,
                           std::string_view before, std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double time = 0;
    LWItemID item = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownOrNotObject, time, item)) return 0;
    // timeAndItem accepts an item of any type, so a light or camera named here is turned away only
    // by this test.
    if (itemType(inst, item) != LWI_OBJECT) return itemError(state, inst, nullptr, kUnknownOrNotObject, slot.args[0]);
    const LWObjectInfo *objects = inst.host.objectInfo;
    const double value = objects && objects->dissolve ? objects->dissolve(item, time) : 0.0;
    return storeSlotResult(slot, out, before, after, value, item, ctx);
}

int evaluateLight(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                  std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    const int which = slot.kind - kLightConeKind;  // 0 cone, 1 edge, 2..4 red, green, blue
    // Keeps rgb[which - 2] below within its three entries.
    if (which < 0 || which > 4) return 0;
    double time = 0;
    LWItemID item = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownOrNotLight, time, item)) return 0;
    if (itemType(inst, item) != LWI_LIGHT) return itemError(state, inst, nullptr, kUnknownOrNotLight, slot.args[0]);
    const LWLightInfo *lights = inst.host.lightInfo;
    double value = 0.0;
    if (which < 2) {
        // The host gives the cone in degrees; a text in radians gets radians.
        double cone = 0.0, edge = 0.0;
        // The host call takes no time, so the time argument must evaluate but does not change the
        // angles.
        if (lights && lights->coneAngles) lights->coneAngles(item, &cone, &edge);
        value = which == 0 ? cone : edge;
        // A cone of 30 degrees becomes about 0.5236.
        if (!usesDegrees(inst)) value = degreesToRadians(value);
    } else {
        double rgb[3] = {0, 0, 0};
        if (lights && lights->color) lights->color(item, time, rgb);
        // Kind 50 gives which = 3 and so rgb[1], green.
        value = rgb[which - 2];
    }
    return storeSlotResult(slot, out, before, after, value, item, ctx);
}

}  // namespace vantrix
