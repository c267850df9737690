#include "platform/clock.h"

#include <windows.h>

namespace lwplatform {

// The bias of the time zone in force now (the stamp it serves only tells instances apart,
// so `when` need not pick the rule of another date).
bool localUtcOffset(std::time_t, long &seconds) noexcept {
    TIME_ZONE_INFORMATION zone{};
    const DWORD which = GetTimeZoneInformation(&zone);
    if (which == TIME_ZONE_ID_INVALID) return false;
    long bias = zone.Bias;  // minutes: UTC = local + bias
    if (which == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
    else if (which == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
    seconds = -bias * 60;
    return true;
}

}  // namespace lwplatform
