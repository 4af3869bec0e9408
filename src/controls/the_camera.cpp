/*
 * Keeps the angles and the wished distance of an orbit as plain numbers for others to read.
 * start() sets them, then each late tick with a target adds pointer motion and scroll. The limits
 * are applied as the values are taken in, before the two position steps run.
 */
#include "controls/the_camera.h"

#include <algorithm>

#include "controls/helper.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"

namespace {
constexpr int kSecondaryButton = 1;
constexpr float kWheelDeadZone = 0.1f;

// Lower bound first, as a clamp of the engine does: limits set the wrong way
// round give the lower one instead of undefined behaviour.
float clamp(float v, float min, float max) { return std::max(min, std::min(v, max)); }
}  // namespace

void TheCamera::start() {
    // Clamped before the two copies below, so both begin inside the limits.
    Distance = clamp(Distance, DistanceMin, DistanceMax);
    startDistance = Distance;
    desiredDistance = Distance;
    mouseX = 0;
    mouseY = 10;
}

void TheCamera::lateUpdate() {
    if (!TargetLookAt) return;
    HandlePlayerInput();
    CalculateDesiredPosition();
    UpdatePosition();
}

void TheCamera::HandlePlayerInput() {
    const eng::Input& in = engine().input();
    if (in.pointerHeld(kSecondaryButton)) {
        mouseX += in.axis("Mouse X") * X_MouseSensitivity;
        // Subtracted, so a positive vertical reading lowers the elevation: 1 at sensitivity 5
        // takes 10 to 5.
        mouseY -= in.axis("Mouse Y") * Y_MouseSensitivity;
    }
    mouseY = Helper::ClampAngle(mouseY, Y_MinLimit, Y_MaxLimit);
    const float wheel = in.axis("Mouse ScrollWheel");
    // Small readings leave the last wish standing. With Distance 5 and sensitivity 5, a reading of
    // 0.2 asks for 4, while -2 would ask for 15 and is held to 10.
    if (wheel < -kWheelDeadZone || wheel > kWheelDeadZone)
        desiredDistance = clamp(Distance - wheel * MouseWheelMouseSensitivity, DistanceMin, DistanceMax);
}

EXPORT_COMPONENT(TheCamera, [](eng::TypeBuilder<TheCamera>& t) {
    t.field("TargetLookAt", &TheCamera::TargetLookAt);
    t.field("Distance", &TheCamera::Distance);
    t.field("DistanceMin", &TheCamera::DistanceMin);
    t.field("DistanceMax", &TheCamera::DistanceMax);
    t.field("X_MouseSensitivity", &TheCamera::X_MouseSensitivity);
    t.field("Y_MouseSensitivity", &TheCamera::Y_MouseSensitivity);
    t.field("MouseWheelMouseSensitivity", &TheCamera::MouseWheelMouseSensitivity);
    t.field("Y_MinLimit", &TheCamera::Y_MinLimit);
    t.field("Y_MaxLimit", &TheCamera::Y_MaxLimit);
});
