// Path distance, speed and motion derivatives. DIST, ODIST and SUM* carry their running total
// in the slot: `cacheTime` is the argument time of the last result and `value` the total there,
// so playing forward costs one frame's worth of samples per frame.
#include "functions/path_distance.h"

#include <cmath>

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
#include "functions/walk_limit.h"

namespace vantrix {

namespace {

constexpr const char *kDistNoComma = "Invalid syntax (no comma) for DIST(object, time) function";
constexpr const char *kDistNoEndingParen = "Invalid syntax (no ending paren) for DIST(object, time) function";
constexpr const char *kSpeedNoComma = "Invalid syntax (no comma) for SPEED(object, time) function";
constexpr const char *kSpeedNoEndingParen = "Invalid syntax (no ending paren) for SPEED(object, time) function";
// The %s takes the row's name, which already ends in "(", so the text reads "GAP(object1, ..."
// once filled in.
constexpr const char *kGapSyntax = "Invalid syntax (missing comma) for %sobject1, time1, object2, time2) function";

// Gives 0 when there is no scene. Callers must test for a rate above 0 before dividing by it, as
// each evaluator here does directly or through startWalk.
double framesPerSecond(const ExprInstance &inst) noexcept {
    const LWSceneInfo *scene = sceneOf(inst);
    return scene ? scene->framesPerSecond : 0.0;
}

// The vector of a channel group at a time: local position, rotation, scaling or world position.
void sampleGroup(ModuleState &state, const ExprInstance &inst, LWItemID item, int group, double time, double out[3]) {
    // A group that is none of the three tested ones falls through to local position, so an
    // unexpected number still yields a vector rather than an error.
    if (group == LWIP_W_POSITION) sampleWorldPosition(state, inst, item, time, out);
    else if (group == LWIP_ROTATION) sampleRotation(state, inst, item, time, out);
    else if (group == LWIP_SCALING) sampleScaling(state, inst, item, time, out);
    else samplePosition(state, inst, item, time, out);
}

double sampleComponent(ModuleState &state, const ExprInstance &inst, LWItemID item, const CallSlot &slot,
                       double time) {
    double v[3];
    sampleGroup(state, inst, item, slot.group, time, v);
    return v[componentOf(slot)];
}

// The per-frame angle rate in degrees per second, back in the instance's unit.
double inAngleUnit(const ExprInstance &inst, double degreesPerSecond) noexcept {
    // Rotation rates are worked out in degrees, because the wrap at 360 is handled there, and are
    // converted only at the end if the instance works in radians.
    return usesDegrees(inst) ? degreesPerSecond : degreesToRadians(degreesPerSecond);
}

// The walk of DIST and ODIST over one stretch of the path.
class PathWalk {
public:
    // `total` is the distance to carry on from: the slot's value when resuming, 0 for a fresh
    // walk. Call start or startAt before the first stepTo; otherwise prev_ is still the origin and
    // the first step would measure from there.
    PathWalk(ModuleState &state, const ExprInstance &inst, LWItemID item, bool oriented, double total) noexcept
        : state_(state), inst_(inst), item_(item), oriented_(oriented), total_(total) {}

    void start(const double position[3]) noexcept { copy(prev_, position); }
    void startAt(double time) noexcept { sampleWorldPosition(state_, inst_, item_, time, prev_); }

    // One step to the position at `time`; returns that position in `cur`.
    void stepTo(double time, double cur[3]) {
        sampleWorldPosition(state_, inst_, item_, time, cur);
        const double d = distance3(cur, prev_);
        // Below this length a displacement has no dependable direction, so the step goes to the
        // plain branch, where its tiny length hardly changes the total.
        if (oriented_ && d > 1e-8) {
            // Signed along the item's forward axis: backwards counts negative, sideways nothing.
            double axis[3], displacement[3] = {cur[0] - prev_[0], cur[1] - prev_[1], cur[2] - prev_[2]};
            sampleAxis(state_, inst_, item_, time, Axis::Forward, axis);
            // With no direction to project on, nothing is added. Since prev_ stays where it was,
            // the next step measures from the older position and takes in this stretch too.
            if (!normalize3(displacement) || !normalize3(axis)) return;  // prev kept
            // Both vectors have unit length here, so the dot product is the cosine between them. A
            // step of 2 straight ahead adds 2, at 60 degrees to the axis adds 1, and straight back
            // adds -2.
            total_ += d * dot3(displacement, axis);
        } else {
            total_ += d;
        }
        copy(prev_, cur);
    }

