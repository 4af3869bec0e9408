// A level's route for the autoplay driver, laid down by the level designer:
// the points the car's centre passes driving forwards from the start, then
// the points it passes backing into the parking box, the last one being
// the box's centre. Points are in the route object's own frame, so a route
// moves and turns with its level.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace app {

class DriveRoute : public eng::Component {
public:
    std::vector<eng::Vec3> forward;  // driving forwards, from near the start
    std::vector<eng::Vec3> reverse;  // backing in, from where the forward leg stops to the box's centre
    float cruiseSpeed = 14;          // km/h on the forward leg's straights
    float reverseSpeed = 6;          // km/h backing in

    std::vector<eng::Vec3> worldPoints(const std::vector<eng::Vec3>& points) const;  // in world space
};

}  // namespace app
