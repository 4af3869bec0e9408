/*
 * Turns the car's movement between late ticks into one roll angle shared by all listed wheels. The
 * first tick only records the starting position and rest rotations; later ticks build each
 * rotation from rest, so rounding errors do not pile up in the wheels.
 */
#include "vehicle/rolling_wheels.h"

#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"

namespace vehicle {

namespace {
// More than this in one tick is a jump (a respawn, a teleport), not travel.
constexpr float kLongestStep = 5.0f;
}  // namespace

void RollingWheels::lateUpdate() {
    const eng::Transform& car = transform();
    const eng::Vec3 at = car.position();
    if (!started_) {
        started_ = true;
        last_ = at;
        rest_.clear();
        // A null wheel still gets an entry, keeping both lists matched by index.
        for (const eng::SceneObject* w : wheels) rest_.push_back(w ? w->transform().localRotation() : eng::Quat(1, 0, 0, 0));
        return;
    }
    const eng::Vec3 moved = at - last_;
    // Stored before the early return, so a jump is skipped once and the next tick measures from
    // the new place.
    last_ = at;
    if (wheelRadius <= 0 || glm::length(moved) > kLongestStep) return;
    const float along = glm::dot(moved, car.forward());
    // With radius 0.3, moving 0.15 forward adds 0.5 radians, about 28.6 degrees.
    degrees_ = std::fmod(degrees_ + glm::degrees(along / wheelRadius), 360.0f);
    if (degrees_ < 0) degrees_ += 360.0f;
    const eng::Quat roll = eng::angleAxis(degrees_, eng::kRight);
    for (std::size_t i = 0; i < wheels.size() && i < rest_.size(); ++i)
        if (wheels[i]) wheels[i]->transform().setLocalRotation(rest_[i] * roll);
}

}  // namespace vehicle

using vehicle::RollingWheels;
EXPORT_COMPONENT(RollingWheels, [](eng::TypeBuilder<RollingWheels>& t) {
    t.field("wheels", &RollingWheels::wheels);
    t.field("wheelRadius", &RollingWheels::wheelRadius);
});
