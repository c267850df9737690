// How far back or forward in time the functions that walk a scene's history frame by frame
// (path distances, sums, event clocks, MOVEVEC) go. A scene plays for hours at most; a time
// argument beyond this (a typo, 1e300, inf) fails the text instead of walking for ever.
#pragma once

#include <cmath>

namespace vantrix {

inline constexpr double kMaxWalkSeconds = 1.0e6;

inline bool withinWalkLimit(double time) noexcept { return std::isfinite(time) && std::fabs(time) <= kMaxWalkSeconds; }

}  // namespace vantrix
