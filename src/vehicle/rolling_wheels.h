// Wheels that roll with the car when nothing else turns them: a traffic car
// on its path, a car moved by a script. Each late tick the distance the car
// moved along its own forward, over the wheel radius, turns every listed
// wheel about its axle (forward travel rolls them forward, backing up rolls
// them back); their steering and place stay as authored. The player's car
// does not need it: its vehicle controller turns the wheels from the
// physics' own wheel state.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class SceneObject;
}

namespace vehicle {

class RollingWheels : public eng::Component {
public:
    // Designer fields.
    std::vector<eng::SceneObject*> wheels;  // the wheel objects; each turns about its own x axis
    float wheelRadius = 0.3f;               // metres from the wheel's centre to the road

    void lateUpdate() override;             // rolls the wheels by the distance moved since the last tick
    float rolledDegrees() const { return degrees_; }  // the wheels' turn so far, 0..360

private:
    bool started_ = false;
    eng::Vec3 last_{0, 0, 0};
    float degrees_ = 0;
    std::vector<eng::Quat> rest_;           // each wheel's authored local rotation
};

}  // namespace vehicle