    double total() const noexcept { return total_; }

private:
    static void copy(double to[3], const double from[3]) noexcept { to[0] = from[0], to[1] = from[1], to[2] = from[2]; }

    ModuleState &state_;
    const ExprInstance &inst_;
    LWItemID item_;
    bool oriented_;
    double total_;
    double prev_[3] = {};
};

// The running total of a slot continues from its argument time when that lies before T.
bool continuesFromCache(const CallSlot &slot, double T) noexcept {
    // A cached time after T is no use, since the walk cannot be undone, so scrubbing backwards
    // starts again from time 0. An equal time is refused as well: startWalk has already answered
    // it, except in interactive mode, where the whole walk is repeated.
    return slot.cacheTime != UNSET && slot.cacheTime < T;
}

// What the walks from time 0 (DIST, ODIST, SUM*) start from: the time argument within the walk
// limit, the item and the frame rate. kWalkOn to walk; otherwise the evaluator's result (0 after
// a failure, 1 when the value cached for this time was written).
struct WalkStart {
    double time = 0, fps = 0;
    LWItemID item = nullptr;
};
// Must differ from 0 and 1, which the evaluators pass on as their own results.
constexpr int kWalkOn = -1;
int startWalk(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
              std::string_view after, const EvalContext &ctx, WalkStart &w) {
    // The time comes first because both the limit and the cache test need it; a cache hit then
    // returns without resolving the item or asking for the frame rate.
    if (!slotTime(state, inst, slot, 1, ctx, w.time)) return 0;
    // The number of steps grows with the time, so the limit has to be checked before a walk
    // begins.
    if (!withinWalkLimit(w.time)) return 0;
    if (slot.cacheTime == w.time && !inst.interactive) return writeCachedResult(slot, out, before, after);
    w.item = resolveItemRef(state, inst, slot, slot.args[0].view());
    if (!w.item) return itemError(state, inst, nullptr, kUnknownObject, slot.args[0].view());
    w.fps = framesPerSecond(inst);
    // The walks divide by the frame rate to get their step, so a rate of 0 ends the evaluation
    // here as a failure.
    return w.fps > 0.0 ? kWalkOn : 0;
}

}  // namespace

// ---- Parsers -------------------------------------------------------------------------------

int parsePathDistance(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    return parseObjectTimeCalls(state, inst, text, row, context, {kDistNoComma, kDistNoEndingParen, false});
}

// The speed and speed change rows share this parser, and their syntax messages all name SPEED.
// evaluateSpeed tells the four apart by slot.kind.
int parseSpeed(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    return parseObjectTimeCalls(state, inst, text, row, context, {kSpeedNoComma, kSpeedNoEndingParen, false});
}

// Replaces each call in the text with a registered slot. A wrong argument count or a time argument
// that does not compile makes the callback return -1.
int parseGap(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    const std::string_view name = row.name;
    return replaceEachCall(state, inst, text, name, kGapSyntax, [&](std::string_view argText) {
        std::string_view parts[4];
        if (splitArguments(argText, parts, 4) != 4) {
            showSyntaxError(state, inst, kGapSyntax, name);
            return -1;
        }
        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        // The objects are stored first and the times after them, unlike the order in the text.
        // GAP(A, t, B, t-1) gives args A, B, t, t-1, and evaluateGap relies on these positions.
        record.args[0] = parts[0];  // object1
        record.args[1] = parts[2];  // object2
        record.args[2] = parts[1];  // time1
        record.args[3] = parts[3];  // time2
        // Only the two time arguments are compiled, since they may hold calls of their own; a bare
        // "t" needs no compiling.
        for (int k = 2; k < 4; ++k)
            if (record.args[k] != "t" && !compileText(state, inst, record.args[k].span(), context)) return -1;
        record.timeIsT = record.args[2] == "t";
        return registerSlot(state, inst, record);
    });
}

// ---- Evaluators ----------------------------------------------------------------------------

double wrappedDegrees(double radians) noexcept {
    // fmod keeps the sign of its first operand, so negative angles need the extra turn: -370
    // degrees leaves -10, which becomes 350.
    double d = std::fmod(radiansToDegrees(radians), 360.0);
    if (d < 0.0) d += 360.0;
    return d;
}

int evaluatePathDistance(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out,
                         std::string_view before, std::string_view after, const EvalContext &ctx) {
    WalkStart w;
    if (const int status = startWalk(state, slot, inst, out, before, after, ctx, w); status != kWalkOn) return status;
    const double T = w.time, fps = w.fps;
    const LWItemID item = w.item;

    // Eight samples a frame, so a curved path is measured as short chords: at 25 frames per second
    // a step is 0.005 s.
    const double step = 1.0 / (8.0 * fps);
    const bool resume = continuesFromCache(slot, T);
    const double start = resume ? slot.cacheTime : 0.0;
    double cur[3];
    PathWalk walk(state, inst, item, slot.kind == kOrientedDistKind, resume ? slot.value : 0.0);
    {
        KeepEvaluation keep(inst);
        // The position at the cached time was the last step's end (aux marks it as that time's).
        if (resume && slot.aux == slot.cacheTime && !inst.interactive) walk.start(slot.scratch);
        else walk.startAt(start);
        for (long long i = 1;; ++i) {
            // Multiplying from the start, rather than adding the step repeatedly, keeps rounding
            // errors from piling up over a long walk.
            const double s = start + static_cast<double>(i) * step;
            // Stops at least 0.9 of a step before T, so that the closing step is never a sliver
            // caused by rounding; it spans between 0.9 and 1.9 steps. With a step of 0.005 and T =
            // 0.04, the loop ends after 0.035 and the closing step covers the rest.
            if (!(s <= T - 0.9 * step)) break;
            walk.stepTo(s, cur);
        }
        // Runs even when the loop took no step, so `cur` is always set and the total belongs
        // exactly to T, the time it is cached under.
        walk.stepTo(T, cur);
    }
    // The end position is kept with its time in aux, so the next frame can start from it without
    // sampling that position again.
    for (int k = 0; k < 3; ++k) slot.scratch[k] = cur[k];
    slot.aux = T;
    slot.value = walk.total();
    slot.cacheTime = T;
    slot.cacheItem = item;
    writeSlotResult(out, before, slot.value, after);
    return 1;
}

int evaluateGap(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double t1 = 0, t2 = 0;
    // Indices 2 and 3 are time1 and time2, as parseGap stored them. Each object is sampled at its
    // own time, so the gap can compare different moments.
    if (!slotTime(state, inst, slot, 2, ctx, t1) || !evaluateArgument(state, inst, slot, 3, ctx, t2)) return 0;
    const LWItemID first = resolveItemRef(state, inst, slot, slot.args[0].view());
    if (!first) return itemError(state, inst, nullptr, kUnknownObject, slot.args[0].view());
    const LWItemID second = resolveItemRef2(state, inst, slot, slot.args[1].view());
    if (!second) return itemError(state, inst, nullptr, kUnknownObject, slot.args[1].view());
    double a[3], b[3];
    {
        KeepEvaluation keep(inst);
        sampleWorldPosition(state, inst, first, t1, a);
        sampleWorldPosition(state, inst, second, t2, b);
    }
    return storeSlotResult(slot, out, before, after, distance3(a, b), first, ctx);
}

int evaluateSpeed(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                  std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double T = 0;
    LWItemID item = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownObject, T, item)) return 0;
    const double fps = framesPerSecond(inst);
    if (!(fps > 0.0)) return 0;
    const double f = 1.0 / fps;
    const bool world = slot.kind == kSpeedWorldKind || slot.kind == kSpeedChangeWorldKind;
    const bool change = slot.kind == kSpeedChangeKind || slot.kind == kSpeedChangeWorldKind;
    const int group = world ? LWIP_W_POSITION : LWIP_POSITION;
    double p[3][3];
    {
        KeepEvaluation keep(inst);
        // Forward differences: positions at T, T + f and, for a speed change only, T + 2f. The
        // result therefore looks one or two frames ahead of T.
        for (int k = 0; k < (change ? 3 : 2); ++k) sampleGroup(state, inst, item, group, T + k * f, p[k]);
    }
    const double first = distance3(p[0], p[1]);
    // At 25 frames per second, successive distances of 0.08 and 0.12 give a speed of 0.08 * 25 = 2
    // and a change of 25 * (0.04 * 25) = 25. Distances have no sign, so a speed is never negative.
    const double value = change ? fps * ((distance3(p[1], p[2]) - first) * fps) : first * fps;
    return storeSlotResult(slot, out, before, after, value, item, ctx);
}

