// TARGET, MATCH, MOVEVEC and CRUISE: their parsers and the operations of the special step.
// Each special function finds its slot through the first placeholder of the compiled special
// text (kept in its cursor until the next compile), so the special text holds one of them.
#include "functions/targeting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/call_slot.h"
#include "engine/errors.h"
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

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPiValue = 6.283185307179586;

constexpr ObjectTimeSyntax kTargetSyntax = {"Invalid syntax (no comma) for TARGET(item, time) function",
                                            "Invalid syntax (no ending paren) for TARGET(item, time) function", false};
constexpr ObjectTimeSyntax kMatchSyntax = {"Invalid syntax (no comma) for MATCH(item, time) function",
                                           "Invalid syntax (no ending paren) for MATCH(item, time) function", false};
constexpr ObjectTimeSyntax kMoveVecSyntax = {"Invalid syntax (no comma) for MOVEVEC(scalefac, time) function",
                                             "Invalid syntax (no ending paren) for MOVEVEC(scalefac, time) function",
                                             true};
constexpr ObjectTimeSyntax kCruiseSyntax = {"Invalid syntax (no comma) for CRUZCTRL(lastframe,vel_expr) function",
                                            "Invalid syntax (no ending paren) for CRUZCTRL(lastframe,vel_expr) function",
                                            true};

constexpr const char *kTargetUnknown = "No matching object for TARGET(object, time) function";
constexpr const char *kMatchUnknown = "No matching object for MATCH(object, time) function";
constexpr const char *kTooDeep = "TARGET requires hierarchies no deeper than 255 items";
constexpr const char *kZeroScaling = "Cannot perform TARGET with 0-scaling in hierarchy";

double clampCosine(double c) noexcept { return c < -1.0 ? -1.0 : c > 1.0 ? 1.0 : c; }

bool isVertical(const double w[3]) noexcept { return !(std::fabs(w[2]) >= 0.00001 || std::fabs(w[0]) >= 0.00001); }

// A direction turned by a rotation (h, p, b).
void turn(double v[3], double heading, double pitch, double bank) {
    const double rotation[3] = {heading, pitch, bank};
    localToParent(v, rotation, nullptr, nullptr, nullptr, nullptr);
}

// The slot of the first placeholder in the compiled special text, remembered in `cursor`.
CallSlot *specialSlot(ExprInstance &inst, int &cursor) {
    if (cursor < 0) {
        const std::string_view text = inst.compiledSpecialText.view();
        for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
            if (at + 3 >= text.size()) break;
            const std::string_view digits = text.substr(at + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                cursor = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
                break;
            }
        }
    }
    if (cursor < 0 || cursor >= inst.slotCount || cursor >= inst.slots.capacity()) return nullptr;
    return &inst.slots[cursor];
}

// The special function's time: the current time for "t", else its computed argument; never
// before 0. False when the argument cannot be computed.
bool specialTime(ModuleState &state, ExprInstance &inst, const CallSlot &slot, const EvalContext &ctx, double &time) {
    if (!slotTime(state, inst, slot, 1, ctx, time)) return false;
    if (time < 0.0) time = 0.0;
    return true;
}

void showMessage(ModuleState &state, const ExprInstance &inst, const char *text) {
    showError(state, inst, nullptr, text);
}

// Brings a world point into the frame of the driven item's position: through each ancestor
// from the root down to its parent. Shows the message and returns false for a hierarchy too
// deep or an ancestor scaled to 0.
bool worldToDrivenFrame(ModuleState &state, ExprInstance &inst, double time, double point[3]) {
    const LWItemInfo *items = inst.host.itemInfo;
    std::array<LWItemID, kMaxTargetChain> chain{};
    int count = 0;
    chain[static_cast<std::size_t>(count++)] = inst.itemId;
    for (LWItemID up = items && items->parent ? items->parent(inst.itemId) : nullptr; up; up = items->parent(up)) {
        if (count == kMaxTargetChain) {
            showMessage(state, inst, kTooDeep);
            return false;
        }
        chain[static_cast<std::size_t>(count++)] = up;
    }
    for (int k = count - 1; k >= 1; --k) {
        const LWItemID level = chain[static_cast<std::size_t>(k)];
        const ItemFrame f = sampleItemFrame(state, inst, level, time);
        if (!parentToLocal(point, f.rotation, f.scaling, f.position, f.pivot, f.pivotRotation)) {
            showMessage(state, inst, kZeroScaling);
            return false;
        }
    }
    return true;
}

