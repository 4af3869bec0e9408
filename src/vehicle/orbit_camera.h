// The orbit camera: circles its target at a distance, turned by dragging
// with the mouse or one finger, and zoomed by the scroll wheel or a pinch.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

namespace vehicle {

class OrbitCamera : public eng::Component {
public:
    // Designer fields.
    eng::SceneObject* target = nullptr;  // what to circle
    float distance = 9;                  // from the target's focus point
    float minDistance = 4;
    float maxDistance = 20;
    float focusHeight = 0.8f;            // above the target's origin
    float xSpeed = 5;                    // degrees of heading per unit of pointer motion ("Mouse X")
    float ySpeed = 3;                    // degrees of pitch per unit of pointer motion ("Mouse Y")
    float touchSpeed = 0.3f;             // degrees per pixel of finger motion
    float minPitch = 5;                  // degrees
    float maxPitch = 80;
    float zoomSpeed = 2;                 // units of distance per scroll step

    void setTarget(eng::SceneObject* object) { target = object; }
    float yaw() const { return yaw_; }   // degrees
    float pitch() const { return pitch_; }

    void onEnable() override;
    void lateUpdate() override;

private:
    float yaw_ = 0;
    float pitch_ = 20;
    float lastPinch_ = -1;
};

}  // namespace vehicle
