/*
 * Places the camera on a sphere around its target after the tick's other updates. Enabling takes
 * heading and pitch from the current pose; each late update then changes them from touches or,
 * with no finger down, from the mouse, limits them and rebuilds the whole pose. The pose comes
 * only from the stored angles, the distance and the target, so a transform written from elsewhere
 * is overwritten while a target is set.
 */
#include "vehicle/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/core/scene_object.h"

namespace vehicle {

namespace {

// Pitch as a signed angle: Euler angles come back in [0, 360).
float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

void OrbitCamera::onEnable() {
    // Start from where the camera already looks, so switching views does not jump.
    const eng::Vec3 e = transform().eulerAngles();
    yaw_ = e.y;
    // An Euler pitch of 350 becomes -10 and is then raised to minPitch; without the signed step it
    // would clamp to maxPitch instead.
    pitch_ = std::clamp(signedAngle(e.x), minPitch, maxPitch);
    // A negative spread means no pinch is in progress.
    lastPinch_ = -1;
}

void OrbitCamera::lateUpdate() {
    if (!target || target->destroyed()) return;
    const eng::Input& in = engine().input();
    const auto& touches = in.touches();
    if (touches.size() == 1) {
        // Dropping to one finger ends the pinch, so a later second finger starts from a fresh
        // spread.
        lastPinch_ = -1;
        if (touches[0].phase == eng::TouchPhase::Moved) {
            yaw_ += touches[0].deltaPosition.x * touchSpeed;
            pitch_ -= touches[0].deltaPosition.y * touchSpeed;
        }
    } else if (touches.size() >= 2) {
        const float spread = glm::length(touches[0].position - touches[1].position);
        // The first two-finger tick only records the spread. After that, fingers moving 50 pixels
        // further apart bring the camera 1 unit closer.
        if (lastPinch_ >= 0) distance -= (spread - lastPinch_) * 0.02f;
        lastPinch_ = spread;
    } else {
        lastPinch_ = -1;
        if (in.pointerHeld(0)) {
            yaw_ += in.axis("Mouse X") * xSpeed;
            pitch_ -= in.axis("Mouse Y") * ySpeed;
        }
        distance -= in.axis("Mouse ScrollWheel") * zoomSpeed;
    }
    // Limits apply on every tick, so a distance or limit changed from outside takes effect without
    // any input.
    pitch_ = std::clamp(pitch_, minPitch, maxPitch);
    yaw_ = std::fmod(yaw_, 360.0f);
    distance = std::clamp(distance, minDistance, maxDistance);

    const eng::Quat rotation = eng::fromEuler({pitch_, yaw_, 0});
    const eng::Vec3 focus = target->transform().position() + eng::Vec3(0, focusHeight, 0);
    // Backing away from the focus along the view direction keeps the focus in the centre of the
    // view.
    transform().setPositionAndRotation(focus - rotation * eng::kForward * distance, rotation);
}

}  // namespace vehicle

using vehicle::OrbitCamera;
EXPORT_COMPONENT(OrbitCamera, [](eng::TypeBuilder<OrbitCamera>& t) {
    t.field("target", &OrbitCamera::target);
    t.field("distance", &OrbitCamera::distance);
    t.field("minDistance", &OrbitCamera::minDistance);
    t.field("maxDistance", &OrbitCamera::maxDistance);
    t.field("focusHeight", &OrbitCamera::focusHeight);
    t.field("xSpeed", &OrbitCamera::xSpeed);
    t.field("ySpeed", &OrbitCamera::ySpeed);
    t.field("touchSpeed", &OrbitCamera::touchSpeed);
    t.field("minPitch", &OrbitCamera::minPitch);
    t.field("maxPitch", &OrbitCamera::maxPitch);
    t.field("zoomSpeed", &OrbitCamera::zoomSpeed);
});
