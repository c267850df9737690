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
// of the special text. Its evaluator goes into engine/evaluator_table.cpp. Nothing else in
// the engine changes. Families not built yet simply have no rows.
#include "engine/family.h"

namespace vantrix {

namespace {

constexpr ParserRow kParserRows[] = {
    // First group, special text only, in this order: MOVEVEC(, MATCH(, TARGET(, MORPH(,
    //   CRUISE(, FOLLOWPNT( (2 arguments), MORPHPNT( (4), TXDISPX(, TXDISPY(, TXDISPZ(
    //   (2 arguments, component 0, 1, 2).
    // 1  TMINPATH( (3 arguments; argument 3 the time; argument 2 read as a constant)
    // 2  CHANVAL( (1 argument, the time)
    // 3  CHAN( (2 arguments; argument 2 the time)
    // 4  TEX(, TEXR(, TEXG(, TEXB( (4 arguments; component 0..3)
    // 5  CAM2ZOOM(, CAM2HORZ(, CAM2VERT(, CAM2FL(, CAM2FD(, CAM2FSTP(, CAM2BLR( (2; argument 2 the time)
    // 6  ABSDEG(
    // 7  EVTIME(, EVONE(, EVTIND(
    // 8  FT( (frame to time, replaced at compile time)
    // 9  AND(, OR(
    // 10 IF(
    // 11 NOT(
    // 12 NOISE(
    // 13 GAP(
    // 14 COND(
    // 15 TBLEND(, BLEND(
    // 16 FRAC(
    // 17 UPX(, UPY(, UPZ(, FORX(, FORY(, FORZ(, RITX(, RITY(, RITZ(, MOTX(, MOTY(, MOTZ(
    // 18 LIGHTCON(, LIGHTEDG(, LIGHTRED(, LIGHTGRN(, LIGHTBLU(, OBJDIZ(
    // 19 CAMZOOM(, CAMHORZ(, CAMVERT(, CAMFL(, CAMFD(, CAMFSTP(, CAMBLR(
    // 20 BONERH(, BONERP(, BONERB( / BONERX(, BONERY(, BONERZ(, BONERL(
    // 21 SUMXW(, SUMYW(, SUMZW( / SUMH(, SUMP(, SUMB( / SUMXS(, SUMYS(, SUMZS( / SUMX(, SUMY(, SUMZ(
    // 22 ODIST(, DIST(
    // 23 SPEEDW(, SPEED(, SPDCHNGW(, SPDCHNG(
    // 24 XMINPATH(, YMINPATH(, ZMINPATH( / XLMINPATH(, ... / HMINPATH(, ... / XSMINPATH(, ...
    // 25 XCYCLE(, YCYCLE(, ZCYCLE( / HCYCLE(, ... / XSCYCLE(, ...
    // 26 AXW(, AYW(, AZW( / AXS(, AYS(, AZS( / AX(, AY(, AZ( / AH(, AP(, AB(
    // 27 VXW(, VYW(, VZW( / VXS(, VYS(, VZS( / VX(, VY(, VZ( / VH(, VP(, VB(
    // 28 XL(, YL(, ZL( / XW(, YW(, ZW( / XS(, YS(, ZS( / X(, Y(, Z( / H(, P(, B(
    {nullptr, nullptr, {}, false},
};

}  // namespace

const ParserRow *builtinParserRows() noexcept { return kParserRows; }

}  // namespace vantrix
