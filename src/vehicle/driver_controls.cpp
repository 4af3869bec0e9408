/*
 * Driving input is handled in two steps: gatherDriverSources() takes a snapshot of the sources,
 * and foldDriverControls() turns that snapshot and the steering switches into one DriveInput. The
 * fold reads no device itself, so values changed in the snapshot between the two calls are what
 * the car drives by. Bound actions are read both whole and split into digital and analog parts;
 * the fold uses only the whole ones.
 */
#include "vehicle/driver_controls.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "vehicle/dashboard.h"

namespace vehicle {

namespace {
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Triggers and stick halves give a value part way; keys and buttons are all or nothing.
bool analogControl(std::string_view control) {
    // The pad test comes first, so a control that is not on the pad counts as digital whatever its
    // name contains.
    if (!eng::InputBindings::isPadControl(control)) return false;
    if (control.find("trigger") != std::string_view::npos) return true;
    for (const char* half : {" stick left", " stick right", " stick up", " stick down"})
        if (control.ends_with(half)) return true;
    return false;
}

// An action's digital and analog controls apart: {keys and buttons, triggers and sticks}.
std::pair<float, float> splitAction(const eng::Input& input, std::string_view action) {
    std::pair<float, float> v{0, 0};
    if (const eng::BoundAction* a = input.bindings().find(action))
        for (const std::string& control : a->controls) {
            if (control.empty()) continue;
            float& slot = analogControl(control) ? v.second : v.first;
            // The strongest control wins instead of a sum, so two keys held for one action give 1,
            // not 2. An action with no binding leaves both parts at 0.
            slot = std::max(slot, input.control(control));
        }
    return v;
}
}  // namespace

DriverSources gatherDriverSources(const eng::Input& input, const DriveInput* held, const Dashboard* dashboard) {
    DriverSources s;
    s.held = held;
    s.boundGas = input.action(eng::actions::kGas);
    s.boundBrake = input.action(eng::actions::kBrake);
    s.boundSteer = input.action(eng::actions::kSteerRight) - input.action(eng::actions::kSteerLeft);
    s.boundHandbrake = input.action(eng::actions::kHandbrake);
    const auto gas = splitAction(input, eng::actions::kGas);
    const auto brake = splitAction(input, eng::actions::kBrake);
    const auto right = splitAction(input, eng::actions::kSteerRight);
    const auto left = splitAction(input, eng::actions::kSteerLeft);
    s.keys = {gas.first, brake.first, right.first - left.first, gas.second, brake.second, right.second - left.second};
    if (dashboard) {
        s.pedals = {dashboard->gas(), dashboard->brake(), dashboard->handbrakeInput()};
        s.buttonSteer = dashboard->buttonSteer();
        s.wheelSteer = dashboard->wheelSteer();
        s.tiltSteer = dashboard->tiltSteer();
    }
    return s;
}

DriveInput foldDriverControls(const DriverSources& s, SteeringSwitches switches) {
    // A held drive returns before the switches or other sources are looked at, and is clamped here
    // because its holder may set values out of range.
    if (const DriveInput* h = s.held)
        return {unit(h->gas), unit(h->brake), unit(h->handbrake), std::clamp(h->steer, -1.0f, 1.0f)};
    DriveInput d;
    d.gas = std::max(unit(s.boundGas), s.pedals.gas);
    d.brake = std::max(unit(s.boundBrake), s.pedals.brake);
    d.handbrake = std::max(unit(s.boundHandbrake), s.pedals.handbrake);
    // Tilt is tested first, so it wins if both switches are on.
    const float screenSteer = switches.accelerometer ? s.tiltSteer
                              : switches.wheelWidget ? s.wheelSteer
                                                     : s.buttonSteer;
    // Opposite steering cancels and matching steering saturates: -0.5 with 1 gives 0.5, while 0.75
    // with 0.5 is cut from 1.25 to 1.
    d.steer = std::clamp(screenSteer + s.boundSteer, -1.0f, 1.0f);
    return d;
}

}  // namespace vehicle
