// The chase camera: follows its target vehicle from behind at a distance
// and a height, with smoothing. In reverse gear type it swings round to
// the front and looks back along the reversing car. It turns only while
// the stored "carspeed" is at least 4 km/h, so a car that stands or creeps
// keeps the view it has.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

namespace vehicle {

class ChaseCamera : public eng::Component {
public:
    // Designer fields.
    eng::SceneObject* target = nullptr;  // the vehicle to follow
    float distance = 6.5f;               // behind the target, along the camera's heading
    float height = 2.4f;                 // above the target's origin
    float lookAtHeight = 0.8f;           // the point looked at, above the target's origin
    float rotationDamping = 3.0f;        // heading: share of the remaining turn per second
    float heightDamping = 3.0f;          // height: share of the remaining climb per second
    int minTurnSpeed = 4;                // km/h ("carspeed") from which the camera turns

    void setTarget(eng::SceneObject* vehicle) { target = vehicle; }
    float wantedHeading() const;         // degrees: the target's heading, plus 180 in reverse gear type
    float heading() const;               // degrees: where the camera looks now, about the vertical

    void lateUpdate() override;  // also widens the camera's view on a screen held upright (portrait_view.h)

private:
    float landscapeFieldOfView_ = -1;  // the camera's own field of view, taken at the first late tick
};

float headingOf(const eng::SceneObject& object);  // degrees of an object's forward about the vertical, 0 = +z

}  // namespace vehicle
