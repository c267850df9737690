// Targeting, matching and moving along the heading: the special functions of the special text
// that drive the item as a whole. TARGET turns its +Z axis at another item, MATCH gives it
// another item's world position and orientation, MOVEVEC moves it along its own +Z axis at a
// velocity, integrating over time; CRUISE is accepted and does nothing.
#ifndef VANTRIX_FUNCTIONS_TARGETING_H
#define VANTRIX_FUNCTIONS_TARGETING_H

#include "engine/family.h"

namespace vantrix {

// Family codes (`kind`).
enum TargetingKind : int {
    kTargetKind = 1,
    kMoveVecKind = 2,
    kMatchKind = 11,
    kCruiseKind = 35,
};

// ---- Parsers (special text only) -----------------------------------------------------------

int parseTarget(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
int parseMatch(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
int parseMoveVec(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
int parseCruise(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);

// ---- The special step ----------------------------------------------------------------------

// Each writes the instance's channelValues after the channel expressions of the frame; errors
// are shown under the once-only rule and leave the values as they were.
void applyTarget(ModuleState &state, ExprInstance &inst, const EvalContext &ctx);
void applyMatch(ModuleState &state, ExprInstance &inst, const EvalContext &ctx);
void applyMoveVec(ModuleState &state, ExprInstance &inst, const EvalContext &ctx);

// The heading (radians) that turns +Z towards the horizontal part of w, 0 to pi: 0 when w is
// vertical. The caller turns it for a w to the left.
double headingOf(const double w[3]) noexcept;
// The pitch (radians, 0 to pi) between w and +Z turned by `heading`, the heading as finally
// chosen; 0 when w has no length.
double pitchOf(const double w[3], double heading) noexcept;

// Items a TARGET hierarchy may hold, the driven item included.
inline constexpr int kMaxTargetChain = 254;

}  // namespace vantrix

#endif
