// XCYCLE .. ZSCYCLE, the path-following functions and the path look-back they rest on.
#include "functions/cycles_paths.h"

#include <cmath>

#include "engine/call_slot.h"
#include "engine/compiler.h"
#include "engine/instance.h"
#include "engine/item_refs.h"
#include "engine/module_state.h"
#include "engine/pipeline.h"
#include "engine/sampling.h"
#include "functions/call_arguments.h"
#include "functions/item_common.h"
#include "functions/vector3.h"

namespace vantrix {

namespace {

// The first comma's message puts a "(" after the name, which ends in one already: kept as it reads.
constexpr const char *kCycleNoFirstComma = "Error missing comma for %s(item,drivingfunc,time1,time2)";
// Also the text handed to replaceEachCall by parseCycle, so it covers more than a missing second
// or third comma.
constexpr const char *kCycleNoComma = "Error missing comma for %sitem,drivingfunc,time1,time2)";
constexpr const char *kMinPathNoComma = "Error missing comma for %sitem,distance,time)";
constexpr const char *kMinPathNoEndingParen = "Error missing closing paren for %sitem,distance,time)";

// Slot arguments of a cycle: item, start time, end time, driving expression.
enum CycleArg { kCycleItem = 0, kCycleStart = 1, kCycleEnd = 2, kCycleDriver = 3 };
// Slot arguments of NAMEMINPATH: item, time, distance; of TMINPATH: item, distance, time.
enum MinPathArg { kPathItem = 0, kPathTime = 1, kPathDistance = 2 };
enum LookBackArg { kLookBackItem = 0, kLookBackDistance = 1, kLookBackTime = 2 };

// A time or distance that is negative (or not a number) counts as 0.
double atLeastZero(double v) noexcept { return v >= 0.0 ? v : 0.0; }

// The plain number the parser kept, or the argument computed.
int numberOrArgument(ModuleState &state, ExprInstance &inst, const CallSlot &slot, double kept, int arg,
                     const EvalContext &ctx, double &value) {
    // The parsers leave the text of a plain number uncompiled, so such an argument has to be
    // answered from kept; only compiled text goes on to evaluateArgument, whose failure is passed
    // back as 0.
    if (kept != UNSET) {
        value = kept;
        return 1;
    }
    return evaluateArgument(state, inst, slot, arg, ctx, value);
}

// The slot's group of the item at a time, component taken; rotations in the instance's unit.
double sampleComponent(ModuleState &state, const ExprInstance &inst, const CallSlot &slot, LWItemID item,
                       double time) {
    double v[3];
    // World position goes through the same sampler that pathLookBack measures with; other groups
    // are handed on as host parameter codes.
    if (slot.group == LWIP_W_POSITION) sampleWorldPosition(state, inst, item, time, v);
    else sampleParam(state, inst, item, static_cast<LWItemParam>(slot.group), time, v);
    const double value = v[componentOf(slot)];
    // Only rotations are converted; positions and scales leave here as sampled.
    return slot.group == LWIP_ROTATION && usesDegrees(inst) ? radiansToDegrees(value) : value;
}

// Keeps count of the look-back walks in progress; the outermost one hands out the budget.
class LookBackWalk {
public:
    // Sampling an item can make the host evaluate expressions that start another look-back on the
    // same module state. Only the walk that finds the count at 0 fills the budget; nested ones
    // draw on what is left. If the outer walk has taken 1,000 of its 1,048,576 samples, a nested
    // one starts with 1,047,576.
    explicit LookBackWalk(LookBackCache &cache) noexcept : cache_(cache) {
        if (cache_.activeWalks++ == 0) cache_.samplesLeft = kMaxLookBackSamples;
    }
    // Runs on every way out of the walk, so the count returns to 0 and the next outermost walk
    // gets a full budget.
    ~LookBackWalk() { --cache_.activeWalks; }
    // A copy would lower the count a second time without having raised it.
    LookBackWalk(const LookBackWalk &) = delete;
    LookBackWalk &operator=(const LookBackWalk &) = delete;
    bool takeSample() noexcept {
        if (cache_.samplesLeft <= 0) return false;
        --cache_.samplesLeft;
        return true;
    }

private:
    LookBackCache &cache_;
};

}  // namespace

double pathLookBack(ModuleState &state, const ExprInstance &inst, LWItemID item, double time, double distance) {
    LookBackCache &cache = state.lookBackCache;
    // The key is the exact item, time and distance and says nothing about the path itself.
    // Interactive instances therefore walk again each time, though they still store their answer
    // below.
    if (!inst.interactive && cache.item == item && cache.time == time && cache.distance == distance)
        return cache.result;

    const LWSceneInfo *scene = sceneOf(inst);
    const double fps = scene ? scene->framesPerSecond : 0.0;
    double result = 0.0;
    // Keeps the division below defined and the number of steps finite. With no scene, no frame
    // rate, or a time at or before 0, the walk is skipped and the answer is 0.
    if (fps > 0.0 && std::isfinite(fps) && time > 0.0 && std::isfinite(time)) {
        // At 30 frames per second a step is 1/300 s, so a time of 2 s gives 600 steps.
        const double step = 1.0 / (10.0 * fps);
        // Whole steps only, which keeps every sampled time from going below 0; a remainder shorter
        // than one step next to time 0 is not measured. Held as a double because the quotient may
        // exceed an integer's range.
        const double steps = std::trunc(time / step);
        // Must exist before the first sample, since that sample may already set off a nested
        // look-back. The starting sample itself is not charged to the budget.
        LookBackWalk walk(cache);
        double previous[3];
        sampleWorldPosition(state, inst, item, time, previous);
        double total = 0.0;
        bool covered = false;
        // The step count is tested first, so a walk that has finished its steps does not use up
        // another sample.
        for (double i = 1; i <= steps && walk.takeSample(); ++i) {
            // Computed from the step number rather than by repeated subtraction, so rounding
            // errors do not add up over a long walk.
            result = time - i * step;
            double current[3];
            sampleWorldPosition(state, inst, item, result, current);
            // Sums straight pieces between samples. An item moving 3 units a second at 30 frames
            // per second adds 0.01 per step; for a distance of 0.025 the sums 0.01, 0.02, 0.03
            // stop the walk at the third step, 0.01 s before the asked time.
            total += distance3(current, previous);
            for (int k = 0; k < 3; ++k) previous[k] = current[k];
            // A distance of 0 is met by the first step, so the answer is then one step before the
            // time, not the time itself.
            if (total >= distance) {
                covered = true;
                break;
            }
        }
        // A walk that reached time 0 short of the distance answers 0; one that ran out of
        // samples before, the earliest time it reached.
        if (!covered && cache.samplesLeft > 0) result = 0.0;
    }
    // Written whole at the end: the walk's own host queries may have asked other questions.
    cache.item = item;
    cache.time = time;
    cache.distance = distance;
    cache.result = result;
    return result;
}

int parseCycle(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    return replaceEachCall(state, inst, text, row.name, kCycleNoComma, [&](std::string_view argText) {
        std::string_view written[4];  // item, driving expression, start time, end time
        // Commas inside parentheses do not split, so a driver such as a call with several
        // arguments stays whole. Surplus commas end up in the end time.
        const int found = splitCallArguments(argText, written, 4);
        if (found < 4) {
            showSyntaxError(state, inst, found < 2 ? kCycleNoFirstComma : kCycleNoComma, row.name);
            return -1;
        }
        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        record.group = row.values.group;
        record.component = row.values.component;
        // The slot order differs from the written order: the driver is written second but stored
        // last. The item name stays uncompiled and is resolved at evaluation.
        record.args[kCycleItem] = written[0];
        record.args[kCycleDriver] = written[1];
        record.args[kCycleStart] = written[2];
        record.args[kCycleEnd] = written[3];
        // Compiled even when it is a plain number, because evaluateCycle reads the driver without
        // a kept value.
        if (!compileText(state, inst, record.args[kCycleDriver].span(), context)) return -1;
        double number = 0;
        // A plain number is kept in param1 and its text left alone; evaluateCycle relies on
        // exactly one of the two being done.
        if (readPlainNumber(record.args[kCycleStart].view(), &number)) record.param1 = number;
        else if (!compileText(state, inst, record.args[kCycleStart].span(), context)) return -1;
        if (readPlainNumber(record.args[kCycleEnd].view(), &number)) record.param2 = number;
        else if (!compileText(state, inst, record.args[kCycleEnd].span(), context)) return -1;
        // Reached only when all arguments compiled, so a failed call does not register its own
        // record.
        return registerSlot(state, inst, record);
    });
}

int parseMinPath(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    return replaceEachCall(state, inst, text, row.name, kMinPathNoEndingParen, [&](std::string_view argText) {
        std::string_view written[3];  // item, distance, time
        if (splitCallArguments(argText, written, 3) < 3) {
            showSyntaxError(state, inst, kMinPathNoComma, row.name);
            return -1;
        }
        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        record.group = row.values.group;
        record.component = row.values.component;
        record.args[kPathItem] = written[0];
        // Time and distance change places here: written item, distance, time; stored item, time,
        // distance.
        record.args[kPathTime] = written[2];
        record.args[kPathDistance] = written[1];
        // Only the bare text "t" counts; something like "t-1" is compiled as an expression.
        record.timeIsT = record.args[kPathTime] == "t";
        if (!record.timeIsT && !compileText(state, inst, record.args[kPathTime].span(), context)) return -1;
        double number = 0;
        if (readPlainNumber(record.args[kPathDistance].view(), &number)) record.constArg = number;
        else if (!compileText(state, inst, record.args[kPathDistance].span(), context)) return -1;
        return registerSlot(state, inst, record);
    });
}

int evaluateCycle(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                  std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double driver = 0, start = 0, end = 0;
    if (!evaluateArgument(state, inst, slot, kCycleDriver, ctx, driver)) return 0;
    if (!numberOrArgument(state, inst, slot, slot.param1, kCycleStart, ctx, start)) return 0;
    if (!numberOrArgument(state, inst, slot, slot.param2, kCycleEnd, ctx, end)) return 0;
    const LWItemID item = resolveItemRef(state, inst, slot, slot.args[kCycleItem].view());
    if (!item) return itemError(state, inst, nullptr, kUnknownObject, slot.args[kCycleItem].view());

    // The driver's fraction, toward zero, moved into 0 .. 1; a start after the end plays backwards.
    double phase = driver - std::trunc(driver);
    // A driver of 2.25 gives 0.25 and one of -0.25 gives 0.75, so the cycle runs on in the same
    // direction through 0.
    if (phase < 0.0) phase += 1.0;
    // With start 2, end 6 and phase 0.25 the time is 0.75 * 2 + 0.25 * 6 = 3; with the two swapped
    // it is 5. A whole-number driver has phase 0 and lands on the start.
    const double time = atLeastZero((1.0 - phase) * start + phase * end);
    double value = 0;
    {
        // Sampling can make the host evaluate this instance again; the guard's block ends before
        // the result is stored.
        KeepEvaluation keep(inst);
        value = sampleComponent(state, inst, slot, item, time);
    }
    return storeSlotResult(slot, out, before, after, value, item, ctx);
}

int evaluateMinPath(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                    std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double time = 0, distance = 0;
    if (!slotTime(state, inst, slot, kPathTime, ctx, time)) return 0;
    if (!numberOrArgument(state, inst, slot, slot.constArg, kPathDistance, ctx, distance)) return 0;
    const LWItemID item = resolveItemRef(state, inst, slot, slot.args[kPathItem].view());
    if (!item) return itemError(state, inst, nullptr, kUnknownObject, slot.args[kPathItem].view());
    // Clamped before the look-back so that its cache key holds the values really used, never a
    // NaN, which would not compare equal to itself.
    time = atLeastZero(time);
    distance = atLeastZero(distance);
    double value = 0;
    {
        KeepEvaluation keep(inst);
        // Two stages: find when the item stood that far back on its world path, then sample the
        // slot's own group at that moment. The distance is measured in world space even when the
        // value is a local position, rotation or scale.
        value = sampleComponent(state, inst, slot, item, pathLookBack(state, inst, item, time, distance));
    }
    slot.aux = distance;
    return storeSlotResult(slot, out, before, after, value, item, ctx);
}

int evaluateLookBackTime(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out,
                         std::string_view before, std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double time = 0, distance = 0;
    if (!slotTime(state, inst, slot, kLookBackTime, ctx, time)) return 0;
    if (!numberOrArgument(state, inst, slot, slot.constArg, kLookBackDistance, ctx, distance)) return 0;
    const LWItemID item = resolveItemRef(state, inst, slot, slot.args[kLookBackItem].view());
    if (!item) return itemError(state, inst, nullptr, kUnknownObject, slot.args[kLookBackItem].view());
    double value = 0;
    {
        KeepEvaluation keep(inst);
        // The moment itself is the result, so no component or angle unit applies. Both inputs are
        // clamped as in evaluateMinPath, so equal questions share the cached walk.
        value = pathLookBack(state, inst, item, atLeastZero(time), atLeastZero(distance));
    }
    return storeSlotResult(slot, out, before, after, value, item, ctx);
}

}  // namespace vantrix
