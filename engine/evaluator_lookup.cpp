// The direct lookup by kind over a function library's evaluator rows.
#include "engine/family.h"

namespace vantrix {

EvaluatorTable::EvaluatorTable(const EvaluatorRow *rows) noexcept {
    for (const EvaluatorRow *row = rows; row && row->kind != -1; ++row)
        if (row->kind >= 0 && row->kind < kMaxKind && !byKind_[static_cast<std::size_t>(row->kind)])
            byKind_[static_cast<std::size_t>(row->kind)] = row;
}

}  // namespace vantrix
