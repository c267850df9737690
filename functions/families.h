// The function library's tables, as the vantrix module binds them into its ModuleState:
// every family's parser rows in binding order, the evaluator rows by kind and the special steps.
#ifndef VANTRIX_FUNCTIONS_FAMILIES_H
#define VANTRIX_FUNCTIONS_FAMILIES_H

#include "engine/family.h"

namespace vantrix {

const ParserRow *libraryParserRows() noexcept;                    // functions/parser_rows.cpp
const EvaluatorRow *libraryEvaluatorRows() noexcept;              // functions/evaluator_rows.cpp
const SpecialFunctionRow *librarySpecialFunctionRows() noexcept;  // functions/special_rows.cpp

// The three together.
const FamilyTables &libraryFamilies() noexcept;

}  // namespace vantrix

#endif
