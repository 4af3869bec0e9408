// An orbit camera's bookkeeping: swing and elevation angles from the
// pointer while the secondary button is held, and the distance the scroll
// wheel asks for. It never moves its object (its position steps do nothing).
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class TheCamera : public eng::Component {
public:
    // Designer fields.
    eng::SceneObject* TargetLookAt = nullptr;  // the orbit centre; nothing happens while unset
    float Distance = 5;                        // current distance
    float DistanceMin = 3;
    float DistanceMax = 10;
    float X_MouseSensitivity = 5;              // degrees of swing per unit of horizontal motion
    float Y_MouseSensitivity = 5;              // degrees of elevation per unit of vertical motion
    float MouseWheelMouseSensitivity = 5;      // distance per unit of scroll
    float Y_MinLimit = -40;                    // elevation limits, degrees
    float Y_MaxLimit = 80;

    void start() override;       // clamps the distance, angles to their resting values
    void lateUpdate() override;  // takes the pointer and the wheel

    float swing() const { return mouseX; }                  // degrees
    float elevation() const { return mouseY; }              // degrees
    float wantedDistance() const { return desiredDistance; }

private:
    void HandlePlayerInput();
    void CalculateDesiredPosition() {}  // the orbit is not computed: the camera stays put
    void UpdatePosition() {}

    float mouseX = 0;
    float mouseY = 0;
    float startDistance = 0;
    float desiredDistance = 0;
};
