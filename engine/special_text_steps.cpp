// The steps of the special text (TARGET, MATCH, MOVEVEC), in the order evaluation applies them. The
// targeting family fills in `apply`; until then a flagged instance simply skips the step.
#include "engine/family.h"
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

const SpecialFunctionRow *builtinSpecialFunctionRows() noexcept { return kSpecialFunctionRows; }

}  // namespace vantrix
