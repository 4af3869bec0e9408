// The in-level toggle between wheel steering and arrow-button steering.
// The vehicle package reads the chosen scheme from ControlType.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "vehicle/shared_controls.h"

class ChangeSteerType : public eng::Component {
public:
    // "Steering" or "Buttons" once a toggle has started; the package owns the variable.
    static inline std::string& ControlType = vehicle::controls::steeringScheme;
    int Type = 0;            // 1 wheel, 2 arrow buttons

    void ChangeControls();   // bound to the toggle button: wheel and buttons by turns
    void start() override;   // every level starts on the wheel
};
