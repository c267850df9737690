// The programs of recently evaluated texts, keyed by the exact bytes of each text.
#pragma once

#include <string_view>

#include "equation/program.h"

namespace equation::detail {

// Texts longer than this are always read directly.
inline constexpr std::size_t kMaxCachedText = 192;

// The program of `text` (a NUL has already ended it), or null when the text is to be read
// directly this time: a text is compiled only when it comes again, so texts that are
// evaluated once (numbers that change at every frame) cost no compile and push out no
// program. The store belongs to the calling thread; the pointer stays valid until that
// thread's next call.
const Program *cachedProgram(std::string_view text) noexcept;

}  // namespace equation::detail
