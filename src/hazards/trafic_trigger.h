// Switches a traffic vehicle and its path on when the player comes within
// TriggerDistance of this point, and off again once the player is more than
// 20 units beyond that; in between nothing changes. Both start switched off.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class TraficTrigger : public eng::Component {
public:
    eng::SceneObject* PlayerBus = nullptr;       // overwritten on the first frame with the object tagged "Player"
    int TriggerDistance = 0;                     // switch-on distance, in scene units
    eng::SceneObject* TriggerVehicle = nullptr;  // the traffic vehicle
    eng::SceneObject* PathOfVehicle = nullptr;   // the object holding its path

    static constexpr float kSwitchOffMargin = 20;  // beyond TriggerDistance, before the traffic goes

    void start() override;        // finds the player, switches the traffic off
    void fixedUpdate() override;  // the distance test
};
