// The class-level settings the game hands to the vehicle package: the gear
// type, the steering scheme and the showroom flag. The package owns them;
// the game's own class-level names refer to these, so the dependency still
// points from the game to the package.
#pragma once

#include <string>
#include <string_view>

namespace vehicle::controls {

extern int gearType;               // 1 drive, 2 hold, 3 reverse; any other value: gas and handbrake idle
extern std::string steeringScheme; // "Buttons", "Steering", "Tilt"; anything else leaves the vehicle as configured
extern bool showroomSelectScreen;  // true while the showroom view holds the vehicles, false during a drive-out

inline constexpr int kGearDrive = 1;
inline constexpr int kGearHold = 2;
inline constexpr int kGearReverse = 3;

inline constexpr std::string_view kSchemeButtons = "Buttons";
inline constexpr std::string_view kSchemeWheel = "Steering";
inline constexpr std::string_view kSchemeTilt = "Tilt";

inline constexpr std::string_view kGameplayScene = "GamePlayParkingGame";  // the only scene where the gas pedal acts
inline constexpr std::string_view kShowroomScene = "VehicleSelection";
inline constexpr std::string_view kCityScene = "Kato City";                 // drives under the showroom's brake rule too

}  // namespace vehicle::controls
