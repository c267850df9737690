// Time, event and logic functions: FT, the event clocks (seconds since an expression became
// true, which evaluates the expression and its variables at earlier times), IF, COND, NOT,
// AND, OR and ABSDEG.
#include "functions/time_logic.h"

#include <charconv>
#include <cmath>
#include <cctype>

#include "engine/call_slot.h"
#include "engine/compiler.h"
#include "engine/instance.h"
#include "engine/module_state.h"
#include "engine/number_text.h"
#include "engine/pipeline.h"
#include "functions/item_common.h"
#include "functions/item_functions.h"
#include "functions/walk_limit.h"

namespace vantrix {

namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr const char *kFtNoEndingParen = "Invalid syntax (no ending paren) for FT(frame) function";
constexpr const char *kEventNoEndingParen = "Invalid syntax (no ending paren) for EVTIME(expression) function";
constexpr const char *kIfNoEndingParen = "Invalid syntax (no ending paren) for IF(expr <=> expr) function";
constexpr const char *kIfNoComparison =
    "Invalid syntax (no comparison character(s)) for IF(expr <=> expr) function";
constexpr const char *kIfTooManyComparisons =
    "Invalid syntax (too many comparison character(s)) for IF(expr <=> expr) function";
constexpr const char *kCondNoEndingParen = "Invalid syntax (no ending paren) for COND(expr,result1,result2) function";
constexpr const char *kCondMissingComma = "Invalid syntax (missing comma) for COND(expr,result1,result2) function";
constexpr const char *kCondMissingEndParen =
    "Invalid syntax (missing end paren) for COND(expr,result1,result2) function";
constexpr const char *kCondNoComparison =
    "Invalid syntax (no comparison character(s)) for COND(expr,result1,result2) function";
constexpr const char *kCondTooManyComparisons =
    "Invalid syntax (too many comparison character(s)) for COND(expr,result1,result2) function";
constexpr const char *kNotNoEndingParen = "Invalid syntax (no ending paren) for NOT(expr) function";
constexpr const char *kAbsDegNoEndingParen = "Invalid syntax (no ending paren) for ABSDEG(expression) function";
constexpr const char *kLogicNoComma = "Invalid syntax (no comma) for %sexpr, expr) function";
constexpr const char *kLogicNoEndingParen = "Invalid syntax (no ending paren) for %sexpr, expr) function";

// Words a "#" may start without naming a variable (any case).
constexpr std::string_view kTokenWords[] = {
    "def",      "fps",      "frm",      "ex",       "srfex",     "cname",     "gname",
    "pname",    "rndrstrt", "rndrend",  "rndrstep", "frmwidth",  "frmheight", "frmaspect",
    "limregx1", "limregx2", "limregy1", "limregy2",
};

bool startsWithIgnoringCase(std::string_view text, std::string_view word) noexcept {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

// A "#" that starts no token names a variable.
bool refersToVariable(std::string_view text) noexcept {
    for (std::size_t at = text.find('#'); at != npos; at = text.find('#', at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        bool token = false;
        for (std::string_view word : kTokenWords) token = token || startsWithIgnoringCase(rest, word);
        if (!token) return true;
    }
    return false;
}

double framesPerSecond(const ExprInstance &inst) noexcept {
    const LWSceneInfo *scene = sceneOf(inst);
    return scene ? scene->framesPerSecond : 0.0;
}

// ---- Comparisons ---------------------------------------------------------------------------

enum class SplitError { None, NoComparison, TooMany };

struct ComparisonSplit {
    int code = -1;
    std::string_view left, right;
    SplitError error = SplitError::None;
};

// The comparison characters outside nested parentheses: the left expression runs to the first
// of them, the right one from after the last.
ComparisonSplit splitComparison(std::string_view text) noexcept {
    bool equal = false, greater = false, less = false;
    std::size_t first = npos, last = npos;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0 && (c == '=' || c == '>' || c == '<')) {
            equal = equal || c == '=';
            greater = greater || c == '>';
            less = less || c == '<';
            if (first == npos) first = i;
            last = i;
        }
    }
    ComparisonSplit split;
    if (first == npos) {
        split.error = SplitError::NoComparison;
        return split;
    }
    if (equal && greater && less) {
        split.error = SplitError::TooMany;
        return split;
    }
    split.code = greater && less ? kNotEqual
                 : equal && greater ? kGreaterEqual
                 : equal && less    ? kLessEqual
                 : greater          ? kGreater
                 : less             ? kLess
                                    : kEqual;
    split.left = text.substr(0, first);
    split.right = text.substr(last + 1);
    return split;
}

// Fills the record's first two arguments from a comparison; shows the message and returns
// false when the text holds none or all three characters.
bool takeComparison(ModuleState &state, const ExprInstance &inst, std::string_view text, CallSlot &record,
                    const char *noComparison, const char *tooMany) {
    const ComparisonSplit split = splitComparison(text);
    if (split.error != SplitError::None) {
        showSyntaxError(state, inst, split.error == SplitError::NoComparison ? noComparison : tooMany, "");
        return false;
    }
    record.component = split.code;
    record.args[0] = split.left;
    record.args[1] = split.right;
    return true;
}

CallSlot recordOf(const ParserRow &row) noexcept {
    CallSlot record;
    blankSlot(record);
    record.kind = row.values.kind;
    record.group = row.values.group;
    record.component = row.values.component;
    return record;
}

bool compileArguments(ModuleState &state, ExprInstance &inst, CallSlot &record, int count, int context) {
    for (int k = 0; k < count; ++k)
        if (!compileText(state, inst, record.args[k].span(), context)) return false;
    return true;
}

// ---- Output --------------------------------------------------------------------------------

int storeValue(CallSlot &slot, TextSpan out, std::string_view before, std::string_view after, double value,
               const EvalContext &ctx) noexcept {
    return storeSlotResult(slot, out, before, after, value, nullptr, ctx);
}

// IF prints its 0 or 1 as an integer.
int writeFlag(TextSpan out, std::string_view before, double value, std::string_view after) noexcept {
    out.assign(before);
    out.append(formatInteger(value != 0.0 ? 1 : 0).view());
    out.append(after);
    return 1;
}

// ---- Event clocks --------------------------------------------------------------------------

// The slot's expression at other times. When the expression refers to variables they are
// computed again at each visited time first (those whose text holds no event clock; for a
// variable's own text only the ones before it), and put back when the history goes.
class ExpressionHistory {
public:
    ExpressionHistory(ModuleState &state, ExprInstance &inst, const CallSlot &slot, const EvalContext &ctx) noexcept
        : state_(state), inst_(inst), slot_(slot), ctx_(ctx), withVariables_(slot.component == 1) {
        if (withVariables_)
            for (int k = 0; k < kVariableCount; ++k) saved_[k] = inst.variableValues[k];
    }
    ~ExpressionHistory() {
        if (withVariables_)
            for (int k = 0; k < kVariableCount; ++k) inst_.variableValues[k] = saved_[k];
    }
    ExpressionHistory(const ExpressionHistory &) = delete;
    ExpressionHistory &operator=(const ExpressionHistory &) = delete;

