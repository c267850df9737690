// Cycles and path following: XCYCLE .. ZSCYCLE replay a stretch of another item's animation
// under a driving expression; XMINPATH .. ZSMINPATH, XLMINPATH .. ZLMINPATH and TMINPATH find
// where (and when) an item stood a given distance back along its own world path.
#ifndef VANTRIX_FUNCTIONS_CYCLES_PATHS_H
#define VANTRIX_FUNCTIONS_CYCLES_PATHS_H

#include <string_view>

#include "engine/family.h"
#include "lwhost/lwhost.h"

namespace vantrix {

enum CyclePathKind : int {
    kCycleKind = 3,       // XCYCLE .. ZSCYCLE
    kMinPathKind = 4,     // XMINPATH .. ZSMINPATH, XLMINPATH .. ZLMINPATH
    kLookBackTimeKind = 102,  // TMINPATH
};

// NAMECYCLE(item, driving expression, start time, end time): the slot holds item, start, end,
// driving expression; a start or end that is a plain number also in param1 / param2.
int parseCycle(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// NAMEMINPATH(item, distance, time): the slot holds item, time, distance; a plain-number
// distance also in constArg.
int parseMinPath(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);

int evaluateCycle(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                  const EvalContext &);  // kind 3
int evaluateMinPath(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                    const EvalContext &);  // kind 4
int evaluateLookBackTime(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                         const EvalContext &);  // kind 102

// The latest time s before `time` from which the item's world path up to `time` is at least
// `distance` long, walked back in steps of a tenth of a frame (no interpolation within the
// last step); 0 when the whole path since time 0 is shorter. The module's lookBackCache
// answers the same question asked again (not in interactive instances).
double pathLookBack(ModuleState &state, const ExprInstance &inst, LWItemID item, double time, double distance);

// Samples that one look-back, with every look-back it sets off through the host, takes at most:
// about 58 minutes of path at 30 frames per second. A walk that runs out of them before it has
// covered the distance answers the earliest time it reached.
inline constexpr long long kMaxLookBackSamples = 1LL << 20;

}  // namespace vantrix

#endif
