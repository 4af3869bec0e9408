// What the player's controls mean to the vehicle: the gear-type rules for
// the pedals, the handbrake and the brake lights, the steering-scheme
// switches, and the showroom's brake rule. Pure functions of their inputs.
#pragma once

#include <string_view>

namespace vehicle {

// The player's controls before any rule: pedals and handbrake 0..1.
struct PedalInputs {
    float gas = 0;
    float brake = 0;
    float handbrake = 0;
};

// What the vehicle is asked to do: throttle, brake and handbrake 0..1.
struct VehicleInputs {
    float throttle = 0;
    float brake = 0;
    float handbrake = 0;
};

// The gear type decides what the gas pedal does (only in the gameplay
// scene) and whether the handbrake is held; the brake pedal always brakes.
VehicleInputs applyGearType(int gearType, std::string_view sceneName, PedalInputs pedals);

// Brake lights: on while braking or with the handbrake; always on in reverse gear type.
float brakeLightInput(int gearType, float brake, float handbrake);

// The two steering switches of a vehicle and how a scheme name sets them.
struct SteeringSwitches {
    bool accelerometer = false;  // steer by tilting the device
    bool wheelWidget = false;    // steer by the on-screen wheel; with both off, by the arrow buttons
};
void applySteeringScheme(std::string_view scheme, SteeringSwitches& switches);  // unknown names change nothing

// The showroom scenes hold their vehicles by the brake, from the showroom flag.
bool underShowroomBrakeRule(std::string_view sceneName);
float showroomBrakeInTick(bool selectScreen);      // per-frame tick: released in the showroom view, full during a drive-out
float showroomBrakeInControls(bool selectScreen);  // physics-step reading of the controls: the other way round

}  // namespace vehicle