    // Whether the expression is true (above 0) at the time; false in `ok` when it fails there.
    bool trueAt(double time, long long frame, bool &ok) {
        EvalContext at = ctx_;
        at.time = time;
        at.frame = static_cast<int>(frame);
        if (withVariables_) recomputeVariables(at);
        double value = 0;
        ok = evaluateArgument(state_, inst_, slot_, 0, at, value) == 1;
        return ok && value > 0.0;
    }

private:
    void recomputeVariables(const EvalContext &at) {
        const int count = isVariableContext(ctx_.channel) ? ctx_.channel - kFirstVariableContext : kVariableCount;
        for (int k = 0; k < count; ++k) {
            if (inst_.compiledVariableText[k].empty() || inst_.usesEventTime[k] != 0.0) continue;
            ExprWorkText work(inst_.compiledVariableText[k].view());
            EvalContext variable = at;
            variable.channel = kFirstVariableContext + k;
            inst_.variableValues[k] = evaluateText(state_, inst_, work.span(), variable)
                                          ? expressEvaluate(inst_, work.c_str(), at.x, at.y, at.z, at.time)
                                          : 0.0;
        }
    }

    ModuleState &state_;
    ExprInstance &inst_;
    const CallSlot &slot_;
    const EvalContext &ctx_;
    bool withVariables_;
    double saved_[kVariableCount] = {};
};

// Marks a clock's slot while it looks through the history. The expression may read the clock's
// own item (EVTIME(X(SELF,t))), whose evaluation at each visited time runs this very slot
// again: there it gives its last value instead of looking back once more, which would repeat
// the walk at every level of that nesting.
class HistoryWalk {
public:
    explicit HistoryWalk(CallSlot &slot) noexcept : slot_(slot), nested_(slot.scratch[0] == kWalking) {
        if (!nested_) slot_.scratch[0] = kWalking;
    }
    ~HistoryWalk() {
        if (!nested_) slot_.scratch[0] = UNSET;
    }
    HistoryWalk(const HistoryWalk &) = delete;
    HistoryWalk &operator=(const HistoryWalk &) = delete;
    bool nested() const noexcept { return nested_; }

private:
    static constexpr double kWalking = 1.0;
    CallSlot &slot_;
    bool nested_;
};

// What a clock run again inside its own walk writes.
int writeLastValue(const CallSlot &slot, TextSpan out, std::string_view before, std::string_view after) noexcept {
    writeSlotResult(out, before, slot.value == UNSET ? 0.0 : slot.value, after);
    return 1;
}

// The whole frame at or before the current time l: n = int(l * fps + 0.1 f), u = n f, and
// delta = u - l (zero or negative between frames).
struct ClockFrame {
    double f = 0;
    long long n = 0;
    double u = 0, delta = 0;
};

ClockFrame clockFrame(double l, double fps) noexcept {
    ClockFrame c;
    c.f = 1.0 / fps;
    const double frames = std::trunc(l * fps + 0.1 * c.f);
    // Only a frame rate beyond any scene's could leave the range of the frame count.
    constexpr double kMaxFrames = 9.0e15;
    c.n = static_cast<long long>(frames > kMaxFrames ? kMaxFrames : frames < -kMaxFrames ? -kMaxFrames : frames);
    c.u = static_cast<double>(c.n) * c.f;
    c.delta = c.u - l;
    return c;
}

}  // namespace

