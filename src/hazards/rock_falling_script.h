// A rock held up until the vehicle comes near: then gravity takes it, its
// collider joins in and its sound plays. There is no once-only guard: every
// frame the vehicle is nearer than Distance starts one more sound sequence,
// so the sound goes on while the vehicle stays near. The scene starts the
// rock with gravity off, its collider disabled and its sound source
// disabled (a source that plays whenever it is enabled).
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class RockFallingScript : public eng::Component {
public:
    eng::SceneObject* PlayerVehicle = nullptr;  // overwritten on the first frame with the object tagged "Player"
    int Distance = 0;                           // the vehicle nearer than this drops the rock; 0 never does

    static constexpr float kSoundSeconds = 5;   // each sequence keeps the source enabled this long

    void start() override;     // finds the vehicle
    void update() override;    // the drop test
    eng::Routine PlaySound();  // enables the sound source, waits, disables it
};
