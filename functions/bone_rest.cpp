// A bone's rest values: position (BONERX BONERY BONERZ), rotation (BONERH BONERP BONERB) and
// length (BONERL). They take no time.
#include "engine/call_slot.h"
#include "engine/instance.h"
#include "engine/item_refs.h"
#include "engine/module_state.h"
#include "engine/pipeline.h"
#include "functions/item_common.h"
#include "functions/item_functions.h"

namespace vantrix {

namespace {

constexpr const char *kNoEndingParen = "Invalid syntax (no ending paren) for %sbone) function";

}  // namespace

int parseBoneRest(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int) {
    if (inst.compiled) return 1;
    const std::string_view name = row.name;
    return replaceEachCall(state, inst, text, name, kNoEndingParen, [&](std::string_view argText) {
        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        record.group = row.values.group;
        record.component = row.values.component;
        record.args[0] = argText;  // the name, as written
        return registerSlot(state, inst, record);
    });
}

int evaluateBoneRest(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                     std::string_view after, const EvalContext &ctx) {
    // Rest values do not change with time: the cached value holds while the time stays.
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    const LWItemID bone = resolveItemRef(state, inst, slot, slot.args[0].view());
    if (!bone || itemType(inst, bone) != LWI_BONE)
        return itemError(state, inst, nullptr, kUnknownOrNotBone, slot.args[0]);
    const LWBoneInfo *bones = inst.host.boneInfo;
    double value = 0.0;
    if (slot.kind == kBoneLengthKind) {
        value = bones && bones->restLength ? bones->restLength(bone) : 0.0;
    } else {
        const bool rotation = slot.group == LWIP_ROTATION;
        double v[3] = {0, 0, 0};
        if (bones && bones->restParam) bones->restParam(bone, rotation ? LWIP_ROTATION : LWIP_POSITION, v);
        value = v[componentOf(slot)];
        if (rotation && usesDegrees(inst)) value = radiansToDegrees(value);
    }
    return storeSlotResult(slot, out, before, after, value, bone, ctx);
}

}  // namespace vantrix
