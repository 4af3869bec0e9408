// The trigger volume in a parking box. It tells the vehicle's rear from
// its front by tag alone: a collider on an object tagged "Player" (the
// vehicle's root) is the rear, one tagged "PlayerCollider" a front part.
// Where the volume sits decides which part reaches it first.
#pragma once

#include "platform/core/component.h"

class ReverseCheck : public eng::Component {
public:
    void onTriggerStay(eng::Collider& other) override;  // sets isReverse or isFrontParking
    void onTriggerExit(eng::Collider& other) override;  // any collider leaving clears both
};
