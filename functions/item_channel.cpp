// Position, rotation, scaling and world position of an item at a time (X .. ZS, XW YW ZW),
// the world point in the instance's own frame (XL YL ZL), and the NAME(object, time) parser
// that they share with the axes, the motion direction, OBJDIZ and the lights.
#include <array>
#include <vector>

#include "engine/call_slot.h"
#include "engine/compiler.h"
#include "engine/instance.h"
#include "engine/item_refs.h"
#include "engine/module_state.h"
#include "engine/pipeline.h"
#include "engine/sampling.h"
#include "functions/item_common.h"
#include "functions/item_functions.h"
#include "functions/vector3.h"

namespace vantrix {

namespace {

constexpr const char *kNoComma = "Invalid syntax (no comma) for %sobject, time) function";
constexpr const char *kNoEndingParen = "Invalid syntax (no ending paren) for %sobject, time) function";

constexpr std::size_t npos = std::string_view::npos;

// The first comma outside nested parentheses of the call whose arguments begin at `from`;
// npos when the call closes (or the text ends) before one.
std::size_t topLevelComma(std::string_view text, std::size_t from) noexcept {
    int depth = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && depth-- == 0) return npos;
        else if (text[i] == ',' && depth == 0) return i;
    }
    return npos;
}

// "X(" found at the end of "VTX(" is the item reference VTX(name) written inside another
// call of this family (Y(VTX(Hand),t)), not a call of X.
bool insideVtxReference(std::string_view text, std::size_t at, std::string_view name) noexcept {
    return name == "X(" && at >= 2 && text.substr(at - 2, 2) == "VT";
}

// The just computed values of a Motion instance that drives the item and was evaluated for
// this time (it may be evaluating now: its channels not yet done hold the host's values).
const double *computedChannels(const ModuleState &state, CallSlot &slot, LWItemID item, double time) noexcept {
    if (!state.enabled) return nullptr;
    const ExprInstance *other = evaluatedMotionInstance(state, item, time, slot.driving);
    return other ? other->channelValues : nullptr;
}

int channelOffset(int group) noexcept { return group == LWIP_ROTATION ? CH_H : group == LWIP_SCALING ? CH_XS : CH_X; }

// The item whose X, Y and Z channels the instance drives: its own item, or the owner of a
// Channel instance's channel.
LWItemID drivenItem(ExprInstance &inst) {
    return inst.kind == InstanceKind::Channel ? findChannelOwner(inst) : inst.itemId;
}

// Maps a world point into the frame of `item`'s position: through every ancestor from the root
// down to the item's parent. 0 when a scaling factor on the way is 0.
int worldToParentSpace(ModuleState &state, const ExprInstance &inst, LWItemID item, double time, double point[3]) {
    const LWItemInfo *items = inst.host.itemInfo;
    if (!item || !items || !items->parent) return 1;
    std::array<LWItemID, 64> near;  // only the first `depth` entries are read, each written first
    std::vector<LWItemID> far;  // only for hierarchies deeper than 64
    int depth = 0;
    for (LWItemID up = items->parent(item); up && depth < kMaxAncestorDepth; up = items->parent(up), ++depth) {
        if (depth < static_cast<int>(near.size())) near[static_cast<std::size_t>(depth)] = up;
        else far.push_back(up);
    }
    for (int k = depth - 1; k >= 0; --k) {
        const LWItemID level = k < static_cast<int>(near.size()) ? near[static_cast<std::size_t>(k)]
                                                                  : far[static_cast<std::size_t>(k) - near.size()];
        const ItemFrame f = sampleItemFrame(state, inst, level, time);
        if (!parentToLocal(point, f.rotation, f.scaling, f.position, f.pivot, f.pivotRotation)) return 0;
    }
    return 1;
}

}  // namespace

int parseObjectTime(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    return parseObjectTimeCalls(state, inst, text, row, context, {kNoComma, kNoEndingParen, false});
}

int parseObjectTimeCalls(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context,
                         const ObjectTimeSyntax &syntax) {
    if (inst.compiled) return 1;
    const std::string_view name = row.name;
    std::size_t from = 0;
    // Every pass replaces a call by four characters that hold no name, or steps past a VTX
    // reference: both run out within the text's length.
    for (std::size_t pass = 0; pass <= 2 * text.capacity() + 1; ++pass) {
        const std::string_view current = text.view();
        const std::size_t start = current.find(name, from);
        if (start == npos) return 1;
        if (insideVtxReference(current, start, name)) {
            from = start + 1;
            continue;
        }
        const std::size_t argsBegin = start + name.size();
        const std::size_t comma = topLevelComma(current, argsBegin);
        if (comma == npos) {
            showSyntaxError(state, inst, syntax.noComma, name);
            return 0;
        }
        const std::size_t close = matchingParen(current, argsBegin);
        if (close == npos) {
            showSyntaxError(state, inst, syntax.noEndingParen, name);
            return 0;
        }

        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        record.group = row.values.group;
        record.component = row.values.component;
        record.args[0] = current.substr(argsBegin, comma - argsBegin);
        record.args[1] = current.substr(comma + 1, close - comma - 1);
        if (syntax.compileFirst && !compileText(state, inst, record.args[0].span(), context)) return 0;
        if (!compileText(state, inst, record.args[1].span(), context)) return 0;
        record.timeIsT = record.args[1] == "t";

        const int index = registerSlot(state, inst, record);
        if (index < 0) return 0;
        replaceByPlaceholder(text, start, close + 1, index);
        from = start;  // before it only VTX references remain
    }
    return 0;
}

int evaluateItemChannel(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                        std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double time = 0;
    LWItemID item = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownObject, time, item)) return 0;

    double v[3] = {0, 0, 0};
    const int c = componentOf(slot);
    if (const double *computed = slot.group == LWIP_W_POSITION ? nullptr : computedChannels(state, slot, item, time)) {
        const int offset = channelOffset(slot.group);
        v[0] = computed[offset], v[1] = computed[offset + 1], v[2] = computed[offset + 2];
    } else {
        KeepEvaluation keep(inst);
        if (slot.group == LWIP_W_POSITION) sampleWorldPosition(state, inst, item, time, v);
        else sampleParam(state, inst, item, static_cast<LWItemParam>(slot.group), time, v);
    }
    double value = v[c];
    if (slot.group == LWIP_ROTATION && usesDegrees(inst)) value = radiansToDegrees(value);
    return storeSlotResult(slot, out, before, after, value, item, ctx);
}

int evaluateItemLocal(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                      std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double time = 0;
    LWItemID item = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownObject, time, item)) return 0;
    const int c = componentOf(slot);

    // XL, YL and ZL of one item and time share one computation.
    if (!inst.interactive && inst.cacheItem == item && inst.cacheTime == time)
        return storeSlotResult(slot, out, before, after, inst.cacheVector[c], item, ctx);

    double point[3];
    int inside = 0;
    {
        KeepEvaluation keep(inst);
        sampleWorldPosition(state, inst, item, time, point);
        inside = worldToParentSpace(state, inst, drivenItem(inst), time, point);
    }
    if (!inside) {
        // A parent scaled to 0 has no inside: the text fails and the channel keeps the
        // host's value; no other item's or time's vector is kept for the next call.
        inst.cacheItem = nullptr;
        inst.cacheTime = UNSET;
        return 0;
    }
    inst.cacheItem = item;
    inst.cacheTime = time;
    for (int k = 0; k < 3; ++k) inst.cacheVector[k] = point[k];
    return storeSlotResult(slot, out, before, after, point[c], item, ctx);
}

}  // namespace vantrix