int evaluateVelocity(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                     std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double T = 0;
    LWItemID item = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownObject, T, item)) return 0;
    const double fps = framesPerSecond(inst);
    if (!(fps > 0.0)) return 0;
    double a = 0, b = 0;
    {
        KeepEvaluation keep(inst);
        a = sampleComponent(state, inst, item, slot, T);
        b = sampleComponent(state, inst, item, slot, T + 1.0 / fps);
    }
    double value = (b - a) * fps;
    if (slot.group == LWIP_ROTATION) {
        // Across the 0/360 boundary the short way round: 359 to 1 is +2 degrees.
        a = wrappedDegrees(a);
        b = wrappedDegrees(b);
        // Only a jump above 340 degrees counts as crossing the boundary; the smaller angle then
        // gains a turn. From 2 to 358, a becomes 362 and the step is -4. A step from 10 to 310
        // stays +300, not -60.
        if (std::fabs(b - a) > 340.0) (a < b ? a : b) += 360.0;
        value = inAngleUnit(inst, (b - a) * fps);
    }
    return storeSlotResult(slot, out, before, after, value, item, ctx);
}

int evaluateAcceleration(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out,
                         std::string_view before, std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double T = 0;
    LWItemID item = nullptr;
    if (!timeAndItem(state, inst, slot, 1, ctx, kUnknownObject, T, item)) return 0;
    const double fps = framesPerSecond(inst);
    if (!(fps > 0.0)) return 0;
    const double f = 1.0 / fps;
    double v[3];
    {
        KeepEvaluation keep(inst);
        for (int k = 0; k < 3; ++k) v[k] = sampleComponent(state, inst, item, slot, T + k * f);
    }
    double value = 0;
    if (slot.group == LWIP_ROTATION) {
        for (double &angle : v) angle = wrappedDegrees(angle);
        // The steps are taken as magnitudes, so a boundary crossing is undone by 360 minus the
        // step. Angles 355, 5, 20 give p = 350, corrected to 10, and q = 15; at 25 frames per
        // second the result is 25 * (5 * 25) = 3125 degrees per second squared.
        double q = std::fabs(v[2] - v[1]), p = std::fabs(v[1] - v[0]);
        if (q > 340.0) q = 360.0 - q;
        if (p > 340.0) p = 360.0 - p;
        value = inAngleUnit(inst, fps * ((q - p) * fps));
    } else {
        // Magnitudes of the steps: the sign says speeding up or slowing down, not direction.
        value = fps * ((std::fabs(v[2] - v[1]) - std::fabs(v[1] - v[0])) * fps);
    }
    return storeSlotResult(slot, out, before, after, value, item, ctx);
}

