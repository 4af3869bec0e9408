/*
 * Each late tick turns a heading and eases a height, builds from them the spot it wants behind the
 * target, and then stands on the line from the looked-at point to that spot, as far out as the
 * current reach allows. Heading and height are read back from the camera's own transform, so the
 * smoothing continues from wherever the last tick left it, while reach and knock live in members.
 * A jolt() call only arms the knock; lateUpdate() plays it out.
 */
#include "vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "vehicle/portrait_view.h"
#include "vehicle/shared_controls.h"

namespace vehicle {

namespace {
constexpr float kJoltSeconds = 0.25f;
}  // namespace

// With x before z in atan2, +z gives 0 and +x gives 90 degrees. A forward pointing straight up or
// down has no direction along the ground, so the euler yaw stands in.
float headingOf(const eng::SceneObject& object) {
    const eng::Vec3 f = object.transform().forward();
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return object.transform().eulerAngles().y;
    return glm::degrees(std::atan2(f.x, f.z));
}

// Without a target this answers the present heading, so no turn is asked for. The sum is not
// wrapped: 270 in reverse gives 450.
float ChaseCamera::wantedHeading() const {
    if (!target) return heading();
    const float h = headingOf(*target);
    return controls::gearType == controls::kGearReverse ? h + 180.0f : h;
}

float ChaseCamera::heading() const { return headingOf(gameObject()); }

void ChaseCamera::lateUpdate() {
    if (!target || target->destroyed()) return;
    const float dt = engine().time().deltaTime();
    const eng::Vec3 focus = target->transform().position();

    float heading = this->heading();
    if (engine().store().getInt(keys::carspeed) >= minTurnSpeed)
        heading = eng::lerpAngle(heading, wantedHeading(), rotationDamping * dt);
    const float wantedY = focus.y + height;
    // The cap at 1 stops a long frame from overshooting: at 3 per second, a 0.5 s frame would
    // otherwise cover 1.5 times the climb.
    const float y = transform().position().y + (wantedY - transform().position().y) * std::min(1.0f, heightDamping * dt);

    const eng::Vec3 back = eng::angleAxis(heading, eng::kUp) * eng::kForward * distance;
    if (auto* camera = gameObject().getComponent<eng::Camera>()) {
        // Taken only once, because the field of view is overwritten below and a later reading
        // would already be adjusted.
        if (landscapeFieldOfView_ < 0) landscapeFieldOfView_ = camera->fieldOfView;
        const float aspect = static_cast<float>(engine().screenWidth()) / static_cast<float>(engine().screenHeight());
        camera->fieldOfView = portraitFieldOfView(landscapeFieldOfView_, aspect);
    }
    eng::Vec3 wanted = focus - back;
    wanted.y = y;
    const eng::Vec3 look = focus + eng::Vec3(0, lookAtHeight, 0);
    const eng::Vec3 offset = wanted - look;
    const float full = glm::length(offset);
    // With the wanted spot on the looked-at point there is no direction to divide out, so the
    // rotation is left alone.
    if (full < 1e-4f) {
        transform().setPosition(wanted);
        return;
    }
    const eng::Vec3 direction = offset / full;
    const float free = freeReach(look, direction, full);
    if (reach_ < 0) reach_ = full;
    // Easing before the cap makes pulling in immediate and moving out gradual. With full 6 and
    // free 2 the reach drops to 2 at once; when the way clears, a 0.02 s tick at rate 2 adds 4% of
    // the missing 4, giving 2.16.
    reach_ += (full - reach_) * std::min(1.0f, easeOutRate * dt);  // out again, gently
    reach_ = std::min(reach_, free);                               // but never past what stands in the way
    eng::Vec3 knock{0, 0, 0};
    if (joltLeft_ > 0) {
        // A few quick swings that die away: felt, never confusing.
        joltLeft_ = std::max(0.0f, joltLeft_ - dt);
        const float left = joltLeft_ / kJoltSeconds;
        const float phase = (kJoltSeconds - joltLeft_) * 55.0f;
        knock = eng::Vec3(std::sin(phase) * 0.6f, std::cos(phase * 1.3f), 0) * (joltSize_ * left);
        knock = transform().rotation() * knock;
    }
    transform().setPosition(look + direction * reach_ + knock);
    transform().lookAt(look);
}

// A weaker knock during a running one keeps the larger size but restarts the time; a negative size
// counts as zero.
void ChaseCamera::jolt(float metres) {
    joltSize_ = std::max(joltLeft_ > 0 ? joltSize_ : 0.0f, std::max(0.0f, metres));
    joltLeft_ = kJoltSeconds;
}

// Needs a non-null target, whose own body is ignored because the cast starts at the vehicle. The
// inner min keeps the clamp's lower bound from exceeding its upper one when wanted is below
// closestDistance.
float ChaseCamera::freeReach(eng::Vec3 from, eng::Vec3 direction, float wanted) const {
    eng::QueryFilter filter;
    filter.ignoreBody = target->getComponent<eng::Rigidbody>();
    const auto hit = engine().physics().sphereCast(from, clearance, direction, wanted, filter);
    if (!hit) return wanted;
    return std::clamp(hit->distance, std::min(closestDistance, wanted), wanted);
}

}  // namespace vehicle

using vehicle::ChaseCamera;
EXPORT_COMPONENT(ChaseCamera, [](eng::TypeBuilder<ChaseCamera>& t) {
    t.field("target", &ChaseCamera::target);
    t.field("distance", &ChaseCamera::distance);
    t.field("height", &ChaseCamera::height);
    t.field("lookAtHeight", &ChaseCamera::lookAtHeight);
    t.field("rotationDamping", &ChaseCamera::rotationDamping);
    t.field("heightDamping", &ChaseCamera::heightDamping);
    t.field("minTurnSpeed", &ChaseCamera::minTurnSpeed);
    t.field("clearance", &ChaseCamera::clearance);
    t.field("closestDistance", &ChaseCamera::closestDistance);
    t.field("easeOutRate", &ChaseCamera::easeOutRate);
});
