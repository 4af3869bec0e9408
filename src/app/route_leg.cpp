#include "app/route_leg.h"

#include <algorithm>
#include <limits>

namespace app {

RouteLeg::RouteLeg(const std::vector<eng::Vec3>& points) {
    for (const eng::Vec3& p : points) {
        const glm::vec2 q{p.x, p.z};
        if (points_.empty() || glm::length(q - points_.back()) > 1e-3f) points_.push_back(q);
    }
    distances_.push_back(0);
    for (std::size_t i = 1; i < points_.size(); ++i)
        distances_.push_back(distances_.back() + glm::length(points_[i] - points_[i - 1]));
}

bool RouteLeg::usable() const { return points_.size() >= 2; }

float RouteLeg::length() const { return distances_.back(); }

float RouteLeg::remaining() const { return length() - travelled_; }

float RouteLeg::travelled() const { return travelled_; }

void RouteLeg::track(glm::vec2 car) {
    // Ahead along the leg by much more than in a straight line is a way
    // that has folded back past the car, not one it has driven.
    constexpr float kDetourSlack = 2;  // m
    const float from = travelled_;
    const glm::vec2 here = pointAt(from);
    float best = std::numeric_limits<float>::max();
    const std::size_t last = points_.size() - 2;
    for (std::size_t i = segment_; i <= std::min(last, segment_ + 3); ++i) {
        const glm::vec2 a = points_[i], d = points_[i + 1] - a;
        const float len = distances_[i + 1] - distances_[i];
        float t = glm::dot(car - a, d) / (len * len);
        t = std::max(t, 0.0f);
        // Only the segment the car is on runs on past the leg's end. A last
        // segment further ahead that folds back over the way still to go
        // would otherwise take the car's spot as the leg's finish.
        if (i < last || segment_ < last) t = std::min(t, 1.0f);
        // A point behind the progress counts as the progress itself, so
        // that a leg folding back on itself (a turntable turning the car
        // round) neither pulls the car back nor hides the way on.
        if (distances_[i] + t * len < travelled_) {
            if (i < last && distances_[i + 1] < travelled_) continue;
            t = (travelled_ - distances_[i]) / len;
        }
        const glm::vec2 point = a + d * t;
        const float ahead = distances_[i] + t * len - from;
        if (ahead > kDetourSlack && ahead > glm::length(point - here) + kDetourSlack) continue;
        const float gap = glm::length(point - car);
        if (gap < best) {
            best = gap;
            segment_ = i;
            travelled_ = from + ahead;
        }
    }
}

glm::vec2 RouteLeg::pointAt(float distance) const {
    std::size_t i = 0;
    while (i + 2 < points_.size() && distances_[i + 1] < distance) ++i;
    const float len = distances_[i + 1] - distances_[i];
    return points_[i] + (points_[i + 1] - points_[i]) * ((distance - distances_[i]) / len);
}

}  // namespace app
