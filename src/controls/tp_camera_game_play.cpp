#include "controls/tp_camera_game_play.h"

#include <algorithm>

#include "controls/helper.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/core/scene_object.h"

namespace {

constexpr float kYawOffset = 130;  // degrees the resting view is swung round from the world's forward

// Left and bottom edges inside, right and top edges outside.
bool contains(const eng::Rect& r, eng::Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

void TPCameraGamePlay::start() {
    // Limits set the wrong way round give the lower one rather than undefined behaviour.
    Distance = std::max(DistanceMin, std::min(Distance, DistanceMax));
    startDistance = Distance;
    desiredDistance = Distance;
    preOccludedDistance = Distance;
    mouseX = 0;
    mouseY = 10;
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    CameraChangeRect = {0.25f * w, 0, 0.5f * w, h};
}

void TPCameraGamePlay::update() {
    if (Once) {
        Once = false;
        if (eng::SceneObject* player = engine().findWithTag("Player")) TargetLookAt = player;
    }
    const eng::Input& in = engine().input();
    // Any finger counts: one going down outside the middle, or any lifting, ends the drag.
    for (const eng::Touch& touch : in.touches()) {
        if (touch.phase == eng::TouchPhase::Began) {
            if (contains(CameraChangeRect, touch.position)) {
                firstTouch = true;
                mouseDeltaX = in.axis("Mouse X");
                mouseDeltaY = in.axis("Mouse Y");
                ChangeCameraRot = true;
            } else {
                ChangeCameraRot = false;
            }
        }
        if (touch.phase == eng::TouchPhase::Ended) ChangeCameraRot = false;
    }
}

void TPCameraGamePlay::lateUpdate() {
    if (!TargetLookAt) return;
    HandlePlayerInput();
    CalculateDesiredPosition();
}

void TPCameraGamePlay::HandlePlayerInput() {
    if (ChangeCameraRot) {
        // Towards where the previous late tick aimed, before this tick's motion.
        UpdatePosition();
        const eng::Input& in = engine().input();
        const float x = in.axis("Mouse X");
        const float y = in.axis("Mouse Y");
        if (firstTouch) {
            // The motion of the touch-down frame is the jump to where the
            // finger landed, not a drag: take it off.
            firstTouch = false;
            mouseX += (x - mouseDeltaX) * X_MouseSensitivity;
            mouseY -= (y - mouseDeltaY) * Y_MouseSensitivity;
        } else {
            mouseX += x * X_MouseSensitivity;
            mouseY -= y * Y_MouseSensitivity;
        }
    }
    mouseY = Helper::ClampAngle(mouseY, Y_MinLimit, Y_MaxLimit);
}

void TPCameraGamePlay::CalculateDesiredPosition() {
    ResetDesiredDistance();
    Distance = eng::smoothDamp(Distance, desiredDistance, velDistance, DistanceSmooth, engine().time().deltaTime());
    desiredPosition = CalculatePosition(mouseY, mouseX, Distance);
}

void TPCameraGamePlay::ResetDesiredDistance() {
    // Nothing ever pulls the camera in, so this keeps it at the starting distance.
    if (desiredDistance < preOccludedDistance) desiredDistance = preOccludedDistance;
}

void TPCameraGamePlay::UpdatePosition() {
    const float dt = engine().time().deltaTime();
    // z shares the x smoothing time.
    position.x = eng::smoothDamp(position.x, desiredPosition.x, velX, X_Smooth, dt);
    position.y = eng::smoothDamp(position.y, desiredPosition.y, velY, Y_Smooth, dt);
    position.z = eng::smoothDamp(position.z, desiredPosition.z, velZ, X_Smooth, dt);
    transform().setPosition(position);
    transform().lookAt(TargetLookAt->transform().position());
}

eng::Vec3 TPCameraGamePlay::CalculatePosition(float rotationX, float rotationY, float distance) const {
    const eng::Quat rotation = eng::fromEuler({rotationX, rotationY + kYawOffset, 0});
    return TargetLookAt->transform().position() + rotation * eng::Vec3(0, 0, -distance);
}

EXPORT_COMPONENT(TPCameraGamePlay, [](eng::TypeBuilder<TPCameraGamePlay>& t) {
    t.field("TargetLookAt", &TPCameraGamePlay::TargetLookAt);
    t.field("Distance", &TPCameraGamePlay::Distance);
    t.field("DistanceMin", &TPCameraGamePlay::DistanceMin);
    t.field("DistanceMax", &TPCameraGamePlay::DistanceMax);
    t.field("DistanceSmooth", &TPCameraGamePlay::DistanceSmooth);
    t.field("X_MouseSensitivity", &TPCameraGamePlay::X_MouseSensitivity);
    t.field("Y_MouseSensitivity", &TPCameraGamePlay::Y_MouseSensitivity);
    t.field("X_Smooth", &TPCameraGamePlay::X_Smooth);
    t.field("Y_Smooth", &TPCameraGamePlay::Y_Smooth);
    t.field("Y_MinLimit", &TPCameraGamePlay::Y_MinLimit);
    t.field("Y_MaxLimit", &TPCameraGamePlay::Y_MaxLimit);
});
