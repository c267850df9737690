// The contract between the engine and the function families: the binding parser table, the
// evaluator dispatch by `kind`, the special functions, and the helpers every parser and
// evaluator shares. A family adds rows to the tables; the engine has no branch per family.
#ifndef VANTRIX_ENGINE_FAMILY_H
#define VANTRIX_ENGINE_FAMILY_H

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/call_slot.h"
#include "engine/text.h"

namespace vantrix {

struct ExprInstance;
struct ModuleState;
struct ParserRow;

// What one evaluation hands down to the family evaluators.
struct EvalContext {
    int frame = 0;
    double x = 0, y = 0, z = 0;  // as passed to ExpressEval
    double time = 0;             // seconds
    int channel = 0;             // 0..8 channels, 9..26 variables, 100 special text
};

// ---- Parsers -------------------------------------------------------------------------------

// Rewrites every call of row.name in `text` into placeholders. Returns 1 when every call was
// compiled (also when there is none, or the instance is already compiled), 0 after an error
// that it has shown under the once-only rule.
using FamilyParser = int (*)(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row,
                             int context);

// The values the binding table fixes for a name.
struct FamilyValues {
    int kind = -1;
    int group = 0;
    int component = 0;
    int argCount = 0;              // generic parser: the number of arguments the call takes
    int timeArg = 0;               // 1-based argument that is the time (sets timeIsT); 0 none
    int constArg = 0;              // 1-based argument read into constArg when a number; 0 none
    unsigned compiledArgs = 0x1F;  // bit k: argument k+1 is compiled (nested calls inside it)
};

struct ParserRow {
    const char *name;      // the function name with its "("; null ends the table
    FamilyParser parse;
    FamilyValues values;
    bool specialOnly;      // first group: runs only at top level of the special text
};


// ---- Evaluators ----------------------------------------------------------------------------

// Computes the slot's value for ctx.time and writes before + number + after into `out`
// (writeSlotResult). `before` and `after` never point into `out`. Returns 1 or 0; errors are
// shown under the once-only rule.
using FamilyEvaluator = int (*)(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out,
                                std::string_view before, std::string_view after, const EvalContext &ctx);

struct EvaluatorRow {
    int kind;                   // -1 ends the table
    FamilyEvaluator evaluate;   // null: the kind is evaluated by the special step only
    bool specialOnly;           // the placeholder pass stops at this kind and leaves the rest
    const char *pointFailure;   // point functions: the text shown when the point step fails
};

// Direct lookup by kind over a row table.
class EvaluatorTable {
public:
    static constexpr int kMaxKind = 128;
    explicit EvaluatorTable(const EvaluatorRow *rows) noexcept;
    const EvaluatorRow *find(int kind) const noexcept {
        return kind >= 0 && kind < kMaxKind ? byKind_[static_cast<std::size_t>(kind)] : nullptr;
    }

private:
    std::array<const EvaluatorRow *, kMaxKind> byKind_{};
};

// ---- Special functions ---------------------------------------------------------------------

// TARGET, MATCH and MOVEVEC act on the instance's channel values as a whole.
using SpecialFunction = void (*)(ModuleState &state, ExprInstance &inst, const EvalContext &ctx);

struct SpecialFunctionRow {
    const char *name;          // null ends the table
    int ExprInstance::*flag;   // hasTarget, hasMatch, hasMoveVec
    SpecialFunction apply;     // null until the family exists
};

// ---- The tables a module binds ------------------------------------------------------------

// A function library as the engine sees it: the parser rows in binding order (a null name ends
// them), the evaluator rows (kind -1 ends them) and the special steps in the order evaluation
// applies them (a null name ends them). The engine walks these and knows no family by name.
struct FamilyTables {
    const ParserRow *parsers = nullptr;
    const EvaluatorRow *evaluators = nullptr;
    const SpecialFunctionRow *specialFunctions = nullptr;
};

// ---- Shared helpers ------------------------------------------------------------------------

// The parser of the family-parser contract, configured by row.values: argCount arguments
// (at most five), the arguments in compiledArgs compiled, timeArg and constArg marked.
int parseGeneric(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &row, int context);

// Index of the ")" that closes the parenthesis opened just before `from`, or npos.
std::size_t matchingParen(std::string_view text, std::size_t from) noexcept;

// Splits an argument text at the commas outside parentheses. Fills at most `max` views and
// returns the number of arguments found (which may exceed max).
int splitArguments(std::string_view argText, std::string_view *out, int max) noexcept;

// True when the whole text is a plain decimal number; its value goes to *value.
bool readPlainNumber(std::string_view text, double *value) noexcept;

// Replaces text[start, end) by the placeholder of `index`, cutting at capacity.
void replaceByPlaceholder(TextSpan text, std::size_t start, std::size_t end, int index) noexcept;

// Shows a syntax message built from a format holding one %s (the function name with its
// "("), under the once-only rule with the driven item's name as title.
void showSyntaxError(ModuleState &state, const ExprInstance &inst, const char *format, std::string_view name);

// The call walk every family parser shares: for each call of `name` (which ends in "(") in the
// text, first to last, `makeSlot(argumentText)` registers the call's slot and returns its index
// (negative: the call failed, its message shown), and the call is replaced by that slot's
// placeholder. A call without its ")" shows `noEndingParen`. Returns 1 when no call is left, 0 on
// failure. Every pass removes one call, so the walk ends; the bound only guards a broken row.
template <class MakeSlot>
int replaceEachCall(ModuleState &state, ExprInstance &inst, TextSpan text, std::string_view name,
                    const char *noEndingParen, MakeSlot &&makeSlot) {
    for (std::size_t pass = 0; pass <= text.capacity(); ++pass) {
        const std::string_view current = text.view();
        const std::size_t start = current.find(name);
        if (start == std::string_view::npos) return 1;
        const std::size_t argsBegin = start + name.size();
        const std::size_t close = matchingParen(current, argsBegin);
        if (close == std::string_view::npos) {
            showSyntaxError(state, inst, noEndingParen, name);
            return 0;
        }
        const int index = makeSlot(current.substr(argsBegin, close - argsBegin));
        if (index < 0) return 0;
        replaceByPlaceholder(text, start, close + 1, index);
    }
    return 0;
}

// The output rule of every evaluator: before + number ("%-16.9f" cut at the first blank) +
// after, cut at the capacity of `out`.
void writeSlotResult(TextSpan out, std::string_view before, double value, std::string_view after) noexcept;

// True when the slot's cached value holds for this evaluation: computed at ctx.time and the
// instance is not interactive.
bool slotValueIsCurrent(const CallSlot &slot, const ExprInstance &inst, const EvalContext &ctx) noexcept;

// An argument of the slot computed as an expression: a work copy of args[arg] (0-based) goes
// through evaluateText and ExpressEval with the context's x, y, z and time. Returns 1 and the
// value, or 0 when the substitution failed.
int evaluateArgument(ModuleState &state, ExprInstance &inst, const CallSlot &slot, int arg, const EvalContext &ctx,
                     double &value);

// The time argument args[arg]: ctx.time when the slot's timeIsT is set, else evaluateArgument.
// A time that is not finite fails with kTimeNotFinite (once-only rule).
inline constexpr const char *kTimeNotFinite = "Error, time is not a finite number - %s";
int slotTime(ModuleState &state, ExprInstance &inst, const CallSlot &slot, int arg, const EvalContext &ctx,
             double &time);

}  // namespace vantrix

#endif
