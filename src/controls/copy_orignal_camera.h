// Gives the camera on its own object the field of view of another camera,
// every frame (a second camera drawn over the main one keeps its zoom).
#pragma once

#include "platform/core/component.h"

namespace eng {
class Camera;
}

class copyOrignalCamera : public eng::Component {
public:
    eng::Camera* orignalCamera = nullptr;  // whose field of view to take

    void update() override;  // copies the field of view
};
