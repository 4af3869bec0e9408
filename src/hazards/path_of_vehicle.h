// Drives a traffic vehicle along a path of waypoints at a set speed,
// looping or back and forth, while the path's object is active (a
// TraficTrigger switches both on and off; the vehicle carries on from
// where it was). The vehicle is meant to have a frozen (kinematic) body:
// it follows its transform, pushes the player's car and is never pushed.
//
// The vehicle turns towards where it goes at up to turnSpeed and waits on
// the spot for sharp turns. Back and forth, it backs along the path on the
// way back instead of turning round.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class SceneObject;
}

class PathOfVehicle : public eng::Component {
public:
    eng::SceneObject* vehicle = nullptr;  // the vehicle it drives; its root stands on the path
    std::vector<eng::Vec3> waypoints;     // in this object's frame; two at least
    float speed = 20;                     // km/h
    bool loop = true;                     // after the last waypoint on to the first; false: back and forth
    float turnSpeed = 120;                // degrees per second at most

    static constexpr float kTurnOnTheSpot = 40;  // degrees off its way: it turns before it moves on

    void update() override;  // one frame's drive

    eng::Vec3 waypoint(std::size_t i) const;  // in the world
    std::size_t nextWaypoint() const { return next_; }

private:
    void placeAtStart();
    void advance();

    bool placed_ = false;
    std::size_t next_ = 1;  // the waypoint it drives to
    int direction_ = 1;     // back and forth: 1 out along the path, -1 on the way back
    float yaw_ = 0;         // heading, degrees about the vertical
};