// Variables A..R computed again at another time, in order.
void recomputeVariables(ModuleState &state, ExprInstance &inst, const EvalContext &at) {
    for (int k = 0; k < kVariableCount; ++k) {
        inst.variableValues[k] = 0.0;
        if (inst.compiledVariableText[k].empty()) continue;
        ExprWorkText work(inst.compiledVariableText[k].view());
        EvalContext variable = at;
        variable.channel = kFirstVariableContext + k;
        if (evaluateText(state, inst, work.span(), variable))
            inst.variableValues[k] = expressEvaluate(inst, work.c_str(), at.x, at.y, at.z, at.time);
    }
}

// A rotation text's value at another time, in radians; false when it cannot be computed.
bool rotationTextAt(ModuleState &state, ExprInstance &inst, int channel, const EvalContext &at, double &value) {
    ExprWorkText work(inst.compiledChannelText[channel].view());
    EvalContext text = at;
    text.channel = channel;
    if (!evaluateText(state, inst, work.span(), text)) return false;
    value = expressEvaluate(inst, work.c_str(), at.x, at.y, at.z, at.time);
    if (usesDegrees(inst)) value = degreesToRadians(value);  // the texts are written in degrees
    return true;
}

// Marks the instance as integrating for as long as the integration runs.
class IntegrationScope {
public:
    explicit IntegrationScope(ExprInstance &inst) noexcept : inst_(inst) { inst_.moveVecIntegrating = 1; }
    ~IntegrationScope() { inst_.moveVecIntegrating = 0; }
    IntegrationScope(const IntegrationScope &) = delete;
    IntegrationScope &operator=(const IntegrationScope &) = delete;

private:
    ExprInstance &inst_;
};

// Where MOVEVEC's integration stands: the argument time and the position reached there, kept
// in the instance's working values.
constexpr int kMoveVecTime = 0;
constexpr int kMoveVecPosition = 1;

}  // namespace

// ---- Parsers -------------------------------------------------------------------------------

int parseTarget(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    return parseObjectTimeCalls(state, inst, text, row, context, kTargetSyntax);
}

int parseMatch(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    return parseObjectTimeCalls(state, inst, text, row, context, kMatchSyntax);
}

int parseMoveVec(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    return parseObjectTimeCalls(state, inst, text, row, context, kMoveVecSyntax);
}

int parseCruise(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    return parseObjectTimeCalls(state, inst, text, row, context, kCruiseSyntax);
}

// ---- The special step ----------------------------------------------------------------------

double headingOf(const double w[3]) noexcept {
    if (isVertical(w)) return 0.0;
    double flat[3] = {w[0], 0.0, w[2]};
    normalize3(flat);
    return std::acos(clampCosine(flat[2]));  // dot with +Z
}

double pitchOf(const double w[3], double heading) noexcept {
    double forward[3] = {0.0, 0.0, 1.0};
    turn(forward, heading, 0.0, 0.0);
    normalize3(forward);
    double direction[3] = {w[0], w[1], w[2]};
    // No direction at all (the target where the item stands): no pitch either.
    if (!normalize3(direction)) return 0.0;
    return std::acos(clampCosine(dot3(forward, direction)));
}

void applyTarget(ModuleState &state, ExprInstance &inst, const EvalContext &ctx) {
    inst.channelValues[CH_H] = inst.hostValues[CH_H];  // a failure leaves the keyed heading
    CallSlot *slot = specialSlot(inst, inst.targetCursor);
    if (!slot || !inst.itemId) return;
    double time = 0;
    if (!specialTime(state, inst, *slot, ctx, time)) return;
    const LWItemID target = resolveItemRef(state, inst, *slot, slot->args[0].view());
    if (!target) return showMessage(state, inst, kTargetUnknown);

    double w[3];
    {
        KeepEvaluation keep(inst);
        sampleWorldPosition(state, inst, target, time, w);
        if (!worldToDrivenFrame(state, inst, ctx.time, w)) return;
    }
    for (int k = 0; k < 3; ++k) w[k] -= inst.channelValues[CH_X + k];

    // The pitch is measured from the heading as turned for a target on the left: from the
    // heading of the right side it would point the item backwards.
    double heading = headingOf(w);
    if (w[0] < 0.0) heading = inst.rotContinuity ? -heading : kTwoPiValue - heading;  // left
    double pitch = pitchOf(w, heading);
    if (w[1] > 0.0) pitch = inst.rotContinuity ? -pitch : kTwoPiValue - pitch;  // above
    inst.channelValues[CH_H] = heading;
    inst.channelValues[CH_P] = pitch;
}

