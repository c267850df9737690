// The evaluator dispatch of the library by slot `kind`: ONE table, looked up directly by the
// engine's placeholder pass and point step.
//
// How a family adds itself: one row per kind it registers,
//     {77, evaluateChan, false, nullptr},
// that is {kind, evaluator, specialOnly, pointFailure}. Kinds evaluated only by the special
// step (TARGET 1, MOVEVEC 2, MATCH 11, CRUISE 35, the morph kinds 29..34, 37..42, 82..87,
// TXDISP 81) set specialOnly: the placeholder pass stops there and leaves the rest of the text.
// The point functions (FOLLOWPNT 75, MORPHPNT 76) give their evaluator, specialOnly, and the
// text the point step shows when they fail ("Error evaluating FOLLOWPNT"). A kind without a
// row fails the text that holds it. Families not built yet simply have no rows.
#include "functions/blends_noise.h"
#include "functions/cycles_paths.h"
#include "functions/families.h"
#include "functions/item_functions.h"
#include "functions/point_functions.h"
#include "functions/path_distance.h"
#include "functions/targeting.h"
#include "functions/time_logic.h"

namespace vantrix {

namespace {

constexpr EvaluatorRow kEvaluatorRows[] = {
    {0, evaluateItemChannel, false, nullptr},  // X .. ZS, XW YW ZW
    {3, evaluateCycle, false, nullptr},  // XCYCLE .. ZSCYCLE
    {4, evaluateMinPath, false, nullptr},  // XMINPATH .. ZSMINPATH, XLMINPATH .. ZLMINPATH
    {7, evaluateBlend, false, nullptr},  // BLEND
    {8, evaluateBlend, false, nullptr},  // TBLEND
    {22, evaluateFractal, false, nullptr},  // FRAC
    {23, evaluateItemLocal, false, nullptr},  // XL YL ZL
    {36, evaluateNoise, false, nullptr},  // NOISE
    {1, nullptr, true, nullptr},  // TARGET
    {2, nullptr, true, nullptr},  // MOVEVEC
    {5, evaluatePathDistance, false, nullptr},  // DIST
    {6, evaluateChannelSum, false, nullptr},  // SUM*
    {9, evaluateVelocity, false, nullptr},  // V*
    {10, evaluateAcceleration, false, nullptr},  // A*
    {11, nullptr, true, nullptr},  // MATCH
    {12, evaluatePathDistance, false, nullptr},  // ODIST
    {13, evaluateSpeed, false, nullptr},  // SPEED
    {14, evaluateIf, false, nullptr},  // IF
    {15, evaluateSpeed, false, nullptr},  // SPEEDW
    {16, evaluateSpeed, false, nullptr},  // SPDCHNG
    {17, evaluateSpeed, false, nullptr},  // SPDCHNGW
    {18, evaluateLogic, false, nullptr},  // NOT
    {23, evaluateItemLocal, false, nullptr},  // XL YL ZL
    {24, evaluateGap, false, nullptr},  // GAP
    {25, evaluateCond, false, nullptr},  // COND
    {26, evaluateEventClock, false, nullptr},  // EVTIME
    {27, evaluateEventOnce, false, nullptr},  // EVONE
    {28, evaluateAbsDeg, false, nullptr},  // ABSDEG
    {35, nullptr, true, nullptr},  // CRUISE: accepted, does nothing
    {43, evaluateBoneRest, false, nullptr},  // BONERL
    {46, evaluateBoneRest, false, nullptr},  // BONERX .. BONERB
    {47, evaluateLight, false, nullptr},  // LIGHTCON
    {48, evaluateLight, false, nullptr},  // LIGHTEDG
    {49, evaluateLight, false, nullptr},  // LIGHTRED
    {50, evaluateLight, false, nullptr},  // LIGHTGRN
    {51, evaluateLight, false, nullptr},  // LIGHTBLU
    {52, evaluateFirstCamera, false, nullptr},  // CAMZOOM
    {53, evaluateFirstCamera, false, nullptr},  // CAMHORZ
    {54, evaluateFirstCamera, false, nullptr},  // CAMVERT
    {55, evaluateFirstCamera, false, nullptr},  // CAMFL
    {56, evaluateFirstCamera, false, nullptr},  // CAMFD
    {57, evaluateFirstCamera, false, nullptr},  // CAMFSTP
    {58, evaluateFirstCamera, false, nullptr},  // CAMBLR
    {59, evaluateObjectDissolve, false, nullptr},  // OBJDIZ
    {60, evaluateItemAxis, false, nullptr},  // UPX
    {61, evaluateItemAxis, false, nullptr},  // UPY
    {62, evaluateItemAxis, false, nullptr},  // UPZ
    {63, evaluateItemAxis, false, nullptr},  // FORX
    {64, evaluateItemAxis, false, nullptr},  // FORY
    {65, evaluateItemAxis, false, nullptr},  // FORZ
    {66, evaluateItemAxis, false, nullptr},  // RITX
    {67, evaluateItemAxis, false, nullptr},  // RITY
    {68, evaluateItemAxis, false, nullptr},  // RITZ
    {69, evaluateMotionDirection, false, nullptr},  // MOTX
    {70, evaluateMotionDirection, false, nullptr},  // MOTY
    {71, evaluateMotionDirection, false, nullptr},  // MOTZ
    {72, evaluateLogic, false, nullptr},  // AND
    {73, evaluateLogic, false, nullptr},  // OR
    {74, evaluateEventClock, false, nullptr},  // EVTIND
    {77, evaluateChan, false, nullptr},  // CHAN
    {94, evaluateNamedCamera, false, nullptr},  // CAM2ZOOM
    {95, evaluateNamedCamera, false, nullptr},  // CAM2HORZ
    {96, evaluateNamedCamera, false, nullptr},  // CAM2VERT
    {97, evaluateNamedCamera, false, nullptr},  // CAM2FL
    {98, evaluateNamedCamera, false, nullptr},  // CAM2FD
    {99, evaluateNamedCamera, false, nullptr},  // CAM2FSTP
    {100, evaluateNamedCamera, false, nullptr},  // CAM2BLR
    {101, evaluateChanVal, false, nullptr},  // CHANVAL
    {75, evaluateFollowPoint, true, "Error evaluating FOLLOWPNT"},
    {76, evaluateMorphPoint, true, "Error evaluating MORPHPNT"},
    {79, evaluateTexture, false, nullptr},  // TEX TEXR TEXG TEXB
    // Evaluated by the morph handler only: TXDISP 81, MORPH 29..34, EMORPH 37..42, TXMORPH 82..87.
    {81, nullptr, true, nullptr},
    {29, nullptr, true, nullptr}, {30, nullptr, true, nullptr}, {31, nullptr, true, nullptr},
    {32, nullptr, true, nullptr}, {33, nullptr, true, nullptr}, {34, nullptr, true, nullptr},
    {37, nullptr, true, nullptr}, {38, nullptr, true, nullptr}, {39, nullptr, true, nullptr},
    {40, nullptr, true, nullptr}, {41, nullptr, true, nullptr}, {42, nullptr, true, nullptr},
    {82, nullptr, true, nullptr}, {83, nullptr, true, nullptr}, {84, nullptr, true, nullptr},
    {85, nullptr, true, nullptr}, {86, nullptr, true, nullptr}, {87, nullptr, true, nullptr},
    {102, evaluateLookBackTime, false, nullptr},  // TMINPATH
    {-1, nullptr, false, nullptr},
};

}  // namespace

const EvaluatorRow *libraryEvaluatorRows() noexcept { return kEvaluatorRows; }

}  // namespace vantrix
