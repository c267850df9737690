// BLEND and TBLEND, NOISE and FRAC: their parsers and evaluators.
#include "functions/blends_noise.h"

#include <charconv>
#include <cmath>

#include "engine/call_slot.h"
#include "engine/compiler.h"
#include "engine/instance.h"
#include "engine/item_refs.h"
#include "engine/module_state.h"
#include "engine/sampling.h"
#include "functions/call_arguments.h"
#include "functions/item_common.h"
#include "functions/noise.h"
#include "functions/vector3.h"

namespace vantrix {

namespace {

constexpr const char *kBlendNoComma = "Missing comma in BLEND(val,at,val2,at2,curpoint) function";
constexpr const char *kBlendNoEndingParen = "No ending paren in BLEND(val,at,val2,at2,curpoint) function";
constexpr const char *kInvalidBlend = "Runtime Error, invalid blend - both \"at\" positions equal";
constexpr const char *kNoiseNoEndingParen = "Error ending paren for NOISE(expression)";
constexpr const char *kFractalNoComma = "Invalid syntax (no comma) for %scontroller, frequencies) function";
constexpr const char *kFractalNoEndingParen = "Invalid syntax (no ending paren) for %scontroller, frequencies) function";

// Where each written argument of BLEND(val, at, val2, at2, curpoint) goes in the slot: its
// args index and, for the four that may be plain numbers, the parameter that holds it.
struct BlendArgument {
    int slotArg;
    double CallSlot::*number;
};
constexpr BlendArgument kBlendArguments[5] = {
    {1, &CallSlot::param3},  // val
    {3, &CallSlot::param4},  // at
    {2, &CallSlot::param5},  // val2
    {4, &CallSlot::param6},  // at2
    {0, nullptr},            // curpoint, always computed
};

// The number at the start of a text, as the frequency of FRAC is read: blanks skipped, then
// [sign] digits [. digits] [exponent]; 0 when there is none or it is not finite.
double leadingNumber(std::string_view text) noexcept {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) return 0.0;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    const std::size_t begin = i;
    auto digits = [&] {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    };
    digits();
    if (i < text.size() && text[i] == '.') ++i, digits();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && text[e] >= '0' && text[e] <= '9') i = e, digits();
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + begin, text.data() + i, value);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

// A number of the slot: the plain number the parser kept, or the argument computed.
int blendNumber(ModuleState &state, ExprInstance &inst, const CallSlot &slot, const BlendArgument &arg,
                const EvalContext &ctx, double &value) {
    if (arg.number && slot.*arg.number != UNSET) {
        value = slot.*arg.number;
        return 1;
    }
    return evaluateArgument(state, inst, slot, arg.slotArg, ctx, value);
}

// The item whose world position FRAC samples: the driven item, or the owner of a Channel
// instance's channel.
LWItemID drivenItem(ExprInstance &inst) {
    return inst.kind == InstanceKind::Channel ? findChannelOwner(inst) : inst.itemId;
}

}  // namespace

int parseBlend(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    return replaceEachCall(state, inst, text, row.name, kBlendNoEndingParen, [&](std::string_view argText) {
        std::string_view written[5];
        if (splitCallArguments(argText, written, 5) < 5) {
            showSyntaxError(state, inst, kBlendNoComma, row.name);
            return -1;
        }
        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        for (int k = 0; k < 5; ++k) {
            const BlendArgument &arg = kBlendArguments[k];
            ArgText &slotArg = record.args[arg.slotArg];
            slotArg = written[k];
            double number = 0;
            if (arg.number && readPlainNumber(slotArg.view(), &number)) record.*arg.number = number;
            else if (!compileText(state, inst, slotArg.span(), context)) return -1;
        }
        return registerSlot(state, inst, record);
    });
}

int parseNoise(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    return replaceEachCall(state, inst, text, row.name, kNoiseNoEndingParen, [&](std::string_view argText) {
        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        record.args[0] = argText;
        if (!compileText(state, inst, record.args[0].span(), context)) return -1;
        return registerSlot(state, inst, record);
    });
}

int parseFractal(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    (void)context;  // neither argument is compiled
    if (inst.compiled) return 1;
    return replaceEachCall(state, inst, text, row.name, kFractalNoEndingParen, [&](std::string_view argText) {
        std::string_view written[2];
        if (splitCallArguments(argText, written, 2) < 2) {
            showSyntaxError(state, inst, kFractalNoComma, row.name);
            return -1;
        }
        CallSlot record;
        blankSlot(record);
        record.kind = row.values.kind;
        record.args[0] = written[0];
        record.args[1] = written[1];
        const double frequency = leadingNumber(written[1]);
        record.constArg = frequency < 1.0 ? 1.0 : frequency;
        return registerSlot(state, inst, record);
    });
}

int evaluateBlend(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                  std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double v[5];  // val, at, val2, at2, curpoint
    for (int k = 0; k < 5; ++k)
        if (!blendNumber(state, inst, slot, kBlendArguments[k], ctx, v[k])) return 0;
    const double val = v[0], at = v[1], val2 = v[2], at2 = v[3];
    double c = v[4];
    if (at2 - at == 0.0) return itemError(state, inst, nullptr, kInvalidBlend, {});
    if (slot.kind == kClampedBlendKind) {
        const double low = at < at2 ? at : at2, high = at < at2 ? at2 : at;
        c = c < low ? low : c > high ? high : c;
    }
    const double value = ((at2 - c) * val + (c - at) * val2) / (at2 - at);
    return storeSlotResult(slot, out, before, after, value, nullptr, ctx);
}

int evaluateNoise(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                  std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double x = 0;
    if (!evaluateArgument(state, inst, slot, 0, ctx, x)) return 0;
    const double value = fractalSum1(noiseTables(state), x, 6.0, 3.0);
    return storeSlotResult(slot, out, before, after, value, nullptr, ctx);
}

int evaluateFractal(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                    std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    const LWItemID control = resolveItemRef(state, inst, slot, slot.args[0].view());
    if (!control) return itemError(state, inst, nullptr, kUnknownObject, slot.args[0].view());

    // A morph instance's point is the one being displaced; otherwise the driven item itself.
    double point[3] = {ctx.x, ctx.y, ctx.z};
    double position[3], rotation[3], scaling[3];
    {
        KeepEvaluation keep(inst);
        if (inst.kind != InstanceKind::Morph) sampleWorldPosition(state, inst, drivenItem(inst), ctx.time, point);
        samplePosition(state, inst, control, ctx.time, position);
        sampleRotation(state, inst, control, ctx.time, rotation);
        sampleScaling(state, inst, control, ctx.time, scaling);
    }
    // A control object scaled to nothing has no frame: the text fails, the channel keeps its value.
    if (!parentToLocal(point, rotation, scaling, position, nullptr, nullptr)) return 0;
    const double unit[3] = {1.0, 1.0, 1.0};
    const double value = fractalNoise3(state, point, slot.constArg, unit, 1.0, UNSET);
    return storeSlotResult(slot, out, before, after, value, control, ctx);
}

}  // namespace vantrix
