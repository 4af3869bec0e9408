// A display camera that circles its target at 20 degrees a second of game
// time about the world's up axis. Position and facing both turn, so a
// camera looking at the target keeps looking at it.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class camerarotation : public eng::Component {
public:
    eng::SceneObject* target = nullptr;  // the centre of the circle

    void update() override;  // turns by 20 degrees a second

    static constexpr float kDegreesPerSecond = 20;
};
