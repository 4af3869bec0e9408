/*
 * Reads the on-screen controls and the device's tilt on demand and turns them into plain numbers,
 * keeping no copy between calls. The getters do not choose between steering sources; each reports
 * its own, and the caller picks. showSteering() is the only method that writes to the controls.
 */
#include "vehicle/dashboard.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "vehicle/control_rules.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/touch_control.h"

namespace vehicle {

namespace {
// A missing or inactive control reads as released, so callers need no null checks.
float inputOf(const TouchControl* c) { return c && c->isActiveAndEnabled() ? c->input() : 0.0f; }
}  // namespace

float Dashboard::gas() const { return inputOf(gasPedal); }
float Dashboard::brake() const { return inputOf(brakePedal); }
float Dashboard::handbrakeInput() const { return inputOf(handbrake); }
// Both arrows held fully cancel out to 0.
float Dashboard::buttonSteer() const { return std::clamp(inputOf(rightButton) - inputOf(leftButton), -1.0f, 1.0f); }

float Dashboard::wheelSteer() const {
    return steeringWheel && steeringWheel->isActiveAndEnabled() ? steeringWheel->input() : 0.0f;
}

float Dashboard::tiltSteer() const {
    const float x = engine().input().acceleration().x;
    if (std::abs(x) < tiltDeadZone) return 0;
    // Taking the dead zone off makes steering grow from 0 at its edge instead of jumping. With the
    // defaults a tilt of 0.25 gives (0.25 - 0.05) x 2 = 0.4, and 0.55 reaches full steering;
    // copysign makes left mirror right.
    const float beyond = x - std::copysign(tiltDeadZone, x);
    return std::clamp(beyond * tiltSensitivity, -1.0f, 1.0f);
}

void Dashboard::showSteering(const SteeringSwitches& switches) {
    const bool arrows = !switches.accelerometer && !switches.wheelWidget;
    // Under tilt the wheel still shows the steering, but only the wheel scheme lets a finger turn it.
    if (steeringWheel) {
        steeringWheel->visible = switches.wheelWidget || switches.accelerometer;
        steeringWheel->interactive = switches.wheelWidget;
    }
    if (leftButton) leftButton->visible = arrows;
    if (rightButton) rightButton->visible = arrows;
}

}  // namespace vehicle

using vehicle::Dashboard;
EXPORT_COMPONENT(Dashboard, [](eng::TypeBuilder<Dashboard>& t) {
    t.field("gasPedal", &Dashboard::gasPedal);
    t.field("brakePedal", &Dashboard::brakePedal);
    t.field("handbrake", &Dashboard::handbrake);
    t.field("leftButton", &Dashboard::leftButton);
    t.field("rightButton", &Dashboard::rightButton);
    t.field("steeringWheel", &Dashboard::steeringWheel);
    t.field("tiltSensitivity", &Dashboard::tiltSensitivity);
    t.field("tiltDeadZone", &Dashboard::tiltDeadZone);
});
