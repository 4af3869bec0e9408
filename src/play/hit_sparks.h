// A hit the player feels: when the car strikes something solid hard
// enough, a few sparks fly from the contact point and the chase camera
// gives a short, light jolt. Ground contacts never count. Sits on the
// vehicle's root, whose body reports the contacts.
#pragma once

#include "platform/core/component.h"

class HitSparks : public eng::Component {
public:
    float minSpeed = 1.5f;     // designer setting: m/s of closing speed that makes sparks
    float quietSeconds = 0.3f; // designer setting: after a burst, contacts make none for this long
    float joltPerSpeed = 0.025f;  // designer setting: camera jolt (m) per m/s of closing speed
    float maxJolt = 0.22f;        // designer setting: m

    int bursts = 0;  // sparks thrown in this level

    void update() override;
    void onCollisionEnter(const eng::Collision& collision) override;

private:
    float sinceBurst_ = 1e9f;
};
