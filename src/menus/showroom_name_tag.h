// A widget that floats over a vehicle of the showroom: each frame it moves
// its rectangle to where the main camera sees a point above the vehicle,
// and out of sight while that point is behind the camera. The widget keeps
// its size; its children (the name text) move with it.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class ShowroomNameTag : public eng::Component {
public:
    eng::SceneObject* target = nullptr;  // the vehicle
    float height = 2.2f;                 // above the vehicle's origin

    void lateUpdate() override;          // after the cameras have moved
};
