// The binding order of the family parsers: ONE table, run by compileText from top to bottom.
//
// Names are found by plain, case-sensitive substring search for the name with its "(", so a
// name that ends another name must come after it (SUMX( before X(, UPX( before X(); the
// order is binding, and within a row of the catalogue the names run in the order given.
//
// How a family adds itself: put its rows at its numbered place below, one row per name:
//     {"CHAN(", parseGeneric, {.kind = 77, .argCount = 2, .timeArg = 2}, false},
// that is {name with "(", parser, {kind, group, component, argCount, timeArg, constArg,
// compiledArgs}, specialOnly}. A family with plain arguments uses parseGeneric configured by
// those values; one with its own syntax brings a parser of the FamilyParser signature
// (engine/family.h). Rows of the first group set specialOnly: they run only at the top level
// of the special text. Its evaluator goes into functions/evaluator_rows.cpp. Nothing else in
// the engine changes. Families not built yet simply have no rows.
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

constexpr ParserRow kParserRows[] = {
    // First group, special text only, in this order: MOVEVEC(, MATCH(, TARGET(, MORPH(,
    //   CRUISE(, FOLLOWPNT( (2 arguments), MORPHPNT( (4), TXDISPX(, TXDISPY(, TXDISPZ(
    //   (2 arguments, component 0, 1, 2).
    {"MORPH(", parseMorph, {}, true},
    {"FOLLOWPNT(", parseGeneric, {.kind = 75, .argCount = 2}, true},
    {"MORPHPNT(", parseGeneric, {.kind = 76, .argCount = 4}, true},
    {"TXDISPX(", parseGeneric, {.kind = 81, .component = 0, .argCount = 2}, true},
    {"TXDISPY(", parseGeneric, {.kind = 81, .component = 1, .argCount = 2}, true},
    {"TXDISPZ(", parseGeneric, {.kind = 81, .component = 2, .argCount = 2}, true},
    {"MOVEVEC(", parseMoveVec, {.kind = 2}, true},
    {"MATCH(", parseMatch, {.kind = 11}, true},
    {"TARGET(", parseTarget, {.kind = 1}, true},
    {"CRUISE(", parseCruise, {.kind = 35}, true},
    // 1  TMINPATH( (3 arguments; argument 3 the time; argument 2 read as a constant)
    {"TMINPATH(", parseGeneric, {.kind = 102, .argCount = 3, .timeArg = 3, .constArg = 2}, false},
    // 2  CHANVAL( (1 argument, the time)
    {"CHANVAL(", parseGeneric, {.kind = 101, .argCount = 1, .timeArg = 1}, false},
    // 3  CHAN( (2 arguments; argument 2 the time)
    {"CHAN(", parseGeneric, {.kind = 77, .argCount = 2, .timeArg = 2}, false},
    // 4  TEX(, TEXR(, TEXG(, TEXB( (4 arguments; component 0..3)
    {"TEX(", parseGeneric, {.kind = 79, .component = 0, .argCount = 4}, false},
    {"TEXR(", parseGeneric, {.kind = 79, .component = 1, .argCount = 4}, false},
    {"TEXG(", parseGeneric, {.kind = 79, .component = 2, .argCount = 4}, false},
    {"TEXB(", parseGeneric, {.kind = 79, .component = 3, .argCount = 4}, false},
    // 5  CAM2ZOOM(, CAM2HORZ(, CAM2VERT(, CAM2FL(, CAM2FD(, CAM2FSTP(, CAM2BLR( (2; argument 2 the time)
    {"CAM2ZOOM(", parseGeneric, {.kind = 94, .argCount = 2, .timeArg = 2}, false},
    {"CAM2HORZ(", parseGeneric, {.kind = 95, .argCount = 2, .timeArg = 2}, false},
    {"CAM2VERT(", parseGeneric, {.kind = 96, .argCount = 2, .timeArg = 2}, false},
    {"CAM2FL(", parseGeneric, {.kind = 97, .argCount = 2, .timeArg = 2}, false},
    {"CAM2FD(", parseGeneric, {.kind = 98, .argCount = 2, .timeArg = 2}, false},
    {"CAM2FSTP(", parseGeneric, {.kind = 99, .argCount = 2, .timeArg = 2}, false},
    {"CAM2BLR(", parseGeneric, {.kind = 100, .argCount = 2, .timeArg = 2}, false},
    // 6  ABSDEG(
    {"ABSDEG(", parseOneExpression, {.kind = 28}, false},
    // 7  EVTIME(, EVONE(, EVTIND(
    {"EVTIME(", parseEventClock, {.kind = 26}, false},
    {"EVONE(", parseEventClock, {.kind = 27}, false},
    {"EVTIND(", parseEventClock, {.kind = 74}, false},
    // 8  FT( (frame to time, replaced at compile time)
    {"FT(", parseFrameToTime, {}, false},
    // 9  AND(, OR(
    {"AND(", parseLogicPair, {.kind = 72}, false},
    {"OR(", parseLogicPair, {.kind = 73}, false},
    // 10 IF(
    {"IF(", parseIf, {.kind = 14}, false},
    // 11 NOT(
    {"NOT(", parseOneExpression, {.kind = 18}, false},
    // 12 NOISE(
    {"NOISE(", parseNoise, {.kind = 36}, false},
    // 13 GAP(
    {"GAP(", parseGap, {.kind = 24}, false},
    // 14 COND(
    {"COND(", parseCond, {.kind = 25}, false},
    // 15 TBLEND(, BLEND(
    {"TBLEND(", parseBlend, {.kind = 8}, false},
    {"BLEND(", parseBlend, {.kind = 7}, false},
    // 16 FRAC(
    {"FRAC(", parseFractal, {.kind = 22}, false},
    // 17 UPX(, UPY(, UPZ(, FORX(, FORY(, FORZ(, RITX(, RITY(, RITZ(, MOTX(, MOTY(, MOTZ(
    {"UPX(", parseObjectTime, {.kind = 60}, false},
    {"UPY(", parseObjectTime, {.kind = 61}, false},
    {"UPZ(", parseObjectTime, {.kind = 62}, false},
    {"FORX(", parseObjectTime, {.kind = 63}, false},
    {"FORY(", parseObjectTime, {.kind = 64}, false},
    {"FORZ(", parseObjectTime, {.kind = 65}, false},
    {"RITX(", parseObjectTime, {.kind = 66}, false},
    {"RITY(", parseObjectTime, {.kind = 67}, false},
    {"RITZ(", parseObjectTime, {.kind = 68}, false},
    {"MOTX(", parseObjectTime, {.kind = 69}, false},
    {"MOTY(", parseObjectTime, {.kind = 70}, false},
    {"MOTZ(", parseObjectTime, {.kind = 71}, false},
    // 18 LIGHTCON(, LIGHTEDG(, LIGHTRED(, LIGHTGRN(, LIGHTBLU(, OBJDIZ(
    {"LIGHTCON(", parseObjectTime, {.kind = 47}, false},
    {"LIGHTEDG(", parseObjectTime, {.kind = 48}, false},
    {"LIGHTRED(", parseObjectTime, {.kind = 49}, false},
    {"LIGHTGRN(", parseObjectTime, {.kind = 50}, false},
    {"LIGHTBLU(", parseObjectTime, {.kind = 51}, false},
    {"OBJDIZ(", parseObjectTime, {.kind = 59}, false},
    // 19 CAMZOOM(, CAMHORZ(, CAMVERT(, CAMFL(, CAMFD(, CAMFSTP(, CAMBLR(
    {"CAMZOOM(", parseCameraTime, {.kind = 52}, false},
    {"CAMHORZ(", parseCameraTime, {.kind = 53}, false},
    {"CAMVERT(", parseCameraTime, {.kind = 54}, false},
    {"CAMFL(", parseCameraTime, {.kind = 55}, false},
    {"CAMFD(", parseCameraTime, {.kind = 56}, false},
    {"CAMFSTP(", parseCameraTime, {.kind = 57}, false},
    {"CAMBLR(", parseCameraTime, {.kind = 58}, false},
    // 20 BONERH(, BONERP(, BONERB( / BONERX(, BONERY(, BONERZ(, BONERL(
    {"BONERH(", parseBoneRest, {.kind = 46, .group = 5, .component = 0}, false},
    {"BONERP(", parseBoneRest, {.kind = 46, .group = 5, .component = 1}, false},
    {"BONERB(", parseBoneRest, {.kind = 46, .group = 5, .component = 2}, false},
    {"BONERX(", parseBoneRest, {.kind = 46, .group = 1, .component = 0}, false},
    {"BONERY(", parseBoneRest, {.kind = 46, .group = 1, .component = 1}, false},
    {"BONERZ(", parseBoneRest, {.kind = 46, .group = 1, .component = 2}, false},
    {"BONERL(", parseBoneRest, {.kind = 43, .group = 1, .component = 2}, false},
    // 21 SUMXW(, SUMYW(, SUMZW( / SUMH(, SUMP(, SUMB( / SUMXS(, SUMYS(, SUMZS( / SUMX(, SUMY(, SUMZ(
    {"SUMXW(", parseObjectTime, {.kind = 6, .group = 8, .component = 0}, false},
    {"SUMYW(", parseObjectTime, {.kind = 6, .group = 8, .component = 1}, false},
    {"SUMZW(", parseObjectTime, {.kind = 6, .group = 8, .component = 2}, false},
    {"SUMH(", parseObjectTime, {.kind = 6, .group = 5, .component = 0}, false},
    {"SUMP(", parseObjectTime, {.kind = 6, .group = 5, .component = 1}, false},
    {"SUMB(", parseObjectTime, {.kind = 6, .group = 5, .component = 2}, false},
    {"SUMXS(", parseObjectTime, {.kind = 6, .group = 6, .component = 0}, false},
    {"SUMYS(", parseObjectTime, {.kind = 6, .group = 6, .component = 1}, false},
    {"SUMZS(", parseObjectTime, {.kind = 6, .group = 6, .component = 2}, false},
    {"SUMX(", parseObjectTime, {.kind = 6, .group = 1, .component = 0}, false},
    {"SUMY(", parseObjectTime, {.kind = 6, .group = 1, .component = 1}, false},
    {"SUMZ(", parseObjectTime, {.kind = 6, .group = 1, .component = 2}, false},
    // 22 ODIST(, DIST(
    {"ODIST(", parsePathDistance, {.kind = 12}, false},
    {"DIST(", parsePathDistance, {.kind = 5}, false},
    // 23 SPEEDW(, SPEED(, SPDCHNGW(, SPDCHNG(
    {"SPEEDW(", parseSpeed, {.kind = 15}, false},
    {"SPEED(", parseSpeed, {.kind = 13}, false},
    {"SPDCHNGW(", parseSpeed, {.kind = 17}, false},
    {"SPDCHNG(", parseSpeed, {.kind = 16}, false},
    // 24 XMINPATH(, YMINPATH(, ZMINPATH( / XLMINPATH(, ... / HMINPATH(, ... / XSMINPATH(, ...
    {"XMINPATH(", parseMinPath, {.kind = 4, .group = 8, .component = 0}, false},
    {"YMINPATH(", parseMinPath, {.kind = 4, .group = 8, .component = 1}, false},
    {"ZMINPATH(", parseMinPath, {.kind = 4, .group = 8, .component = 2}, false},
    {"XLMINPATH(", parseMinPath, {.kind = 4, .group = 1, .component = 0}, false},
    {"YLMINPATH(", parseMinPath, {.kind = 4, .group = 1, .component = 1}, false},
    {"ZLMINPATH(", parseMinPath, {.kind = 4, .group = 1, .component = 2}, false},
    {"HMINPATH(", parseMinPath, {.kind = 4, .group = 5, .component = 0}, false},
    {"PMINPATH(", parseMinPath, {.kind = 4, .group = 5, .component = 1}, false},
    {"BMINPATH(", parseMinPath, {.kind = 4, .group = 5, .component = 2}, false},
    {"XSMINPATH(", parseMinPath, {.kind = 4, .group = 6, .component = 0}, false},
    {"YSMINPATH(", parseMinPath, {.kind = 4, .group = 6, .component = 1}, false},
    {"ZSMINPATH(", parseMinPath, {.kind = 4, .group = 6, .component = 2}, false},
    // 25 XCYCLE(, YCYCLE(, ZCYCLE( / HCYCLE(, ... / XSCYCLE(, ...
    {"XCYCLE(", parseCycle, {.kind = 3, .group = 1, .component = 0}, false},
    {"YCYCLE(", parseCycle, {.kind = 3, .group = 1, .component = 1}, false},
    {"ZCYCLE(", parseCycle, {.kind = 3, .group = 1, .component = 2}, false},
    {"HCYCLE(", parseCycle, {.kind = 3, .group = 5, .component = 0}, false},
    {"PCYCLE(", parseCycle, {.kind = 3, .group = 5, .component = 1}, false},
    {"BCYCLE(", parseCycle, {.kind = 3, .group = 5, .component = 2}, false},
    {"XSCYCLE(", parseCycle, {.kind = 3, .group = 6, .component = 0}, false},
    {"YSCYCLE(", parseCycle, {.kind = 3, .group = 6, .component = 1}, false},
    {"ZSCYCLE(", parseCycle, {.kind = 3, .group = 6, .component = 2}, false},
    // 26 AXW(, AYW(, AZW( / AXS(, AYS(, AZS( / AX(, AY(, AZ( / AH(, AP(, AB(
    {"AXW(", parseObjectTime, {.kind = 10, .group = 8, .component = 0}, false},
    {"AYW(", parseObjectTime, {.kind = 10, .group = 8, .component = 1}, false},
    {"AZW(", parseObjectTime, {.kind = 10, .group = 8, .component = 2}, false},
    {"AXS(", parseObjectTime, {.kind = 10, .group = 6, .component = 0}, false},
    {"AYS(", parseObjectTime, {.kind = 10, .group = 6, .component = 1}, false},
    {"AZS(", parseObjectTime, {.kind = 10, .group = 6, .component = 2}, false},
    {"AX(", parseObjectTime, {.kind = 10, .group = 1, .component = 0}, false},
    {"AY(", parseObjectTime, {.kind = 10, .group = 1, .component = 1}, false},
    {"AZ(", parseObjectTime, {.kind = 10, .group = 1, .component = 2}, false},
    {"AH(", parseObjectTime, {.kind = 10, .group = 5, .component = 0}, false},
    {"AP(", parseObjectTime, {.kind = 10, .group = 5, .component = 1}, false},
    {"AB(", parseObjectTime, {.kind = 10, .group = 5, .component = 2}, false},
    // 27 VXW(, VYW(, VZW( / VXS(, VYS(, VZS( / VX(, VY(, VZ( / VH(, VP(, VB(
    {"VXW(", parseObjectTime, {.kind = 9, .group = 8, .component = 0}, false},
    {"VYW(", parseObjectTime, {.kind = 9, .group = 8, .component = 1}, false},
    {"VZW(", parseObjectTime, {.kind = 9, .group = 8, .component = 2}, false},
    {"VXS(", parseObjectTime, {.kind = 9, .group = 6, .component = 0}, false},
    {"VYS(", parseObjectTime, {.kind = 9, .group = 6, .component = 1}, false},
    {"VZS(", parseObjectTime, {.kind = 9, .group = 6, .component = 2}, false},
    {"VX(", parseObjectTime, {.kind = 9, .group = 1, .component = 0}, false},
    {"VY(", parseObjectTime, {.kind = 9, .group = 1, .component = 1}, false},
    {"VZ(", parseObjectTime, {.kind = 9, .group = 1, .component = 2}, false},
    {"VH(", parseObjectTime, {.kind = 9, .group = 5, .component = 0}, false},
    {"VP(", parseObjectTime, {.kind = 9, .group = 5, .component = 1}, false},
    {"VB(", parseObjectTime, {.kind = 9, .group = 5, .component = 2}, false},
    // 28 XL(, YL(, ZL( / XW(, YW(, ZW( / XS(, YS(, ZS( / X(, Y(, Z( / H(, P(, B(
    {"XL(", parseObjectTime, {.kind = 23, .group = 8, .component = 0}, false},
    {"YL(", parseObjectTime, {.kind = 23, .group = 8, .component = 1}, false},
    {"ZL(", parseObjectTime, {.kind = 23, .group = 8, .component = 2}, false},
    {"XW(", parseObjectTime, {.kind = 0, .group = 8, .component = 0}, false},
    {"YW(", parseObjectTime, {.kind = 0, .group = 8, .component = 1}, false},
    {"ZW(", parseObjectTime, {.kind = 0, .group = 8, .component = 2}, false},
    {"XS(", parseObjectTime, {.kind = 0, .group = 6, .component = 0}, false},
    {"YS(", parseObjectTime, {.kind = 0, .group = 6, .component = 1}, false},
    {"ZS(", parseObjectTime, {.kind = 0, .group = 6, .component = 2}, false},
    {"X(", parseObjectTime, {.kind = 0, .group = 1, .component = 0}, false},
    {"Y(", parseObjectTime, {.kind = 0, .group = 1, .component = 1}, false},
    {"Z(", parseObjectTime, {.kind = 0, .group = 1, .component = 2}, false},
    {"H(", parseObjectTime, {.kind = 0, .group = 5, .component = 0}, false},
    {"P(", parseObjectTime, {.kind = 0, .group = 5, .component = 1}, false},
    {"B(", parseObjectTime, {.kind = 0, .group = 5, .component = 2}, false},
    {nullptr, nullptr, {}, false},
};

}  // namespace

const ParserRow *libraryParserRows() noexcept { return kParserRows; }

}  // namespace vantrix
