// The programs of recently evaluated texts, keyed by the exact bytes of each text.
#pragma once

#include <cstdint>
#include <string_view>

#include "equation/program.h"

namespace equation::detail {

// Texts longer than this are always read directly.
inline constexpr std::size_t kMaxCachedText = 192;

// Answers a text (which a NUL ends early, as in a C string) from its kept program: true with
// the value, or false when the text is to be read this time, with `read` set to the text up
// to its first NUL. A text is compiled only when it comes again, so texts that are evaluated
// once (numbers that change at every frame) cost no compile and push out no program. A kept
// program whose variables are bit for bit those of its last run answers with that run's value
// (a program is a pure function of the variables it reads; -0.0 and 0.0 differ, and a NaN
// matches only the same NaN). The store belongs to the calling thread.
bool answerKept(std::string_view text, double x, double y, double z, double t, double &value,
                std::string_view &read) noexcept;

}  // namespace equation::detail
