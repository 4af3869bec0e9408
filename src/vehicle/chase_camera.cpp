#include "vehicle/chase_camera.h"

#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "vehicle/portrait_view.h"
#include "vehicle/shared_controls.h"

namespace vehicle {

float headingOf(const eng::SceneObject& object) {
    const eng::Vec3 f = object.transform().forward();
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return object.transform().eulerAngles().y;
    return glm::degrees(std::atan2(f.x, f.z));
}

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
    if (engine().store().getInt("carspeed") >= minTurnSpeed)
        heading = eng::lerpAngle(heading, wantedHeading(), rotationDamping * dt);
    const float wantedY = focus.y + height;
    const float y = transform().position().y + (wantedY - transform().position().y) * std::min(1.0f, heightDamping * dt);

    const eng::Vec3 back = eng::angleAxis(heading, eng::kUp) * eng::kForward * distance;
    eng::Vec3 position = focus - back;
    position.y = y;
    transform().setPosition(position);
    transform().lookAt(focus + eng::Vec3(0, lookAtHeight, 0));
    if (auto* camera = gameObject().getComponent<eng::Camera>()) {
        if (landscapeFieldOfView_ < 0) landscapeFieldOfView_ = camera->fieldOfView;
        const float aspect = static_cast<float>(engine().screenWidth()) / static_cast<float>(engine().screenHeight());
        camera->fieldOfView = portraitFieldOfView(landscapeFieldOfView_, aspect);
    }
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
});
