// Path distance, speed and motion derivatives: how far an item has travelled along its path
// (DIST, ODIST), the gap between two items (GAP), speed and its change (SPEED, SPEEDW, SPDCHNG,
// SPDCHNGW), per-channel velocity and acceleration (V*, A*) and the running sum of a channel
// (SUM*). The binding tables of the engine name these parsers and evaluators.
#ifndef VANTRIX_FUNCTIONS_PATH_DISTANCE_H
#define VANTRIX_FUNCTIONS_PATH_DISTANCE_H

#include <string_view>

#include "engine/family.h"

namespace vantrix {

// Family codes (`kind`).
enum PathDistanceKind : int {
    kDistKind = 5,
    kSumKind = 6,
    kVelocityKind = 9,
    kAccelerationKind = 10,
    kOrientedDistKind = 12,  // ODIST
    kSpeedKind = 13,
    kSpeedWorldKind = 15,
    kSpeedChangeKind = 16,
    kSpeedChangeWorldKind = 17,
    kGapKind = 24,
};

// ---- Parsers (V*, A* and SUM* use the position family's parseObjectTime) -------------------

// DIST(object, time) and ODIST(object, time).
int parsePathDistance(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// SPEED, SPEEDW, SPDCHNG, SPDCHNGW(object, time).
int parseSpeed(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// GAP(object1, time1, object2, time2): the slot holds object1, object2, time1, time2.
int parseGap(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);

// ---- Evaluators ----------------------------------------------------------------------------

int evaluatePathDistance(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                         const EvalContext &);  // kinds 5, 12
int evaluateGap(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                const EvalContext &);  // kind 24
int evaluateSpeed(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                  const EvalContext &);  // kinds 13, 15, 16, 17
int evaluateVelocity(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                     const EvalContext &);  // kind 9
int evaluateAcceleration(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                         const EvalContext &);  // kind 10
int evaluateChannelSum(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                       const EvalContext &);  // kind 6

// An angle in radians as degrees in 0 .. 360 (a negative remainder gets 360 added).
double wrappedDegrees(double radians) noexcept;

}  // namespace vantrix

#endif
