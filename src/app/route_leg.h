// One leg of the autoplay driver's route: where the car is along a polyline
// on the ground and which point it should steer at. Progress only moves on,
// so a leg that passes near itself, or folds straight back on itself where
// a turntable turns the car round, cannot pull the car back to an earlier
// part nor let it skip ahead to a later one.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace app {

class RouteLeg {
public:
    explicit RouteLeg(const std::vector<eng::Vec3>& points);  // the route's points; their heights are dropped

    bool usable() const;      // two distinct points at least
    float length() const;     // along the polyline
    float remaining() const;  // from the progress to the end
    float travelled() const;  // the progress, from the start

    // Moves the progress to the point of the leg nearest the car, looking a
    // few segments ahead; past the end the last segment runs on. A point
    // much further along the leg than in a straight line from the progress
    // (the way back of a fold, run on or passing close by) is not taken.
    void track(glm::vec2 car);

    // The point at a distance along the leg; past either end the end
    // segments run on in a straight line.
    glm::vec2 pointAt(float distance) const;

private:
    std::vector<glm::vec2> points_;
    std::vector<float> distances_;
    std::size_t segment_ = 0;
    float travelled_ = 0;
};

}  // namespace app