// ---- Parsers -------------------------------------------------------------------------------

int parseFrameToTime(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int) {
    if (inst.compiled) return 1;
    const std::string_view name = row.name;
    const double fps = framesPerSecond(inst);
    // Every pass removes one call and puts digits in its place, which start no new one.
    for (std::size_t pass = 0; pass <= text.capacity(); ++pass) {
        const std::string_view current = text.view();
        const std::size_t start = current.find(name);
        if (start == npos) return 1;
        const std::size_t argsBegin = start + name.size();
        const std::size_t close = current.find(')', argsBegin);
        if (close == npos) {
            showSyntaxError(state, inst, kFtNoEndingParen, name);
            return 0;
        }
        // The leading digits are the frame: FT(15.7) is frame 15.
        std::string_view digits = current.substr(argsBegin, close - argsBegin);
        while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t' || digits.front() == '+'))
            digits.remove_prefix(1);
        long long frame = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), frame).ec != std::errc()) frame = 0;
        const double seconds = fps > 0.0 ? static_cast<double>(frame) / fps : 0.0;
        text.replace(start, close + 1 - start, formatNumber(seconds).view());
    }
    return 0;
}

int parseEventClock(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    return replaceEachCall(state, inst, text, row.name, kEventNoEndingParen, [&](std::string_view argText) {
        CallSlot record = recordOf(row);
        record.component = refersToVariable(argText) ? 1 : 0;
        record.args[0] = argText;
        if (!compileArguments(state, inst, record, 1, context)) return -1;
        return registerSlot(state, inst, record);
    });
}

