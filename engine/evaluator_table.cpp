// The evaluator dispatch by slot `kind`: ONE table, looked up directly by the placeholder pass
// and the point step.
//
// How a family adds itself: one row per kind it registers,
//     {77, evaluateChan, false, nullptr},
// that is {kind, evaluator, specialOnly, pointFailure}. Kinds evaluated only by the special
// step (TARGET 1, MOVEVEC 2, MATCH 11, CRUISE 35, the morph kinds 29..34, 37..42, 82..87,
// TXDISP 81) set specialOnly: the placeholder pass stops there and leaves the rest of the text.
// The point functions (FOLLOWPNT 75, MORPHPNT 76) give their evaluator, specialOnly, and the
// text the point step shows when they fail ("Error evaluating FOLLOWPNT"). A kind without a
// row fails the text that holds it. Families not built yet simply have no rows.
#include "engine/family.h"

namespace vantrix {

namespace {

constexpr EvaluatorRow kEvaluatorRows[] = {
    {-1, nullptr, false, nullptr},
};

}  // namespace

const EvaluatorRow *builtinEvaluatorRows() noexcept { return kEvaluatorRows; }

EvaluatorTable::EvaluatorTable(const EvaluatorRow *rows) noexcept {
    for (const EvaluatorRow *row = rows; row && row->kind != -1; ++row)
        if (row->kind >= 0 && row->kind < kMaxKind && !byKind_[static_cast<std::size_t>(row->kind)])
            byKind_[static_cast<std::size_t>(row->kind)] = row;
}

}  // namespace vantrix
