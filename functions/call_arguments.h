// Argument lists of the families with their own call syntax. Internal to functions/.
#ifndef VANTRIX_FUNCTIONS_CALL_ARGUMENTS_H
#define VANTRIX_FUNCTIONS_CALL_ARGUMENTS_H

#include <string_view>

#include "engine/constants.h"
#include "engine/family.h"

namespace vantrix {

// Splits a call's argument text at the commas outside parentheses into at most `wanted`
// (1..5) arguments; when there are more, the last one keeps the rest of the text, commas and
// all. Returns how many arguments were found, at most `wanted`: one less than wanted means the
// last comma is missing, and so on.
inline int splitCallArguments(std::string_view argText, std::string_view *out, int wanted) noexcept {
    std::string_view parts[kMaxCallArgs];
    const int count = splitArguments(argText, parts, kMaxCallArgs);
    const int found = count < wanted ? count : wanted;
    for (int k = 0; k < found; ++k) out[k] = parts[k];
    if (count > wanted && wanted >= 1)
        out[wanted - 1] = argText.substr(static_cast<std::size_t>(parts[wanted - 1].data() - argText.data()));
    return found;
}

}  // namespace vantrix

#endif
