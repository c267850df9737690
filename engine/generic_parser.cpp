// The parser of the family-parser contract, and the helpers that every family parser and
// evaluator shares.
#include <cstring>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/compiler.h"
#include "engine/errors.h"
#include "engine/family.h"
#include "engine/instance.h"
#include "engine/module_state.h"
#include "engine/number_text.h"
#include "engine/pipeline.h"

namespace vantrix {

namespace {

// Turns calls of a function family in an expression text into CallSlot records and gives
// evaluators shared steps for working with them. At compile time parseGeneric splits and checks a
// call's arguments, compiles the ones its row marks and registers the record. At evaluation time
// slotTime and evaluateArgument work from the argument texts kept in that slot, and
// writeSlotResult puts the number between the texts around it. Errors raised here are shown only
// while state.reportErrors is set.
constexpr const char *kNoEndingParen = "Invalid syntax (no ending paren) for %s) function";
constexpr const char *kNoArguments = "Invalid syntax (no arguments) for %s) function";
constexpr const char *kTooManyArguments = "Invalid syntax (too many arguments) for %s) function";
constexpr const char *kBlankArgument = "Invalid syntax (too few or blank arguments) for %s) function";
constexpr const char *kNotEnoughArguments = "Invalid syntax (not enough arguments) for %s) function";

bool isBlank(std::string_view text) noexcept { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

// The search starts inside the call, so `from` must stand just past the opening paren that depth 1
// counts. With "a(b)c)" and from 0 the depth goes 2, 1, 0 and the result is 5.
std::size_t matchingParen(std::string_view text, std::size_t from) noexcept {
    int depth = 1;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// Only commas outside nested parens split, so "a,(b,c),d" gives 3 pieces. The count goes on past
// max while out stops filling, which lets the caller tell an overlong list from a full one. The
// pieces are views into argText and must not outlive it.
int splitArguments(std::string_view argText, std::string_view *out, int max) noexcept {
    int count = 0, depth = 0;
    std::size_t begin = 0;
    // The extra round at i == size closes the last piece, so empty text still counts as 1
    // argument.
    for (std::size_t i = 0; i <= argText.size(); ++i) {
        const bool end = i == argText.size();
        if (!end && argText[i] == '(') ++depth;
        else if (!end && argText[i] == ')') --depth;
        if (end || (argText[i] == ',' && depth <= 0)) {
            if (count < max) out[count] = argText.substr(begin, i - begin);
            ++count;
            begin = i + 1;
        }
    }
    return count;
}

bool readPlainNumber(std::string_view text, double *value) noexcept {
    if (text.empty()) return false;
    const char c = text[0];
    // from_chars would also take "inf" and "nan": a plain number starts like a number.
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
    double v = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be used up: "2*t" stops at the star and is refused, with *value left
    // as it was.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    *value = v;
    return true;
}

void replaceByPlaceholder(TextSpan text, std::size_t start, std::size_t end, int index) noexcept {
    text.replace(start, end - start, placeholderText(index).view());
}

void showSyntaxError(ModuleState &state, const ExprInstance &inst, const char *format, std::string_view name) {
    if (!state.reportErrors) return;
    std::string message(format);
    if (const auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, name);
    showError(state, inst, nullptr, message.c_str());
}

void writeSlotResult(TextSpan out, std::string_view before, double value, std::string_view after) noexcept {
    // before + number + after cut at the capacity, as assign and two appends would make it.
    const NumberText number = formatNumber(value);
    char *text = out.data();
    const std::size_t capacity = out.capacity();
    std::size_t length = 0;
    for (const std::string_view part : {before, number.view(), after}) {
        // length never passes capacity, so the subtraction cannot wrap; it may equal capacity, so
        // the storage needs one more char for the terminator.
        const std::size_t n = part.size() < capacity - length ? part.size() : capacity - length;
        copyBytes(text + length, part.data(), n);
        length += n;
    }
    text[length] = '\0';
}

bool slotValueIsCurrent(const CallSlot &slot, const ExprInstance &inst, const EvalContext &ctx) noexcept {
    return slot.cacheTime == ctx.time && !inst.interactive;
}

int evaluateArgument(ModuleState &state, ExprInstance &inst, const CallSlot &slot, int arg, const EvalContext &ctx,
                     double &value) {
    if (arg < 0 || arg >= kMaxCallArgs) return 0;
    return evaluateTextCopy(state, inst, slot.args[arg].c_str(), kArgTextCapacity, ctx, value);
}

int slotTime(ModuleState &state, ExprInstance &inst, const CallSlot &slot, int arg, const EvalContext &ctx,
             double &time) {
    if (slot.timeIsT) time = ctx.time;
    else if (!evaluateArgument(state, inst, slot, arg, ctx, time)) return 0;
    // 0/0 or 1/0 names no moment: no item is sampled there, the call fails.
    if (!std::isfinite(time)) {
        if (state.reportErrors) {
            std::string message(kTimeNotFinite);
            // kTimeNotFinite must contain %s, as replace at npos would throw. arg is checked again
            // because timeIsT skips the range test in evaluateArgument.
            message.replace(message.find("%s"), 2, arg >= 0 && arg < kMaxCallArgs ? slot.args[arg].view() : "");
            showError(state, inst, nullptr, message.c_str());
        }
        return 0;
    }
    state.nested.readAt(time);
    return 1;
}

int parseGeneric(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context) {
    if (inst.compiled) return 1;
    const std::string_view name = row.name;
    const FamilyValues &values = row.values;
    // Clamped so that a row asking for 0 arguments needs 1 and none can ask for more than parts
    // and record.args hold.
    const int wanted = values.argCount < 1 ? 1 : values.argCount > kMaxCallArgs ? kMaxCallArgs : values.argCount;

    return replaceEachCall(state, inst, text, name, kNoEndingParen, [&](std::string_view argText) {
        if (isBlank(argText)) {
            showSyntaxError(state, inst, kNoArguments, name);
            return -1;
        }
        std::string_view parts[kMaxCallArgs];
        const int count = splitArguments(argText, parts, kMaxCallArgs);
        // count may exceed kMaxCallArgs here; since wanted never does, such a call leaves before
        // parts is read beyond its end.
        if (count > wanted) {
            showSyntaxError(state, inst, kTooManyArguments, name);
            return -1;
        }
        if (count < wanted) {
            showSyntaxError(state, inst, kNotEnoughArguments, name);
            return -1;
        }
        for (int k = 0; k < count; ++k)
            if (isBlank(parts[k])) {
                showSyntaxError(state, inst, kBlankArgument, name);
                return -1;
            }

        CallSlot record;
        blankSlot(record);
        record.kind = values.kind;
        record.group = values.group;
        record.component = values.component;
        for (int k = 0; k < count; ++k) record.args[k] = parts[k];
        // Bit k of compiledArgs marks argument k: 5 (binary 101) compiles the first and third, and
        // the rest stay as written.
        for (int k = 0; k < count; ++k)
            if ((values.compiledArgs >> k & 1u) && !compileText(state, inst, record.args[k].span(), context)) return -1;
        // timeArg and constArg count from 1, unlike the arg of evaluateArgument, which counts from
        // 0. Only the exact text t sets the flag; t+1 is left to be evaluated.
        if (values.timeArg >= 1 && values.timeArg <= count) record.timeIsT = record.args[values.timeArg - 1] == "t";
        double number = 0;
        if (values.constArg >= 1 && values.constArg <= count &&
            readPlainNumber(record.args[values.constArg - 1].view(), &number))
            record.constArg = number;
        return registerSlot(state, inst, record);
    });
}

}  // namespace vantrix