int parseIf(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    return replaceEachCall(state, inst, text, row.name, kIfNoEndingParen, [&](std::string_view argText) {
        CallSlot record = recordOf(row);
        if (!takeComparison(state, inst, argText, record, kIfNoComparison, kIfTooManyComparisons)) return -1;
        if (!compileArguments(state, inst, record, 2, context)) return -1;
        return registerSlot(state, inst, record);
    });
}

int parseCond(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    return replaceEachCall(state, inst, text, row.name, kCondNoEndingParen, [&](std::string_view argText) {
        std::string_view parts[3];
        const int count = splitArguments(argText, parts, 3);
        if (count < 3) {
            showSyntaxError(state, inst, kCondMissingComma, "");
            return -1;
        }
        // A third comma: the false result runs on where its ")" should stand.
        if (count > 3) {
            showSyntaxError(state, inst, kCondMissingEndParen, "");
            return -1;
        }
        CallSlot record = recordOf(row);
        if (!takeComparison(state, inst, parts[0], record, kCondNoComparison, kCondTooManyComparisons)) return -1;
        record.args[2] = parts[1];
        record.args[3] = parts[2];
        if (!compileArguments(state, inst, record, 4, context)) return -1;
        return registerSlot(state, inst, record);
    });
}

int parseLogicPair(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    return parseObjectTimeCalls(state, inst, text, row, context, {kLogicNoComma, kLogicNoEndingParen, true});
}

int parseOneExpression(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    const char *noEndingParen = row.values.kind == kAbsDegKind ? kAbsDegNoEndingParen : kNotNoEndingParen;
    return replaceEachCall(state, inst, text, row.name, noEndingParen, [&](std::string_view argText) {
        CallSlot record = recordOf(row);
        record.args[0] = argText;
        if (!compileArguments(state, inst, record, 1, context)) return -1;
        return registerSlot(state, inst, record);
    });
}

// ---- Evaluators ----------------------------------------------------------------------------

bool comparisonHolds(int code, double left, double right) noexcept {
    switch (code) {
    case kEqual: return left == right;
    case kNotEqual: return left != right;
    case kGreater: return left > right;
    case kLess: return left < right;
    case kGreaterEqual: return left >= right;
    case kLessEqual: return left <= right;
    default: return false;
    }
}

double absoluteAngle(double angle, bool degrees) noexcept {
    double d = degrees ? angle : radiansToDegrees(angle);
    d = std::fmod(d, 360.0);
    if (d < 0.0) d += 360.0;
    if (std::fabs(d - 360.0) < 0.0001) d = 0.0;
    return degrees ? d : degreesToRadians(d);
}

int evaluateIf(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
               std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeFlag(out, before, slot.value, after);
    if (slot.component < kEqual || slot.component > kLessEqual) return 0;
    double left = 0, right = 0;
    if (!evaluateArgument(state, inst, slot, 0, ctx, left) || !evaluateArgument(state, inst, slot, 1, ctx, right))
        return 0;
    slot.value = comparisonHolds(slot.component, left, right) ? 1.0 : 0.0;
    slot.cacheTime = ctx.time;
    return writeFlag(out, before, slot.value, after);
}

int evaluateCond(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                 std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    if (slot.component < kEqual || slot.component > kLessEqual) return 0;
    double v[4] = {};
    for (int k = 0; k < 4; ++k)
        if (!evaluateArgument(state, inst, slot, k, ctx, v[k])) return 0;  // both results always
    return storeValue(slot, out, before, after, comparisonHolds(slot.component, v[0], v[1]) ? v[2] : v[3], ctx);
}

