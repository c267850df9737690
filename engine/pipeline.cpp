// evaluateText and evaluateInstance: tokens, variables and slot values go into the working
// texts, ExpressEval computes what remains, then limits apply.
#include "engine/pipeline.h"

#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "engine/errors.h"
#include "engine/instance.h"
#include "engine/module_state.h"
#include "engine/number_text.h"

namespace vantrix {

namespace {

class DepthGuard {
public:
    DepthGuard(int &depth, int max) noexcept : depth_(depth), ok_(++depth <= max) {}
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
    bool ok() const noexcept { return ok_; }

private:
    int &depth_;
    bool ok_;
};

bool startsWithIgnoringCase(std::string_view text, std::string_view word) noexcept {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

const LWSceneInfo *sceneOf(const ExprInstance &inst) noexcept {
    return inst.sceneInfo ? inst.sceneInfo : inst.host.sceneInfo;
}

// #def: the host's own value of the channel being evaluated.
double defaultValue(const ExprInstance &inst, int channel) noexcept {
    if (channel >= 0 && channel < kChannelCount) {
        const double v = inst.hostValues[channel];
        return isRotationChannel(channel) && usesDegrees(inst) ? radiansToDegrees(v) : v;
    }
    if (isVariableContext(channel) && inst.kind == InstanceKind::Channel) return inst.hostValues[0];
    return 0.0;
}

// Run-time tokens and variable references; every step removes one "#".
bool tokenPass(ExprInstance &inst, TextSpan text, const EvalContext &ctx) {
    for (std::size_t guard = 0; guard <= text.capacity(); ++guard) {
        const std::string_view current = text.view();
        const std::size_t at = current.find('#');
        if (at == std::string_view::npos) return true;
        const std::string_view rest = current.substr(at + 1);
        if (startsWithIgnoringCase(rest, "ex")) {
            text.replace(at, 3, formatInteger(inst.itemNumber).view());
        } else if (startsWithIgnoringCase(rest, "frm")) {
            text.replace(at, 4, formatInteger(ctx.frame).view());
        } else if (startsWithIgnoringCase(rest, "fps")) {
            const LWSceneInfo *scene = sceneOf(inst);
            text.replace(at, 4, formatFixed6(scene ? scene->framesPerSecond : 0.0).view());
        } else if (startsWithIgnoringCase(rest, "def")) {
            text.replace(at, 4, formatFixed6(defaultValue(inst, ctx.channel)).view());
        } else {
            const int letter = rest.empty() ? 0 : std::tolower(static_cast<unsigned char>(rest[0]));
            if (letter < 'a' || letter > 'r') return false;
            const int variable = letter - 'a';
            if (isVariableContext(ctx.channel) && variable >= ctx.channel - kFirstVariableContext)
                text.replace(at, 2, "");  // itself or a later variable: not computed yet
            else
                text.replace(at, 2, formatNumber(inst.variableValues[variable]).view());
        }
    }
    return false;
}

// Reads the three digits after a "%"; -1 when they are not three digits.
int placeholderIndex(std::string_view text, std::size_t at) noexcept {
    if (at + 3 >= text.size()) return -1;
    int index = 0;
    for (std::size_t i = at + 1; i <= at + 3; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        index = index * 10 + (text[i] - '0');
    }
    return index;
}

// Hands a family evaluator the text around one placeholder as copies, so it may write the
// result straight into `text`.
// `current` is the text as it stands in `text`.
int evaluateSlotAt(ModuleState &state, ExprInstance &inst, const EvaluatorRow &row, CallSlot &slot, TextSpan text,
                   std::string_view current, std::size_t at, std::size_t length, const EvalContext &ctx) {
    std::array<char, 2 * (kSpecialTextCapacity + 1)> scratch;
    const std::size_t afterAt = at + length < current.size() ? at + length : current.size();
    const std::size_t beforeSize = at;
    const std::size_t afterSize = current.size() - afterAt;
    if (beforeSize + afterSize > scratch.size()) return 0;
    copyBytes(scratch.data(), current.data(), beforeSize);
    copyBytes(scratch.data() + beforeSize, current.data() + afterAt, afterSize);
    const std::string_view before(scratch.data(), beforeSize);
    const std::string_view after(scratch.data() + beforeSize, afterSize);
    return row.evaluate(state, slot, inst, text, before, after, ctx);
}

bool placeholderPass(ModuleState &state, ExprInstance &inst, TextSpan text, const EvalContext &ctx) {
    // An evaluator keeps the text before its placeholder, which holds no "%": the next search
    // starts where the last placeholder stood.
    std::size_t from = 0;
    for (std::size_t guard = 0; guard <= text.capacity(); ++guard) {
        const std::string_view current = text.view();
        const std::size_t at = current.find('%', from);
        if (at == std::string_view::npos) return true;
        const int index = placeholderIndex(current, at);
        // A placeholder typed by the user may name a slot that no call registered.
        if (index < 0 || index >= inst.slots.capacity() || index >= inst.slotCount) return false;
        CallSlot &slot = inst.slots[index];
        const EvaluatorRow *row = state.evaluators.find(slot.kind);
        if (!row) return false;             // no family of this build registers this kind
        if (row->specialOnly) return true;  // the special step evaluates the rest
        if (!row->evaluate || !evaluateSlotAt(state, inst, *row, slot, text, current, at, 4, ctx)) return false;
        from = at;
    }
    return false;
}

struct TextScan {
    std::size_t length;  // as strnlen within the capacity
    bool substitutes;    // a "#" or a "%" stands before the end
    bool tokens;         // a "#" does
};

std::uint64_t byteMatches(std::uint64_t word, std::uint64_t pattern) noexcept {
    const std::uint64_t x = word ^ pattern;
    return (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
}

// One pass over a text of a FixedText<capacity>: its end and what evaluateText has to replace
// in it. Eight bytes at a time: a byte's flag can be wrong only above a true match in its word,
// so the lowest NUL flag is the end and a "#" or "%" flag below it stands for a true one.
TextScan scanText(const char *text, std::size_t capacity) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::uint64_t hashes = 0, percents = 0;
    std::size_t i = 0;
    for (; i + 8 <= capacity; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        if constexpr (std::endian::native != std::endian::little) word = __builtin_bswap64(word);
        const std::uint64_t hash = byteMatches(word, kOnes * '#'), percent = byteMatches(word, kOnes * '%');
        if (const std::uint64_t nul = byteMatches(word, 0)) {
            const unsigned end = static_cast<unsigned>(std::countr_zero(nul)) / 8;
            const std::uint64_t below = end ? ~std::uint64_t{0} >> (64 - 8 * end) : 0;
            hashes |= hash & below;
            percents |= percent & below;
            return {i + end, (hashes | percents) != 0, hashes != 0};
        }
        hashes |= hash;
        percents |= percent;
    }
    for (; i < capacity && text[i] != '\0'; ++i) {
        hashes |= text[i] == '#';
        percents |= text[i] == '%';
    }
    return {i, (hashes | percents) != 0, hashes != 0};
}

// evaluateText; `tokens` false when the caller knows the text holds no "#".
int evaluateTextSteps(ModuleState &state, ExprInstance &inst, TextSpan text, const EvalContext &ctx, bool tokens) {
    DepthGuard depth(state.evaluateDepth, kMaxEvaluateDepth);
    if (!depth.ok()) {
        state.nested.guardAnswered();
        return 0;
    }
    if (tokens && !tokenPass(inst, text, ctx)) return 0;
    return placeholderPass(state, inst, text, ctx) ? 1 : 0;
}

// The listed text's memo when the compile pass found nothing in it to replace, else null.
unsigned long long *plainTextMemo(ExprInstance &inst, bool listed, int text) noexcept {
    CompiledTextList &list = inst.compiledTexts;
    return listed && (list.plain >> text & 1u) ? &list.memos[text] : nullptr;
}

// A compiled text without "#" and "%" is what evaluateText would make of it, so it goes to
// ExpressEval as it stands (only evaluateText's depth limit applies), with its memo when the
// compile pass found it so; any other is rewritten in a work buffer that receives just the
// text's bytes. The caller has skipped empty texts, most of an instance's, without a call.
template <std::size_t N>
[[gnu::noinline]] bool evaluateInto(ModuleState &state, ExprInstance &inst, const HeldText<N> &compiled,
                                    const EvalContext &ctx, unsigned long long *memo, double &result) {
    const TextScan scan = memo ? TextScan{0, false, false} : scanText(compiled.c_str(), N);
    if (!scan.substitutes) {
        if (state.evaluateDepth >= kMaxEvaluateDepth) {
            state.nested.guardAnswered();
            return false;
        }
        const ExpressEvalFuncs2 *eval2 = inst.host.expressEval2;
        result = memo && eval2 ? eval2->evaluateMemo(compiled.c_str(), memo, ctx.x, ctx.y, ctx.z, ctx.time)
                               : expressEvaluate(inst, compiled.c_str(), ctx.x, ctx.y, ctx.z, ctx.time);
        return true;
    }
    char work[N + 1];
    std::memcpy(work, compiled.c_str(), scan.length);
    work[scan.length] = '\0';
    if (!evaluateTextSteps(state, inst, TextSpan(work, N), ctx, scan.tokens)) return false;
    result = expressEvaluate(inst, work, ctx.x, ctx.y, ctx.z, ctx.time);
    return true;
}

// evaluateInto's answer for a listed plain text when "ExpressEval 2" is bound, without the
// call: the memo goes straight to the evaluator. False when evaluateInto must take the text.
[[gnu::always_inline]] inline bool answerPlainText(const ModuleState &state, const ExprInstance &inst,
                                                   const char *text, unsigned long long *memo, double x, double y,
                                                   double z, double time, double &result) {
    const ExpressEvalFuncs2 *eval2 = inst.host.expressEval2;
    if (!memo || !eval2 || state.evaluateDepth >= kMaxEvaluateDepth) return false;
    result = eval2->evaluateMemo(text, memo, x, y, z, time);
    return true;
}

constexpr double kZeroVariables[kVariableCount] = {};

}  // namespace

bool usesDegrees(const ExprInstance &inst) noexcept { return inst.useDegrees % 10 == 1; }

double expressEvaluate(const ExprInstance &inst, const char *text, double x, double y, double z, double time) {
    const ExpressEvalFuncs *eval = inst.host.expressEval;
    return eval && eval->evaluate ? eval->evaluate(text, x, y, z, time) : 0.0;
}

int evaluateText(ModuleState &state, ExprInstance &inst, TextSpan text, const EvalContext &ctx) {
    return evaluateTextSteps(state, inst, text, ctx, true);
}

int evaluateTextCopy(ModuleState &state, ExprInstance &inst, const char *text, std::size_t capacity,
                     const EvalContext &ctx, double &value) {
    const TextScan scan = scanText(text, capacity);
    if (!scan.substitutes) {
        if (state.evaluateDepth >= kMaxEvaluateDepth) {  // as evaluateText's own limit
            state.nested.guardAnswered();
            return 0;
        }
        value = expressEvaluate(inst, text, ctx.x, ctx.y, ctx.z, ctx.time);
        return 1;
    }
    // Numbers are longer than the placeholders they replace: the copy has the room of an
    // expression text.
    ExprWorkText work(std::string_view(text, scan.length));
    if (!evaluateTextSteps(state, inst, work.span(), ctx, scan.tokens)) return 0;
    value = expressEvaluate(inst, work.c_str(), ctx.x, ctx.y, ctx.z, ctx.time);
    return 1;
}

int evaluateText(ModuleState &state, ExprInstance &inst, TextSpan text, int frame, double x, double y, double z,
                 double time, int channel) {
    return evaluateText(state, inst, text, EvalContext{frame, x, y, z, time, channel});
}

void evaluateVariables(ModuleState &state, ExprInstance &inst, int frame, double time, double x, double y,
                       double z) {
    // A copy of zeros becomes a few stores; a loop or memset of this size became "rep stos".
    std::memcpy(inst.variableValues, kZeroVariables, sizeof inst.variableValues);
    for (int &done : inst.channelDone) done = 0;
    const CompiledTextList &list = inst.compiledTexts;
    const bool listed = inst.compiled && list.valid;  // else every text is looked at
    const int count = listed ? list.variableCount : kVariableCount;
    for (int n = 0; n < count; ++n) {
        const int k = listed ? list.variables[n] : n;
        if (!listed && inst.compiledVariableText[k].empty()) continue;  // a listed text is not empty
        double value = 0;
        unsigned long long *memo = plainTextMemo(inst, listed, CompiledTextList::variableText(k));
        if (answerPlainText(state, inst, inst.compiledVariableText[k].c_str(), memo, x, y, z, time, value) ||
            evaluateInto(state, inst, inst.compiledVariableText[k], EvalContext{frame, x, y, z, time, kFirstVariableContext + k},
                         memo, value))
            inst.variableValues[k] = value;
    }
}

void evaluateChannels(ModuleState &state, ExprInstance &inst, int channelCount, int frame, double time, double x,
                      double y, double z) {
    if (channelCount > kChannelCount) channelCount = kChannelCount;
    const CompiledTextList &list = inst.compiledTexts;
    const bool listed = inst.compiled && list.valid;  // else every text is looked at
    const int count = listed ? list.channelCount : channelCount;
    for (int n = 0; n < count; ++n) {
        const int k = listed ? list.channels[n] : n;
        if (k >= channelCount || (!listed && inst.compiledChannelText[k].empty())) continue;  // a listed text is not empty
        double value = 0;
        unsigned long long *memo = plainTextMemo(inst, listed, CompiledTextList::channelText(k));
        if (!answerPlainText(state, inst, inst.compiledChannelText[k].c_str(), memo, x, y, z, time, value) &&
            !evaluateInto(state, inst, inst.compiledChannelText[k], EvalContext{frame, x, y, z, time, k}, memo, value))
            continue;
        inst.channelValues[k] = isRotationChannel(k) && usesDegrees(inst) ? degreesToRadians(value) : value;
        inst.channelDone[k] = 1;
    }
}

void applySpecialFunctions(ModuleState &state, ExprInstance &inst, const EvalContext &ctx) {
    for (const SpecialFunctionRow *row = state.specialFunctions; row && row->name; ++row)
        if (row->apply && row->flag && inst.*(row->flag)) row->apply(state, inst, ctx);
}

int applyPointStep(ModuleState &state, ExprInstance &inst, const EvalContext &ctx) {
    // The compile pass noted whether any of its slots is a point function's.
    if (inst.compiled && inst.compiledTexts.valid && !inst.compiledTexts.pointSlots) return 1;
    // Most instances have no point function: the work buffer is filled only for one.
    char workBuffer[kSpecialTextCapacity + 1];
    TextSpan work(workBuffer, kSpecialTextCapacity);
    bool copied = false;
    EvalContext special = ctx;
    special.channel = kSpecialContext;
    const int used = inst.slotCount < inst.slots.capacity() ? inst.slotCount : inst.slots.capacity();
    for (int i = 0; i < used; ++i) {
        CallSlot &slot = inst.slots[i];
        const EvaluatorRow *row = state.evaluators.find(slot.kind);
        if (!row || !row->pointFailure || !row->evaluate) continue;
        if (!copied) {
            work.clear();
            work.assign(inst.compiledSpecialText.view());
            copied = true;
        }
        const std::string_view current = work.view();
        const std::size_t at = current.find(placeholderText(i).view());
        const bool found = at != std::string_view::npos;
        if (!evaluateSlotAt(state, inst, *row, slot, work, current, found ? at : current.size(), found ? 4 : 0,
                            special)) {
            showError(state, inst, "Vantrix: ERROR!", row->pointFailure);
            return 0;
        }
    }
    return 1;
}

double applyChannelLimits(const ExprInstance &inst, int channel, double value) noexcept {
    const double low = inst.limits[2 * channel], high = inst.limits[2 * channel + 1];
    if (low != UNSET && value < low) value = low;
    if (high != UNSET && value > high) value = high;
    return value;
}

void applyLimits(ExprInstance &inst, int channelCount) noexcept {
    if (channelCount > kChannelCount) channelCount = kChannelCount;
    for (int k = 0; k < channelCount; ++k) inst.channelValues[k] = applyChannelLimits(inst, k, inst.channelValues[k]);
}

int evaluateInstance(ModuleState &state, ExprInstance &inst, int frame, double time, double x, double y, double z) {
    if (!inst.host.expressEval || !inst.host.expressEval->evaluate) return 0;
    const int channels = channelTextCount(inst.kind);
    evaluateVariables(state, inst, frame, time, x, y, z);
    evaluateChannels(state, inst, channels, frame, time, x, y, z);
    const EvalContext ctx{frame, x, y, z, time, kSpecialContext};
    applySpecialFunctions(state, inst, ctx);
    applyPointStep(state, inst, ctx);
    applyLimits(inst, channels);
    return 1;
}

}  // namespace vantrix
