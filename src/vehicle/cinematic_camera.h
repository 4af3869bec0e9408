// The cinematic camera of replays: a camera on a crane by the roadside,
// turning to follow the car as it passes, and moving on to a new spot ahead
// of the car once the car is too far (or too close). The spots alternate
// between the car's left and right, so the cuts read like a broadcast.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class SceneObject;
}

namespace vehicle {

class CinematicCamera : public eng::Component {
public:
    eng::SceneObject* target = nullptr;  // the car followed
    float lead = 16;                     // m ahead of the car where a new spot is chosen
    float side = 7;                      // m to the side of the car's path
    float height = 7;                    // m above the car: over walls and parked cars, as a camera crane
    float farthest = 32;                 // m: beyond this the camera cuts to a new spot
    float nearest = 3;                   // m: closer than this it cuts as well

    void setTarget(eng::SceneObject* car) { target = car; hasSpot_ = false; }
    void onEnable() override { hasSpot_ = false; }
    void lateUpdate() override;          // after the car has moved: cut if needed, then look at it

private:
    eng::Vec3 spot_{0, 0, 0};
    bool hasSpot_ = false;
    bool leftSide_ = false;
};

}  // namespace vehicle
