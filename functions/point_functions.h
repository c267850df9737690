// The point and texture functions: FOLLOWPNT and MORPHPNT put the driven item on a point of
// an object (special text, applied by the point step), TEX .. TEXB sample a texture, and the
// displacement functions TXDISP*, MORPH, EMORPH and TXMORPH, which only the morph handler
// evaluates, are parsed here.
#ifndef VANTRIX_FUNCTIONS_POINT_FUNCTIONS_H
#define VANTRIX_FUNCTIONS_POINT_FUNCTIONS_H

#include <string_view>

#include "engine/family.h"

namespace vantrix {

enum PointFunctionKind : int {
    kMorphKind = 29,        // [op]MORPH: 29 + op (op 0 "+", 1 "*", 2 "-", 3 "/", 4 "&", 5 "^")
    kEffectorMorphKind = 37,  // [op]EMORPH: 37 + op
    kFollowPointKind = 75,
    kMorphPointKind = 76,
    kTextureKind = 79,      // TEX, TEXR, TEXG, TEXB: component 0 .. 3
    kTextureDisplaceKind = 81,  // TXDISPX, TXDISPY, TXDISPZ: component 0 .. 2
    kTextureMorphKind = 82,  // [op]TXMORPH: 82 + op
    kMorphMapTarget = 78,   // slot group of a morph target read from a morph map ("ENDO:")
};

inline constexpr int kMorphOperations = 6;

// True for the morph kinds 29..34, 37..42 and 82..87; `base` is the family's first kind.
bool isMorphKind(int kind, int *base = nullptr) noexcept;

// The MORPH family: [op]MORPH(object, value), [op]EMORPH(object, effector, min_rad, max_rad),
// [op]TXMORPH(object, texture, strength).
int parseMorph(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);

int evaluateFollowPoint(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                        const EvalContext &);  // kind 75
int evaluateMorphPoint(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                       const EvalContext &);  // kind 76
int evaluateTexture(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                    const EvalContext &);  // kind 79

// The texture of the module-wide list named exactly `name`, kept in the slot's cacheTexture.
// Returns the list entry or null.
const struct SharedTexture *findTexture(ModuleState &state, CallSlot &slot, std::string_view name);
// A texture's value at a position and time: its value for the value kind, else the mean of
// its colour (rgb receives the colour). Returns 0 when the host could not evaluate it.
int textureValue(ModuleState &state, const SharedTexture &texture, double time, int frame, const double position[3],
                 double &value, double rgb[3]);

}  // namespace vantrix

#endif