void applyMatch(ModuleState &state, ExprInstance &inst, const EvalContext &ctx) {
    inst.channelValues[CH_H] = inst.hostValues[CH_H];
    CallSlot *slot = specialSlot(inst, inst.matchCursor);
    if (!slot) return;
    double time = 0;
    if (!specialTime(state, inst, *slot, ctx, time)) return;
    const LWItemID other = resolveItemRef(state, inst, *slot, slot->args[0].view());
    if (!other) return showMessage(state, inst, kMatchUnknown);

    double position[3], forward[3], right[3];
    {
        KeepEvaluation keep(inst);
        sampleWorldPosition(state, inst, other, time, position);
        sampleAxis(state, inst, other, time, Axis::Forward, forward);
        sampleAxis(state, inst, other, time, Axis::Right, right);
    }
    normalize3(forward);
    normalize3(right);

    const bool vertical = isVertical(forward);
    double heading = 0.0, pitch = forward[1] < 0.0 ? kPi / 2 : 3 * kPi / 2;
    if (!vertical) {
        heading = headingOf(forward);
        if (forward[0] < 0.0) heading = kTwoPiValue - heading;
        pitch = pitchOf(forward, heading);
        if (forward[1] > 0.0) pitch = kTwoPiValue - pitch;
    }
    double side[3] = {1.0, 0.0, 0.0};
    turn(side, heading, pitch, 0.0);
    normalize3(side);
    double bank = std::acos(clampCosine(dot3(side, right)));
    const bool mirrored =
        vertical ? (right[2] < 0.0 && pitch < kPi) || (right[2] > 0.0 && pitch > kPi) : right[1] < 0.0;
    if (mirrored) bank = kTwoPiValue - bank;

    inst.channelValues[CH_H] = heading;
    inst.channelValues[CH_P] = pitch;
    inst.channelValues[CH_B] = bank;
    for (int k = 0; k < 3; ++k) inst.channelValues[CH_X + k] = position[k];
}

void applyMoveVec(ModuleState &state, ExprInstance &inst, const EvalContext &ctx) {
    // Asking the host for the item's own rotation evaluates this instance at that time; there
    // the integration in progress is not started again.
    if (inst.moveVecIntegrating || inst.compiledSpecialText.empty()) return;
    CallSlot *slot = specialSlot(inst, inst.moveVecCursor);
    if (!slot) return;
    if (slot->cacheTime == ctx.time && !inst.interactive) {
        for (int k = 0; k < 3; ++k) inst.channelValues[CH_X + k] = slot->scratch[k];
        return;
    }
    double T = 0;
    if (!specialTime(state, inst, *slot, ctx, T) || !withinWalkLimit(T)) return;
    const LWItemID item = inst.itemId;
    if (!item) return;
    const LWSceneInfo *scene = sceneOf(inst);
    const double fps = scene ? scene->framesPerSecond : 0.0;
    if (!(fps > 0.0)) return;

    const double step = 1.0 / (5.0 * fps);
    const double reached = inst.workValues[kMoveVecTime];
    const bool resume = reached != UNSET && reached < T;
    const double start = resume ? reached : 0.0;
    double p[3];
    bool integrated = true;
    {
        IntegrationScope integrating(inst);
        KeepEvaluation keep(inst);  // also keeps the variables computed at the current time
        if (resume)
            for (int k = 0; k < 3; ++k) p[k] = inst.workValues[kMoveVecPosition + k];
        else
            samplePosition(state, inst, item, 0.0, p);
        const bool anyVariable = std::any_of(std::begin(inst.compiledVariableText), std::end(inst.compiledVariableText),
                                             [](const ExprText &t) { return !t.empty(); });
        for (long long i = 0; integrated; ++i) {
            const double s = start + static_cast<double>(i) * step;
            if (!(s <= T - 0.9 * step)) break;
            EvalContext at = ctx;
            at.time = s;
            at.frame = static_cast<int>(std::floor(s * fps + 0.5));
            double rotation[3];
            sampleRotation(state, inst, item, s, rotation);
            if (anyVariable) recomputeVariables(state, inst, at);
            for (int c = CH_H; c <= CH_B; ++c)
                if (!inst.compiledChannelText[c].empty() && !rotationTextAt(state, inst, c, at, rotation[c - CH_H]))
                    integrated = false;
            double direction[3] = {0.0, 0.0, 1.0};
            turn(direction, rotation[0], rotation[1], rotation[2]);
            double velocity = 0;
            if (integrated && normalize3(direction)) {
                if (!evaluateArgument(state, inst, *slot, 0, at, velocity)) integrated = false;
                for (int k = 0; k < 3; ++k) p[k] += velocity / fps * 0.2 * direction[k];
            }
        }
    }
    if (!integrated) return;  // a text that fails on the way leaves the frame's values
    for (int k = 0; k < 3; ++k) {
        slot->scratch[k] = p[k];
        inst.workValues[kMoveVecPosition + k] = p[k];
        inst.channelValues[CH_X + k] = p[k];
    }
    slot->cacheTime = ctx.time;
    inst.workValues[kMoveVecTime] = T;
}

}  // namespace vantrix
