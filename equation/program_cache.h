// The programs of recently evaluated texts, keyed by the exact bytes of each text.
#pragma once

#include <string_view>

#include "equation/program.h"

namespace equation::detail {

// Texts longer than this are always read directly.
inline constexpr std::size_t kMaxCachedText = 192;

struct Lookup {
    RememberedProgram *kept;  // null: read `text` this time
    std::string_view text;    // the text up to its first NUL
};

// Finds the program of `text` (which a NUL ends early, as in a C string). A text is compiled
// only when it comes again, so texts that are evaluated once (numbers that change at every
// frame) cost no compile and push out no program. The store belongs to the calling thread;
// the program stays valid until that thread's next call.
Lookup findProgram(std::string_view text) noexcept;

}  // namespace equation::detail
