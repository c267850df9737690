// The steps of the special text (TARGET, MATCH, MOVEVEC), in the order evaluation applies them.
#include "functions/families.h"
#include "engine/instance.h"
#include "functions/targeting.h"

namespace vantrix {

namespace {

const SpecialFunctionRow kSpecialFunctionRows[] = {
    {"TARGET", &ExprInstance::hasTarget, applyTarget},
    {"MATCH", &ExprInstance::hasMatch, applyMatch},
    {"MOVEVEC", &ExprInstance::hasMoveVec, applyMoveVec},
    {nullptr, nullptr, nullptr},
};

}  // namespace

const SpecialFunctionRow *librarySpecialFunctionRows() noexcept { return kSpecialFunctionRows; }

const FamilyTables &libraryFamilies() noexcept {
    static const FamilyTables tables{libraryParserRows(), libraryEvaluatorRows(), librarySpecialFunctionRows()};
    return tables;
}

}  // namespace vantrix
