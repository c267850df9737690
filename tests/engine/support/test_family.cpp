/*
 * Gives the engine a handful of simple functions through its parser, evaluator and special
 * function tables. A parser row sets the kind of a call's slot, and the evaluator row with that
 * kind names the code that computes it. The evaluators take item positions from the global
 * testFamily and count their work there, so tests share that state and useTestFamily must run
 * before positions are filled in.
 */
#include "test_family.h"

#include <string>

namespace vantrix::test {

TestFamilyState testFamily;

namespace {

const std::array<double, 3> *position(const CallSlot &slot) {
    auto it = testFamily.positions.find(std::string(slot.args[0].view()));
    return it == testFamily.positions.end() ? nullptr : &it->second;
}

int unknown(ModuleState &state, ExprInstance &inst, const CallSlot &slot) {
    const std::string text = "Error, unknown object - " + std::string(slot.args[0].view());
    showError(state, inst, nullptr, text.c_str());
    return 0;
}

int evaluateItem(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                 std::string_view after, const EvalContext &ctx) {
    // A value that is still current is written again without sampling, so testFamily.samples
    // counts real computations only.
    if (slotValueIsCurrent(slot, inst, ctx)) {
        writeSlotResult(out, before, slot.value, after);
        return 1;
    }
    const auto *p = position(slot);
    // The item is looked up before the time argument is evaluated, so an unknown item is what gets
    // reported when both are bad.
    if (!p) return unknown(state, inst, slot);
    double time = 0;
    if (!slotTime(state, inst, slot, 1, ctx, time)) return 0;
    ++testFamily.samples;
    // With position {1, 2, 3} and time 0.5, Y gives 2 + 0.5 = 2.5, while SUMX gives 100: its time
    // is evaluated but not added.
    slot.value = slot.kind == 3 ? 100.0 * (*p)[0] : (*p)[static_cast<std::size_t>(slot.component)] + time;
    slot.cacheTime = ctx.time;
    writeSlotResult(out, before, slot.value, after);
    return 1;
}

int evaluateFix(ModuleState &, CallSlot &slot, ExprInstance &, TextSpan out, std::string_view before,
                std::string_view after, const EvalContext &) {
    writeSlotResult(out, before, slot.constArg, after);
    return 1;
}

int evaluateFail(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan, std::string_view,
                 std::string_view, const EvalContext &) {
    return unknown(state, inst, slot);
}

int evaluateFollow(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                   std::string_view after, const EvalContext &ctx) {
    // Fails without a message of its own and before any channel value is changed.
    if (slot.args[0] == "bad") return 0;
    double n = 0;
    if (!evaluateArgument(state, inst, slot, 1, ctx, n)) return 0;
    inst.channelValues[CH_X] = n;
    inst.channelValues[CH_Y] = 2 * n;
    inst.channelValues[CH_Z] = 3 * n;
    writeSlotResult(out, before, n, after);
    return 1;
}

void applyTarget(ModuleState &, ExprInstance &inst, const EvalContext &) {
    ++testFamily.targetCalls;
    inst.channelValues[CH_H] = 1.25;
}

// SUMX( ends in X(, so its row has to come before that of X(. The null row ends the table.
const ParserRow kRows[] = {
    {"TARGET(", parseGeneric, {.kind = 1, .argCount = 1, .compiledArgs = 0}, true},
    {"FOLLOW(", parseGeneric, {.kind = 75, .argCount = 2, .compiledArgs = 0b10}, true},
    {"FIX(", parseGeneric, {.kind = 4, .argCount = 2, .constArg = 2, .compiledArgs = 0b10}, false},
    {"FAIL(", parseGeneric, {.kind = 9, .argCount = 1, .compiledArgs = 0}, false},
    {"SUMX(", parseGeneric, {.kind = 3, .group = 1, .argCount = 2, .timeArg = 2, .compiledArgs = 0b10}, false},
    {"X(", parseGeneric, {.kind = 0, .group = 1, .component = 0, .argCount = 2, .timeArg = 2, .compiledArgs = 0b10},
     false},
    {"Y(", parseGeneric, {.kind = 0, .group = 1, .component = 1, .argCount = 2, .timeArg = 2, .compiledArgs = 0b10},
     false},
    {nullptr, nullptr, {}, false},
};

// Kinds 0 and 3 share one evaluator, which tells them apart by slot.kind. Kind 1 has none, as
// TARGET takes effect through its hook below.
const EvaluatorRow kEvaluators[] = {
    {0, evaluateItem, false, nullptr},
    {1, nullptr, true, nullptr},
    {3, evaluateItem, false, nullptr},
    {4, evaluateFix, false, nullptr},
    {9, evaluateFail, false, nullptr},
    {75, evaluateFollow, true, "Error evaluating FOLLOWPNT"},
    {-1, nullptr, false, nullptr},
};

const SpecialFunctionRow kSpecials[] = {
    {"TARGET", &ExprInstance::hasTarget, applyTarget},
    {"MATCH", &ExprInstance::hasMatch, nullptr},
    {"MOVEVEC", &ExprInstance::hasMoveVec, nullptr},
    {nullptr, nullptr, nullptr},
};

}  // namespace

void useTestFamily(ModuleState &state) {
    // Clears positions and counters left by an earlier test.
    testFamily = TestFamilyState{};
    state.parsers = kRows;
    state.evaluators = EvaluatorTable(kEvaluators);
    state.specialFunctions = kSpecials;
}

}  // namespace vantrix::test
