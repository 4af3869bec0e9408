// Spins its object (a rotor, a fan, windmill sails) about one of its own
// axes by `speed` degrees every frame, whatever the frame time.
#pragma once

#include "platform/core/component.h"

class RotorsRotate : public eng::Component {
public:
    enum RotateAround : int { Around_X = 0, Around_Y = 1, Around_Z = 2 };  // the local axis

    float speed = 0;                 // degrees per frame
    RotateAround Around = Around_X;  // any other value turns nothing

    void update() override;  // one frame's turn
};
