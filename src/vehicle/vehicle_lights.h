// A vehicle's lamps: brake lights and reverse lights shown by activating
// their objects, and headlights switched by the driver. The vehicle
// controller on the same vehicle sets them every frame.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

namespace vehicle {

class VehicleLights : public eng::Component {
public:
    // Designer fields.
    std::vector<eng::SceneObject*> brakeLights;
    std::vector<eng::SceneObject*> reverseLights;
    std::vector<eng::SceneObject*> headlights;
    bool headlightsOn = false;

    void show(bool braking, bool reversing);   // called by the controller each frame
    bool brakeLightsOn() const { return braking_; }
    bool reverseLightsOn() const { return reversing_; }
    void ToggleHeadlights();                   // the dashboard's light button

    void onEnable() override;

private:
    static void setAll(const std::vector<eng::SceneObject*>& lamps, bool on);

    bool braking_ = false;
    bool reversing_ = false;
    bool applied_ = false;  // the lamps' objects match the flags above
};

}  // namespace vehicle
