// The item channel functions: one number about a scene item at a time (its channels, world
// and local coordinates, axes, motion direction, dissolve, light, camera and bone values, any
// animation channel). The binding tables of the engine name these parsers and evaluators.
#ifndef VANTRIX_FUNCTIONS_ITEM_FUNCTIONS_H
#define VANTRIX_FUNCTIONS_ITEM_FUNCTIONS_H

#include <string_view>

#include "engine/family.h"
#include "lwhost/lwhost.h"

namespace vantrix {

// Family codes (`kind`) of the item channel functions.
enum ItemFunctionKind : int {
    kItemChannelKind = 0,    // X .. ZS, XW YW ZW
    kItemLocalKind = 23,     // XL YL ZL
    kBoneLengthKind = 43,    // BONERL
    kBoneRestKind = 46,      // BONERX .. BONERB
    kLightConeKind = 47,     // LIGHTCON LIGHTEDG LIGHTRED LIGHTGRN LIGHTBLU: 47 .. 51
    kCameraZoomKind = 52,    // CAMZOOM CAMHORZ CAMVERT CAMFL CAMFD CAMFSTP CAMBLR: 52 .. 58
    kObjectDissolveKind = 59,
    kUpAxisKind = 60,        // UPX UPY UPZ 60..62, FORX.. 63..65, RITX.. 66..68
    kMotionDirKind = 69,     // MOTX MOTY MOTZ: 69 .. 71
    kChanKind = 77,
    kCamera2ZoomKind = 94,   // CAM2ZOOM .. CAM2BLR: 94 .. 100
    kChanValKind = 101,
};

// ---- Parsers (the generic parser serves CAM2*, CHAN and CHANVAL) --------------------------

// NAME(object, time): the object as written, the time compiled. The position family, XL YL ZL,
// the axes, the motion direction, OBJDIZ and the lights.
int parseObjectTime(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// The same form with a family's own messages (each holding at most one %s, the name with its
// "("); `compileFirst` compiles the first argument too (an expression, not an item name).
struct ObjectTimeSyntax {
    const char *noComma;
    const char *noEndingParen;
    bool compileFirst;
};
int parseObjectTimeCalls(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context,
                         const ObjectTimeSyntax &syntax);
// NAME(time), the time compiled and always computed: CAMZOOM .. CAMBLR.
int parseCameraTime(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);
// NAME(bone), the name as written: BONERX .. BONERL.
int parseBoneRest(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);

// ---- Evaluators ----------------------------------------------------------------------------

int evaluateItemChannel(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                        const EvalContext &);  // kind 0
int evaluateItemLocal(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                      const EvalContext &);  // kind 23
int evaluateItemAxis(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                     const EvalContext &);  // kinds 60 .. 68
int evaluateMotionDirection(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view,
                            std::string_view, const EvalContext &);  // kinds 69 .. 71
int evaluateObjectDissolve(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                           const EvalContext &);  // kind 59
int evaluateLight(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                  const EvalContext &);  // kinds 47 .. 51
int evaluateFirstCamera(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                        const EvalContext &);  // kinds 52 .. 58
int evaluateNamedCamera(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                        const EvalContext &);  // kinds 94 .. 100
int evaluateBoneRest(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                     const EvalContext &);  // kinds 43, 46
int evaluateChan(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                 const EvalContext &);  // kind 77
int evaluateChanVal(ModuleState &, CallSlot &, ExprInstance &, TextSpan, std::string_view, std::string_view,
                    const EvalContext &);  // kind 101

// The channel a dotted path names ("Group.Sub.Channel", "Null.Position.X"): the slot's
// cacheItem when it holds one, else found through the host's group and channel walk and kept
// there. Null for a path without a dot or with more than four, or when nothing matches.
LWChannelID findChannel(const LWChannelInfo &channels, CallSlot &slot, std::string_view path);

}  // namespace vantrix

#endif
