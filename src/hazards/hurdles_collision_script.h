// An obstacle (barrier, cone, wall): the player's vehicle running into it
// costs one chance, unless the grace period of an earlier hit is still on.
// Only the start of a contact counts, so resting against it costs one.
#pragma once

#include "platform/core/component.h"

class HurdlesCollisionScript : public eng::Component {
public:
    void onCollisionEnter(const eng::Collision& collision) override;  // the obstacle rule
};
