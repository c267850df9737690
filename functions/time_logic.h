// The time, event and logic functions: FT (replaced at compile time), the event clocks EVTIME,
// EVONE and EVTIND, the comparisons IF and COND, NOT, AND, OR and the angle normaliser ABSDEG.
// The binding tables of the engine name these parsers and evaluators.
#ifndef VANTRIX_FUNCTIONS_TIME_LOGIC_H
#define VANTRIX_FUNCTIONS_TIME_LOGIC_H

#include <string_view>

#include "engine/family.h"

namespace vantrix {

// Family codes (`kind`).
enum TimeLogicKind : int {
    kIfKind = 14,
    kNotKind = 18,
    kCondKind = 25,
    kEventTimeKind = 26,   // EVTIME
    kEventOnceKind = 27,   // EVONE
    kAbsDegKind = 28,
    kAndKind = 72,
    kOrKind = 73,
    kEventTimeIndKind = 74,  // EVTIND
};

// Comparison codes of IF and COND (`component`).
enum ComparisonCode : int {
    kEqual = 0,         // =
    kNotEqual = 1,      // <> or ><
    kGreater = 2,       // >
    kLess = 3,          // <
    kGreaterEqual = 4,  // >= or =>
    kLessEqual = 5,     // <= or =<
};

// ---- Parsers -------------------------------------------------------------------------------

// FT(frame): the call becomes frame / fps, printed, at compile time.
int parseFrameToTime(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// EVTIME(expr), EVONE(expr), EVTIND(expr); `component` 1 when expr refers to a variable.
int parseEventClock(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// IF(left op right).
int parseIf(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// COND(left op right, trueresult, falseresult).
int parseCond(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// AND(expr, expr), OR(expr, expr).
int parseLogicPair(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// NOT(expr) and ABSDEG(expr): one expression up to the matching ")".
int parseOneExpression(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);

// ---- Evaluators ----------------------------------------------------------------------------

int evaluateEventClock(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                       const EvalContext &);  // kinds 26, 74
int evaluateEventOnce(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                      const EvalContext &);  // kind 27
int evaluateIf(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
               const EvalContext &);  // kind 14
int evaluateCond(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                 const EvalContext &);  // kind 25
int evaluateLogic(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                  const EvalContext &);  // kinds 18, 72, 73
int evaluateAbsDeg(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                   const EvalContext &);  // kind 28

// Whether `left op right` holds for a comparison code; false for an unknown code.
bool comparisonHolds(int code, double left, double right) noexcept;

// An angle in the instance's unit brought into 0 .. 360 degrees (or the same in radians).
double absoluteAngle(double angle, bool degrees) noexcept;

}  // namespace vantrix

#endif
