// The row of hearts: heart i (from 0) shows while i is below the chances
// left, so three chances show three hearts and none show at 0 or below.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class HealthbarScript : public eng::Component {
public:
    std::vector<eng::SceneObject*> Hearts;  // designer setting: one heart per chance, in order

    void update() override;  // the hearts for GamePlayController::Chances
};
