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
    for (std::size_t pass = 0; pass <= text.capacity(); ++pass) {
        const std::string_view current = text.view();
        const std::size_t start = current.find(name);
        if (start == std::string_view::npos) return 1;
        const std::size_t argsBegin = start + name.size();
        const std::size_t close = matchingParen(current, argsBegin);
        if (close == std::string_view::npos) {
            showSyntaxError(state, inst, kNoEndingParen, name);
            return 0;
        }
        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        record.group = row.values.group;
        record.component = row.values.component;
        record.args[0] = current.substr(argsBegin, close - argsBegin);  // the name, as written
        const int index = registerSlot(state, inst, record);
        if (index < 0) return 0;
        replaceByPlaceholder(text, start, close + 1, index);
    }
    return 0;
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
