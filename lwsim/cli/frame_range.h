// The frames a scene command works on: "--frames N", "A:B" or "A:B:STEP", else the scene's
// own range by its frame step.
#pragma once

#include <string>

namespace lwsim::cli {

struct FrameRange {
    double first = 0, last = 0, step = 1;
    long long count() const;  // frames first, first + step, ... up to last
    double at(long long n) const { return first + double(n) * step; }
};

// Frame ranges longer than this are typing errors.
inline constexpr long long kMaxFrameCount = 1'000'000;

// Parses N, A:B or A:B:STEP (numbers, STEP > 0, A <= B); false with `why` set.
bool parseFrameRange(const std::string &text, FrameRange &range, std::string &why);

}  // namespace lwsim::cli
