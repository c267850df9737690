/*
 * Reads the offset, daylight saving included, from tm_gmtoff after localtime_r converts `when`.
 */
#include "platform/clock.h"

namespace lwplatform {

bool localUtcOffset(std::time_t when, long &seconds) noexcept {
    std::tm local{};
    if (!localtime_r(&when, &local)) return false;
    seconds = local.tm_gmtoff;
    return true;
}

}  // namespace lwplatform
