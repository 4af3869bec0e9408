// One step's driving from every source, folded into the one eng::DriveInput
// the vehicle reads. The sources: a held drive input (the script runner, the
// autoplay driver or a gamepad set it on the engine's input), the keyboard
// (the "Vertical" and "Horizontal" axes, space for the handbrake) and the
// dashboard (the on-screen pedals and handbrake, and the arrows, the wheel
// or the tilt for steering).
//
// The folding rules: a held drive input drives alone. Otherwise each pedal
// is the stronger of the keyboard and the dashboard, the steering switches
// pick one on-screen steering, and the keyboard's steering is added to it.
#pragma once

#include "platform/device/input.h"
#include "vehicle/control_rules.h"

namespace vehicle {

class Dashboard;

// What each source says this step, before folding.
struct DriverSources {
    const eng::DriveInput* held = nullptr;  // a script, the autoplay or a pad; when set, it alone drives
    float keyboardVertical = 0;             // -1..1: up gas, down brake
    float keyboardHorizontal = 0;           // -1..1: added to the on-screen steering
    bool keyboardHandbrake = false;         // space held
    PedalInputs pedals;                     // the dashboard's pedals and handbrake, 0..1
    float buttonSteer = 0;                  // the dashboard's arrow buttons, -1..1
    float wheelSteer = 0;                   // the dashboard's wheel widget, -1..1
    float tiltSteer = 0;                    // the device's sideways tilt, -1..1
};

// Reads every source; a null dashboard contributes nothing.
DriverSources gatherDriverSources(const eng::Input& input, const Dashboard* dashboard);

// The folding step: pedals 0..1, steer -1..1.
eng::DriveInput foldDriverControls(const DriverSources& sources, SteeringSwitches switches);

}  // namespace vehicle