int evaluateChannelSum(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                       std::string_view after, const EvalContext &ctx) {
    WalkStart w;
    if (const int status = startWalk(state, slot, inst, out, before, after, ctx, w); status != kWalkOn) return status;
    const double T = w.time, fps = w.fps;
    const LWItemID item = w.item;

    const bool degrees = slot.group == LWIP_ROTATION && usesDegrees(inst);
    const double step = 1.0 / (5.0 * fps);
    const bool resume = continuesFromCache(slot, T);
    const double start = resume ? slot.cacheTime : 0.0;
    // The sum runs in the samples' own unit, radians for rotation, while the slot holds the value
    // as written out. A cached total in degrees must be turned back before more samples are added.
    double sum = resume ? (degrees ? degreesToRadians(slot.value) : slot.value) : 0.0;
    {
        KeepEvaluation keep(inst);
        // Five samples a frame, each a fifth: every whole frame adds the channel's value once.
        for (long long i = 0;; ++i) {
            const double s = start + static_cast<double>(i) * step;
            // T itself is left out, because a resumed sum starts with i = 0 at the cached time and
            // would count it twice. The half step absorbs rounding: with a step of 0.008 and T =
            // 0.04, the samples are 0, 0.008, 0.016, 0.024 and 0.032, so a constant 3 adds 3.
            if (!(s < T - 0.5 * step)) break;
            sum += 0.2 * sampleComponent(state, inst, item, slot, s);
        }
    }
    // The value and its time must be stored together, since continuesFromCache takes the value to
    // be the total at cacheTime.
    slot.value = degrees ? radiansToDegrees(sum) : sum;
    slot.cacheTime = T;
    slot.cacheItem = item;
    writeSlotResult(out, before, slot.value, after);
    return 1;
}

}  // namespace vantrix