int evaluateLogic(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                  std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double a = 0, b = 0;
    if (!evaluateArgument(state, inst, slot, 0, ctx, a)) return 0;
    if (slot.kind != kNotKind && !evaluateArgument(state, inst, slot, 1, ctx, b)) return 0;
    const bool result = slot.kind == kNotKind ? a == 0.0 : slot.kind == kAndKind ? a != 0.0 && b != 0.0
                                                                                 : a != 0.0 || b != 0.0;
    return storeValue(slot, out, before, after, result ? 1.0 : 0.0, ctx);
}

int evaluateAbsDeg(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                   std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double angle = 0;
    if (!evaluateArgument(state, inst, slot, 0, ctx, angle)) return 0;
    return storeValue(slot, out, before, after, absoluteAngle(angle, usesDegrees(inst)), ctx);
}

// EVTIME and EVTIND: seconds since the expression last became true, continued from the last
// result while playback moves on by less than 1.1 frames and the event holds.
int evaluateEventClock(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                       std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    const double l = ctx.time;
    const double fps = framesPerSecond(inst);
    if (l == 0.0 || !(fps > 0.0)) return storeValue(slot, out, before, after, 0.0, ctx);
    if (!withinWalkLimit(l)) return 0;
    ClockFrame c = clockFrame(l, fps);
    if (slot.kind == kEventTimeIndKind) c.delta = 0.0;  // no sub-frame part

    HistoryWalk walk(slot);
    if (walk.nested()) return writeLastValue(slot, out, before, after);
    ExpressionHistory history(state, inst, slot, ctx);
    bool ok = true;
    const bool holds = history.trueAt(c.u, c.n, ok);
    if (!ok) return 0;
    double result = 0.0;
    if (slot.cacheTime != UNSET && l > slot.cacheTime && l - slot.cacheTime < 1.1 * c.f && slot.value != 0.0 &&
        holds) {
        result = slot.value + (l - slot.cacheTime);
    } else if (holds) {
        // Back frame by frame to the last frame at which it was not true; true since the
        // start means no event.
        for (long long k = c.n - 1; k >= 0; --k) {
            const double s = static_cast<double>(k) * c.f;
            const bool wasTrue = history.trueAt(s, k, ok);
            if (!ok) return 0;
            if (!wasTrue) {
                result = std::fmax(0.0, (c.u - s) + c.delta);
                break;
            }
        }
    }
    return storeValue(slot, out, before, after, result, ctx);
}

// EVONE: seconds since the expression first became true, kept once found (param1 holds the
// time of the event until the slot is compiled again).
int evaluateEventOnce(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                      std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    const double l = ctx.time;
    const double fps = framesPerSecond(inst);
    if (l == 0.0 || !(fps > 0.0)) return storeValue(slot, out, before, after, 0.0, ctx);
    if (!withinWalkLimit(l)) return 0;
    const ClockFrame c = clockFrame(l, fps);

    HistoryWalk walk(slot);
    if (walk.nested()) return writeLastValue(slot, out, before, after);
    ExpressionHistory history(state, inst, slot, ctx);
    bool ok = true;
    bool previous = history.trueAt(0.0, 0, ok);
    if (!ok) return 0;
    double result = 0.0;
    const double event = slot.param1;
    if (event != UNSET && l > event) {
        result = std::fmax(0.0, c.u + c.delta - event + c.f);
    } else {
        for (long long k = 1; static_cast<double>(k) * c.f < c.u + 0.2 * c.f; ++k) {
            const double s = static_cast<double>(k) * c.f;
            const bool now = history.trueAt(s, k, ok);
            if (!ok) return 0;
            if (now && !previous) {
                slot.param1 = s;
                result = std::fmax(0.0, c.f - s + c.delta + c.u);
                break;
            }
            previous = now;
        }
    }
    return storeValue(slot, out, before, after, result, ctx);
}

}  // namespace vantrix
