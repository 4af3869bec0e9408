/*
 * Spends two budgets a frame, travel distance and degrees of turn, on moving the vehicle between
 * waypoints. The first update with a vehicle and two waypoints places it; later ones read its
 * position back but keep the heading in yaw_, so a rotation set from outside is overwritten. The
 * pose is written once, after the loop.
 */
#include "hazards/path_of_vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace {
// The heading that faces along a ground direction (+z is 0, +x is 90).
float headingOf(eng::Vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
}  // namespace

eng::Vec3 PathOfVehicle::waypoint(std::size_t i) const { return transform().transformPoint(waypoints[i]); }

void PathOfVehicle::placeAtStart() {
    placed_ = true;
    next_ = 1;
    direction_ = 1;
    yaw_ = headingOf(waypoint(1) - waypoint(0));
    vehicle->transform().setPositionAndRotation(waypoint(0), eng::fromEuler({0, yaw_, 0}));
}

void PathOfVehicle::advance() {
    const std::size_t n = waypoints.size();
    if (loop) {
        next_ = (next_ + 1) % n;
        return;
    }
    // Reversing before the step keeps the index in range: with three waypoints next_ runs 1, 2, 1,
    // 0, 1.
    if ((direction_ > 0 && next_ + 1 >= n) || (direction_ < 0 && next_ == 0)) direction_ = -direction_;
    next_ = direction_ > 0 ? next_ + 1 : next_ - 1;
}

void PathOfVehicle::update() {
    if (!vehicle || vehicle->destroyed() || waypoints.size() < 2) return;
    if (!placed_) placeAtStart();

    const float dt = engine().time().deltaTime();
    // Kilometres per hour over 3.6 gives metres per second: 36 becomes 10.
    float travel = speed / 3.6f * dt;
    float turn = turnSpeed * dt;
    eng::Vec3 at = vehicle->transform().position();
    // A frame may pass several close waypoints; the bound keeps a bad path from spinning here.
    for (std::size_t hops = 0; hops <= waypoints.size() && travel > 0; ++hops) {
        eng::Vec3 to = waypoint(next_) - at;
        const float gap = glm::length(to);
        // So small a gap gives no dependable heading and could divide by zero below, so the
        // waypoint counts as reached.
        if (gap < 1e-4f) {
            advance();
            continue;
        }
        const bool backing = !loop && direction_ < 0;
        const float wanted = headingOf(backing ? -to : to);
        const float off = eng::deltaAngle(yaw_, wanted);
        const float step = std::clamp(off, -turn, turn);
        yaw_ += step;
        turn -= std::abs(step);
        // Judged after this frame's turn: 90 degrees off with a step of 2 leaves 88, so it waits;
        // 41 off leaves 39, so it moves.
        if (std::abs(off - step) > kTurnOnTheSpot) break;
        const float move = std::min(travel, gap);
        at += to * (move / gap);
        travel -= move;
        if (move >= gap) advance();
    }
    vehicle->transform().setPositionAndRotation(at, eng::fromEuler({0, yaw_, 0}));
}

EXPORT_COMPONENT(PathOfVehicle, [](eng::TypeBuilder<PathOfVehicle>& t) {
    t.field("vehicle", &PathOfVehicle::vehicle);
    t.field("waypoints", &PathOfVehicle::waypoints);
    t.field("speed", &PathOfVehicle::speed);
    t.field("loop", &PathOfVehicle::loop);
    t.field("turnSpeed", &PathOfVehicle::turnSpeed);
});
