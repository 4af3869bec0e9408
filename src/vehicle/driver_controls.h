// One step's driving from every source, folded into the one DriveInput
// the vehicle reads. The sources: a held drive input (the script runner or
// the autoplay driver hold it on the engine, holdDrive), the key bindings'
// driving actions (the keyboard and the gamepad: "Gas", "Brake",
// "SteerLeft", "SteerRight", "Handbrake") and the dashboard (the on-screen
// pedals and handbrake, and the arrows, the wheel or the tilt for steering).
//
// The folding rules: a held drive input drives alone. Otherwise each pedal
// is the stronger of the bindings and the dashboard, the steering switches
// pick one on-screen steering, and the bindings' steering is added to it.
#pragma once

#include "platform/device/input.h"
#include "vehicle/control_rules.h"
#include "vehicle/drive_input.h"
#include "vehicle/key_driving.h"

namespace vehicle {

class Dashboard;

// What each source says this step, before folding.
struct DriverSources {
    const DriveInput* held = nullptr;  // a script or the autoplay; when set, it alone drives
    float boundGas = 0;                     // 0..1: the "Gas" action
    float boundBrake = 0;                   // 0..1: the "Brake" action
    float boundSteer = 0;                   // -1..1: "SteerRight" minus "SteerLeft", added to the on-screen steering
    float boundHandbrake = 0;               // 0..1: the "Handbrake" action
    PedalInputs pedals;                     // the dashboard's pedals and handbrake, 0..1
    float buttonSteer = 0;                  // the dashboard's arrow buttons, -1..1
    float wheelSteer = 0;                   // the dashboard's wheel widget, -1..1
    float tiltSteer = 0;                    // the device's sideways tilt, -1..1
    KeyAndPadDriving keys;                  // the bindings split into keys and analog pad controls, for KeyDriving
};

// Reads every source; a null held drive or dashboard contributes nothing. The bound
// values are the bindings as they stand; KeyDriving::shape replaces them
// with ramped ones before the fold.
DriverSources gatherDriverSources(const eng::Input& input, const DriveInput* held, const Dashboard* dashboard);

// The folding step: pedals 0..1, steer -1..1.
DriveInput foldDriverControls(const DriverSources& sources, SteeringSwitches switches);

}  // namespace vehicle
