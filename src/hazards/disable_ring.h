// A simpler ring: it vanishes when the vehicle's root drives through it
// and pays nothing. It wants the tag "Player" exactly, so the vehicle's
// collider parts ("PlayerCollider") pass through without touching it.
#pragma once

#include "platform/core/component.h"

class DisableRing : public eng::Component {
public:
    void onTriggerEnter(eng::Collider& other) override;  // switches its object off
};
