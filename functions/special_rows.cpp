// The steps of the special text (TARGET, MATCH, MOVEVEC), in the order evaluation applies them. The
// targeting family fills in `apply`; until then a flagged instance simply skips the step.
#include "functions/families.h"
#include "engine/instance.h"

namespace vantrix {

namespace {

const SpecialFunctionRow kSpecialFunctionRows[] = {
    {"TARGET", &ExprInstance::hasTarget, nullptr},
    {"MATCH", &ExprInstance::hasMatch, nullptr},
    {"MOVEVEC", &ExprInstance::hasMoveVec, nullptr},
    {nullptr, nullptr, nullptr},
};

}  // namespace

const SpecialFunctionRow *librarySpecialFunctionRows() noexcept { return kSpecialFunctionRows; }

const FamilyTables &libraryFamilies() noexcept {
    static const FamilyTables tables{libraryParserRows(), libraryEvaluatorRows(), librarySpecialFunctionRows()};
    return tables;
}

}  // namespace vantrix
