/*
 * Turns dependency statuses and times into text.
 */
#include "platform/sdk/remote_config.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace eng::sdk {

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, which then reads as the general failure.
    return "UnavailableOther";
}

// Fractions of a second are cut, not rounded: 90.7 s after the epoch gives "1970-01-01 00:01:30
// UTC". The fixed suffix is right only because gmtime ignores the local time zone; both must
// change together.
std::string dateTimeText(std::chrono::system_clock::time_point time) {
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(time);
    return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", fmt::gmtime(std::chrono::system_clock::to_time_t(seconds)));
}

}  // namespace eng::sdk
