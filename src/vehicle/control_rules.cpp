/*
 * Translates raw pedal values, gear type and scene or scheme names into what the vehicle acts on.
 * Results depend on the arguments alone, and pedal values are clamped to 0..1 on the way in.
 */
#include "vehicle/control_rules.h"

#include <algorithm>

#include "vehicle/shared_controls.h"

namespace vehicle {

namespace {
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

VehicleInputs applyGearType(int gearType, std::string_view sceneName, PedalInputs pedals) {
    VehicleInputs out;
    const bool gasActs = sceneName == controls::kGameplayScene;
    out.brake = unit(pedals.brake);
    if (gasActs && gearType == controls::kGearDrive) out.throttle = unit(pedals.gas);
    // In reverse gear type the gas pedal arrives as brake and throttle stays 0. The harder pedal
    // wins: gas 0.8 with brake 0.3 gives brake 0.8.
    if (gasActs && gearType == controls::kGearReverse) out.brake = std::max(out.brake, unit(pedals.gas));
    // The handbrake is all or nothing: a lever at 0.1 is still off, while the hold gear applies it
    // whatever the lever says.
    out.handbrake = gearType == controls::kGearHold ? 1.0f : (pedals.handbrake > 0.1f ? 1.0f : 0.0f);
    return out;
}

float brakeLightInput(int gearType, float brake, float handbrake) {
    if (gearType == controls::kGearReverse) return 1.0f;
    return std::max(unit(brake), unit(handbrake));
}

void applySteeringScheme(std::string_view scheme, SteeringSwitches& switches) {
    if (scheme == controls::kSchemeButtons) switches = {false, false};
    else if (scheme == controls::kSchemeWheel) switches = {false, true};
    else if (scheme == controls::kSchemeTilt) switches = {true, false};
}

bool underShowroomBrakeRule(std::string_view sceneName) {
    return sceneName == controls::kShowroomScene || sceneName == controls::kCityScene;
}

float showroomBrakeInTick(bool selectScreen) { return selectScreen ? 0.0f : 1.0f; }
float showroomBrakeInControls(bool selectScreen) { return selectScreen ? 1.0f : 0.0f; }

}  // namespace vehicle
