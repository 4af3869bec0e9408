// An arrow that keeps pointing at the object "ParkingSign".
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class IndicatorArrow : public eng::Component {
public:
    eng::SceneObject* Target = nullptr;  // looked up on the first frame: "ParkingSign"

    void start() override;
    void update() override;  // turns to look at the target
};
