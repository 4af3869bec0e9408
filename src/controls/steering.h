// The on-screen steering wheel in the bottom-left corner of the level. The
// player grabs it with the primary pointer and turns it by moving around
// its tracking centre; let go, it turns back to the centre at a fixed
// speed. It only shows a wheel that follows the finger: the vehicle steers
// by the vehicle package's own controls, chosen by ChangeSteerType.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

class Steering : public eng::Component {
public:
    // Designer fields.
    float maximumAngle = 500;                 // degrees either way; more than one full turn
    float wheelSize = 290;                    // kept for the designers; the size follows the screen width
    eng::Vec2 deltaPivot{0, 0};               // added to the square's centre to give the drawing pivot
    float wheelFreeSpeed = 200;               // degrees per second back to the centre
    std::string wheelTexture = "steering_wheel";  // overlay texture of the wheel
    bool drawWheel = true;                    // false: tracks the finger only, the dashboard's wheel is the one drawn

    // State, readable by scripts.
    float wheelAngle = 0;                     // degrees; positive counter-clockwise (left)
    bool wheelBeingHeld = false;              // a drag on the wheel is in progress
    eng::Rect wheelPosition;                  // the wheel's square, overlay pixels (top-left origin)
    eng::Vec2 wheelCenter{0, 0};              // the tracking centre, pointer pixels (bottom-left origin)
    float wheelTempAngle = 0;                 // pointer angle from straight up in the drag's previous tick
    int w = 0, h = 0;                         // screen size taken on the first frame

    void start() override;   // lays the wheel out from the screen size
    void update() override;  // grab, turn, release, return to centre
    void onGUI() override;   // draws the wheel turned, while the level is on screen and drawWheel holds

private:
    float pointerAngle(eng::Vec2 pointer) const;  // 0..180 degrees between straight up and the pointer
    bool insideWheel(eng::Vec2 pointer) const;    // left and top edges in, right and bottom out
};
