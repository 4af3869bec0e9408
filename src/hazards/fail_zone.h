// On an object tagged "GameOver": the reason the failure dialogs give when
// the player's vehicle ends the level by entering it. A zone without one
// counts as leaving the road.
#pragma once

#include <string>

#include "platform/core/component.h"

class FailZone : public eng::Component {
public:
    static constexpr const char* kLeftTheRoad = "You left the road";  // the reason of a zone without a FailZone

    std::string reason = kLeftTheRoad;  // designer setting: what the dialogs say
};
