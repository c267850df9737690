// Blends and noise: BLEND and TBLEND between two values driven by a third, NOISE of any
// expression and FRAC, the fractal turbulence at the driven item in a control object's frame.
#ifndef VANTRIX_FUNCTIONS_BLENDS_NOISE_H
#define VANTRIX_FUNCTIONS_BLENDS_NOISE_H

#include <string_view>

#include "engine/family.h"

namespace vantrix {

enum BlendNoiseKind : int {
    kBlendKind = 7,
    kClampedBlendKind = 8,  // TBLEND
    kFractalKind = 22,      // FRAC
    kNoiseKind = 36,
};

// BLEND(val, at, val2, at2, curpoint) and TBLEND(...): the slot holds curpoint, val, val2, at,
// at2; each of val, at, val2, at2 that is a plain number also in param3 .. param6.
int parseBlend(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// NOISE(expression), the expression compiled.
int parseNoise(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// FRAC(controller, frequency): the controller as written, the frequency read now (at least 1).
int parseFractal(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);

int evaluateBlend(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                  const EvalContext &);  // kinds 7, 8
int evaluateNoise(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                  const EvalContext &);  // kind 36
int evaluateFractal(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                    const EvalContext &);  // kind 22

}  // namespace vantrix

#endif
