// What the item channel functions share: the time and object arguments, their messages and
// the output rule. Internal to functions/.
#ifndef VANTRIX_FUNCTIONS_ITEM_COMMON_H
#define VANTRIX_FUNCTIONS_ITEM_COMMON_H

#include <string_view>

#include "engine/constants.h"
#include "engine/family.h"
#include "lwhost/lwhost.h"

namespace vantrix {

inline constexpr const char *kUnknownObject = "Error, unknown object - %s";
inline constexpr const char *kUnknownOrNotObject = "Error, unknown object or not an object - %s";
inline constexpr const char *kUnknownOrNotLight = "Error, unknown object or not a light- %s";
inline constexpr const char *kUnknownOrNotBone = "Error, unknown object or object not a bone - %s";

// Shows `format` with its one %s replaced by `argument`, under the once-only rule; a null
// title means the driven item's name. Returns 0, the evaluator's failure.
int itemError(ModuleState &state, const ExprInstance &inst, const char *title, const char *format,
              std::string_view argument);

// The slot's time argument args[timeArg] and its object argument args[0] resolved. Returns 1,
// or 0 after showing `unknownFormat` for an object that names no item (a failed time shows
// nothing: the text fails as any text whose arithmetic cannot be substituted).
int timeAndItem(ModuleState &state, ExprInstance &inst, CallSlot &slot, int timeArg, const EvalContext &ctx,
                const char *unknownFormat, double &time, LWItemID &item);

// The item's type, or -1 when the host cannot tell.
int itemType(const ExprInstance &inst, LWItemID item) noexcept;

// Output rule: before + number + after; value, cacheItem (when given) and cacheTime (the
// current time) kept in the slot. Returns 1.
int storeSlotResult(CallSlot &slot, TextSpan out, std::string_view before, std::string_view after, double value,
                    LWItemID item, const EvalContext &ctx) noexcept;
// The cached value written again (rule 1). Returns 1.
int writeCachedResult(const CallSlot &slot, TextSpan out, std::string_view before, std::string_view after) noexcept;

// A component index the tables fix (0..2), clamped so a broken record reads no further.
inline int componentOf(const CallSlot &slot) noexcept {
    return slot.component < 0 ? 0 : slot.component > 2 ? 2 : slot.component;
}

// Keeps what an evaluation in progress holds in the instance across a host query. The host may
// evaluate the instance's own item (X(SELF,t-0.5), or a chain of items that read each other)
// at another time while it asks: that nested evaluation runs through this very instance and
// would leave its values of the other time behind.
class KeepEvaluation {
public:
    explicit KeepEvaluation(ExprInstance &inst) noexcept;
    ~KeepEvaluation();
    KeepEvaluation(const KeepEvaluation &) = delete;
    KeepEvaluation &operator=(const KeepEvaluation &) = delete;

private:
    ExprInstance &inst_;
    double lastTime_;
    double hostValues_[kChannelCount], channelValues_[kChannelCount], variableValues_[kVariableCount];
    int channelDone_[kChannelCount];
};

// The scene info of the evaluation (refreshed by the handlers), or the one bound at activation.
const LWSceneInfo *sceneOf(const ExprInstance &inst) noexcept;

}  // namespace vantrix

#endif
