#include "vehicle/driver_controls.h"

#include <algorithm>

#include "vehicle/dashboard.h"

namespace vehicle {

namespace {
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

DriverSources gatherDriverSources(const eng::Input& input, const DriveInput* held, const Dashboard* dashboard) {
    DriverSources s;
    s.held = held;
    s.boundGas = input.action(eng::actions::kGas);
    s.boundBrake = input.action(eng::actions::kBrake);
    s.boundSteer = input.action(eng::actions::kSteerRight) - input.action(eng::actions::kSteerLeft);
    s.boundHandbrake = input.action(eng::actions::kHandbrake);
    if (dashboard) {
        s.pedals = {dashboard->gas(), dashboard->brake(), dashboard->handbrakeInput()};
        s.buttonSteer = dashboard->buttonSteer();
        s.wheelSteer = dashboard->wheelSteer();
        s.tiltSteer = dashboard->tiltSteer();
    }
    return s;
}

DriveInput foldDriverControls(const DriverSources& s, SteeringSwitches switches) {
    if (const DriveInput* h = s.held)
        return {unit(h->gas), unit(h->brake), unit(h->handbrake), std::clamp(h->steer, -1.0f, 1.0f)};
    DriveInput d;
    d.gas = std::max(unit(s.boundGas), s.pedals.gas);
    d.brake = std::max(unit(s.boundBrake), s.pedals.brake);
    d.handbrake = std::max(unit(s.boundHandbrake), s.pedals.handbrake);
    const float screenSteer = switches.accelerometer ? s.tiltSteer
                              : switches.wheelWidget ? s.wheelSteer
                                                     : s.buttonSteer;
    d.steer = std::clamp(screenSteer + s.boundSteer, -1.0f, 1.0f);
    return d;
}

}  // namespace vehicle
