// A soft dark patch on the ground under a car, drawn at every quality level
// (sun shadows come and go with the quality; this one always anchors the car
// to the road). It sits on its own child of the car, with a Renderer whose
// material paints the "shadow" pattern, and follows the wheels: each late
// tick it lies where the four tyres touch the ground, so it stays on the road
// while the body rises and dips on its springs.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

namespace vehicle {

class ContactShadow : public eng::Component {
public:
    // Designer fields.
    std::vector<eng::SceneObject*> wheels;  // the wheel objects, at the wheel centres
    float wheelRadius = 0.31f;              // from a wheel's centre to where it meets the ground
    float lift = 0.02f;                     // above the ground, so the road does not hide it

    void lateUpdate() override;             // moves onto the ground under the wheels
};

}  // namespace vehicle
