// The dashboard's on-screen steering wheel: grabbed with the primary
// pointer, turned by moving it around the wheel's centre, and turning back
// to the centre on its own once let go. It is also the wheel the player
// sees: while not held it is drawn turned to the steering the vehicle is
// really given (keyboard, pad, tilt, a script), so the one wheel on screen
// always shows what the car does.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vehicle {

class SteeringWheel : public eng::Component {
public:
    // Designer fields.
    eng::Rect rect{0.03f, 0.55f, 0.22f, 0.0f};  // fractions of the screen from the top left; a zero height makes it square; follows the object's RectTransform when it has one
    float maximumAngle = 270;                   // degrees either way at full lock
    float returnSpeed = 360;                    // degrees per second back to the centre when let go
    float deadZone = 12;                        // pixels around the centre where the pointer turns nothing
    bool visible = true;                        // hidden wheels neither draw nor react
    bool interactive = true;                    // false: drawn, but the pointer does not turn it (tilt steering)

    float angle() const { return angle_; }      // degrees; positive counter-clockwise (left)
    bool held() const { return held_; }
    float input() const;                        // steering -1 (left) .. 1 (right)
    void setAngle(float degrees);               // clamped; for scripts and tests
    void showSteer(float steer);                // the vehicle's steering this step, -1..1, drawn while not held
    float drawnAngle() const;                   // degrees the wheel is drawn at; positive counter-clockwise

    void update() override;
    void onGUI() override;
    void onDisable() override;

private:
    void followLayout();                        // rect from the object's RectTransform, when it has one
    eng::Rect pixelRect() const;                // overlay pixels, top-left origin
    float pointerBearing(eng::Vec2 pointer) const;  // degrees clockwise from straight up, around the centre

    float angle_ = 0;
    float shownSteer_ = 0;
    float lastBearing_ = 0;
    bool held_ = false;
};

}  // namespace vehicle
