// Sits on a gate and remembers the vehicle; the gate's moving is done by
// its BarrierScript and its animations.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class OpenGateScript : public eng::Component {
public:
    eng::SceneObject* PlayerVehicle = nullptr;  // the object tagged "Player", found on the first frame

    void start() override;
};
