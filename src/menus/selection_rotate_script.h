// Turns its object by one degree about its own vertical axis every frame:
// the slowly turning stand under a menu's car. The speed follows the frame
// rate (60 frames a second make six seconds a turn).
#pragma once

#include "platform/core/component.h"

class SelectionRotateScript : public eng::Component {
public:
    void update() override;  // one degree more about the local up axis
};
