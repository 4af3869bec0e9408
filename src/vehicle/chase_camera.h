// The chase camera: follows its target vehicle from behind at a distance
// and a height, with smoothing. In reverse gear type it swings round to
// the front and looks back along the reversing car. It turns only while
// the stored "carspeed" is at least 4 km/h, so a car that stands or creeps
// keeps the view it has.
//
// It never looks through a collider: a sphere cast from the point it looks
// at towards where it wants to be finds the first wall, pole or car in
// between, and the camera comes in to stand clear of it; with the way free
// again it eases back out to its distance.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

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
    float clearance = 0.35f;             // radius kept free around the camera (the sphere cast's)
    float closestDistance = 1.0f;        // from the point looked at, however close a collider stands
    float easeOutRate = 2.0f;            // share of the way back out per second once the way is free

    void setTarget(eng::SceneObject* vehicle) { target = vehicle; }
    float wantedHeading() const;         // degrees: the target's heading, plus 180 in reverse gear type
    float heading() const;               // degrees: where the camera looks now, about the vertical
    float reach() const { return reach_; }  // distance from the point looked at now; below the wanted one while pulled in

    void jolt(float metres);             // a short, light knock (a hit): the view shakes by up to this and settles
    float joltNow() const { return joltLeft_ > 0 ? joltSize_ : 0.0f; }  // the knock still running, metres

    void lateUpdate() override;  // also widens the camera's view on a screen held upright (portrait_view.h)

private:
    float freeReach(eng::Vec3 from, eng::Vec3 direction, float wanted) const;  // how far the camera may stand

    float landscapeFieldOfView_ = -1;  // the camera's own field of view, taken at the first late tick
    float reach_ = -1;  // -1 until the first late tick
    float joltSize_ = 0;  // metres, at the knock's start
    float joltLeft_ = 0;  // seconds of it left
};

float headingOf(const eng::SceneObject& object);  // degrees of an object's forward about the vertical, 0 = +z

}  // namespace vehicle
