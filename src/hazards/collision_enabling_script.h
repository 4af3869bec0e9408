// The grace period after a chance-costing hit. One flag, shared by traffic
// and obstacles alike: while it is false, no contact costs a chance. Each
// gameplay scene carries one of these; it opens the flag on its first frame
// and closes the grace period once three seconds of game time have passed.
#pragma once

#include "platform/core/component.h"

namespace eng {
class Engine;
}

class CollisionEnablingScript : public eng::Component {
public:
    static bool CollisionEnabled;  // true: the next costly contact counts; false: the grace period runs
    float time = 0;                // seconds of the running grace period so far

    static constexpr float kGraceSeconds = 3.0f;

    // A counted hit: starts the grace period, takes one chance (no lower
    // bound) and buzzes the device. Callers check CollisionEnabled first.
    static void loseChance(eng::Engine& engine);

    void start() override;   // opens the flag for this scene
    void update() override;  // runs the grace timer
};
