// A ring driven through pops: the ring takes itself away the moment the car
// passes, so in its place a copy of its hoop swells and is gone, a pop
// sounds (beside the ding every ring in order plays) and a short burst of
// light flies from the opening. Sits on the ring, beside its RingScript.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class SceneObject;
}  // namespace eng

class RingPop : public eng::Component {
public:
    eng::SceneObject* Hoop = nullptr;  // designer setting: the hoop whose copy swells
    float seconds = 0.35f;             // designer setting: the swell
    float swell = 1.35f;               // designer setting: the copy's largest scale

    bool popped = false;  // the ring has popped in this level

    void onDisable() override;  // a ring reached goes away: the pop
};

class RingPopEcho : public eng::Component {  // the swelling copy of a popped hoop, with the pop's sound; made by RingPop
public:
    float seconds = 0.35f;
    float swell = 1.35f;
    eng::Vec3 startScale{1, 1, 1};

    void update() override;  // swells, then goes

private:
    float since_ = 0;
};
