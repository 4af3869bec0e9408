// The dashboard: the on-screen controls a player drives with, gathered in
// one place for the vehicle that accepts control. The vehicle reads them at
// every physics step and tells the dashboard which steering controls to show.
#pragma once

#include "platform/core/component.h"

namespace vehicle {

class SteeringWheel;
class TouchControl;
struct SteeringSwitches;

class Dashboard : public eng::Component {
public:
    // Designer fields: the controls (any may be missing) and the tilt response.
    TouchControl* gasPedal = nullptr;
    TouchControl* brakePedal = nullptr;
    TouchControl* handbrake = nullptr;
    TouchControl* leftButton = nullptr;
    TouchControl* rightButton = nullptr;
    SteeringWheel* steeringWheel = nullptr;
    float tiltSensitivity = 2.0f;  // steering per g of sideways tilt
    float tiltDeadZone = 0.05f;    // g of tilt that steers nothing

    float gas() const;             // 0..1
    float brake() const;           // 0..1
    float handbrakeInput() const;  // 0..1
    float buttonSteer() const;     // right arrow minus left arrow, -1..1
    float wheelSteer() const;      // the steering wheel widget, -1..1
    float tiltSteer() const;       // the device's sideways tilt, -1..1

    // Shows the wheel widget or the arrow buttons, whichever the switches select.
    void showSteering(const SteeringSwitches& switches);
};

}  // namespace vehicle
