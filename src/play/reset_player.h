// The save-me reset, on the gameplay interface object: the save-me button
// puts the vehicle back at the last checkpoint passed, facing that
// checkpoint's look-at point. The button is hidden until a reset point
// exists (after the first checkpoint) and then stays shown.
//
// The gameplay scene holds five vehicles and keeps one, so a scene may
// leave `Player` unassigned: the reset then takes the vehicle in play, the
// active object tagged "Player", when it is pressed.
#pragma once

#include "platform/core/component.h"

namespace eng {
class Rigidbody;
class SceneObject;
}  // namespace eng

class ResetPlayer : public eng::Component {
public:
    eng::SceneObject* ResetPoint = nullptr;  // where the vehicle is put back; set by the checkpoints
    eng::SceneObject* LookAt = nullptr;      // what the vehicle faces after a reset; set with ResetPoint
    eng::SceneObject* Player = nullptr;      // designer setting: the vehicle (none: the one tagged "Player")
    eng::Rigidbody* rb = nullptr;            // the vehicle's body, taken on the first frame
    eng::SceneObject* SaveMeBtn = nullptr;   // designer setting: the save-me button

    void ResetPlayerNow();  // the save-me button

    void start() override;   // takes the body, hides the button
    void update() override;  // shows the button once there is a reset point
};
