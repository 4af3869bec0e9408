// Placed in a scene, re-creates the ad manager's ad objects each time that
// scene loads: a fresh top banner, interstitial and medium rectangle, and
// network B initialised again. It also puts the time scale back to 1.
#pragma once

#include "platform/core/component.h"

class adInitialize : public eng::Component {
public:
    void awake() override;  // the bootstrap, once, on creation
};
