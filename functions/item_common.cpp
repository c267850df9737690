// The helpers the item channel functions share.
#include "functions/item_common.h"

#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/instance.h"
#include "engine/item_refs.h"
#include "engine/module_state.h"

namespace vantrix {

// Evaluators fetch their arguments through timeAndItem, sample the host inside a KeepEvaluation
// scope and finish with storeSlotResult, which leaves the number, item and evaluation time in the
// slot for writeCachedResult to reuse. A failure returns 0, which the evaluator passes on as its
// own result.
int itemError(ModuleState &state, const ExprInstance &inst, const char *title, const char *format,
              std::string_view argument) {
    if (!state.reportErrors) return 0;
    std::string message(format);
    // Plain text replacement, not printf: a percent sign in an item's name goes in as it is.
    if (const auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, argument);
    showError(state, inst, title, message.c_str());
    return 0;
}

int timeAndItem(ModuleState &state, ExprInstance &inst, CallSlot &slot, int timeArg, const EvalContext &ctx,
                const char *unknownFormat, double &time, LWItemID &item) {
    if (!slotTime(state, inst, slot, timeArg, ctx, time)) return 0;
    // A slot that already holds an item skips the name lookup, so args[0] is not resolved again.
    item = slot.cacheItem ? slot.cacheItem : resolveItemRef(state, inst, slot, slot.args[0].view());
    if (!item) return itemError(state, inst, nullptr, unknownFormat, slot.args[0].view());
    return 1;
}

int itemType(const ExprInstance &inst, LWItemID item) noexcept {
    const LWItemInfo *items = inst.host.itemInfo;
    // -1 equals no LWI_ type, so a caller's type test fails when the host cannot answer.
    return item && items && items->type ? static_cast<int>(items->type(item)) : -1;
}

int storeSlotResult(CallSlot &slot, TextSpan out, std::string_view before, std::string_view after, double value,
                    LWItemID item, const EvalContext &ctx) noexcept {
    writeSlotResult(out, before, value, after);
    slot.value = value;
    if (item) slot.cacheItem = item;
    // Stamps the evaluation's time, not the argument's: X(Hand,t-0.5) at t = 2 samples 1.5 but
    // stores 2.
    slot.cacheTime = ctx.time;
    return 1;
}

int writeCachedResult(const CallSlot &slot, TextSpan out, std::string_view before, std::string_view after) noexcept {
    writeSlotResult(out, before, slot.value, after);
    return 1;
}

KeepEvaluation::KeepEvaluation(ExprInstance &inst) noexcept : inst_(inst), lastTime_(inst.lastTime) {
    std::memcpy(hostValues_, inst.hostValues, sizeof hostValues_);
    std::memcpy(channelValues_, inst.channelValues, sizeof channelValues_);
    std::memcpy(variableValues_, inst.variableValues, sizeof variableValues_);
    std::memcpy(channelDone_, inst.channelDone, sizeof channelDone_);
}

// Runs at the end of the scope, so results must be in locals by then; anything written to these
// instance fields inside it is undone.
KeepEvaluation::~KeepEvaluation() {
    inst_.lastTime = lastTime_;
    std::memcpy(inst_.hostValues, hostValues_, sizeof hostValues_);
    std::memcpy(inst_.channelValues, channelValues_, sizeof channelValues_);
    std::memcpy(inst_.variableValues, variableValues_, sizeof variableValues_);
    std::memcpy(inst_.channelDone, channelDone_, sizeof channelDone_);
}

const LWSceneInfo *sceneOf(const ExprInstance &inst) noexcept {
    return inst.sceneInfo ? inst.sceneInfo : inst.host.sceneInfo;
}

}  // namespace vantrix
