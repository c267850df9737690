// The local clock's offset from UTC, which POSIX and Windows report differently
// (clock_posix.cpp, clock_windows.cpp).
#pragma once

#include <ctime>

namespace lwplatform {

// Seconds to add to a UTC time to get the local time at `when`; false when unknown.
bool localUtcOffset(std::time_t when, long &seconds) noexcept;

}  // namespace lwplatform
