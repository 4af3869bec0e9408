// Where the guidance arrow floats: not over the car's roof, where the top
// view would paint it on the car and the chase camera sees it from below,
// but a little way out from the car towards the parking sign, over the road
// the car is about to take. Near the box it has done its work and hides.
// Sits on the arrow's object, before its IndicatorArrow, which then turns
// it towards the sign from there.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class ArrowPlacement : public eng::Component {
public:
    float lead = 3.4f;        // designer setting: ground distance from the car's centre towards the sign
    float height = 1.0f;      // designer setting: above the car's origin
    float hideWithin = 1.6f;  // designer setting: closer than this to the sign the arrow hides
    eng::SceneObject* Shape = nullptr;  // designer setting: the drawn arrow, hidden near the sign

    void start() override;   // finds the sign
    void update() override;  // places the arrow

private:
    eng::SceneObject* sign_ = nullptr;
};
