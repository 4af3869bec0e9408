// Holds its camera a fixed height straight above a target (the minimap view
// of the car). Only the position follows; a camera pointed straight down
// stays pointed down.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class MiniMapCameraFollow : public eng::Component {
public:
    eng::SceneObject* Target = nullptr;  // what the minimap follows
    float Height = 0;                    // units above the target

    void update() override;  // straight above the target, no lag
};
