/*
 * Holds the camera at one spot and only turns it towards the car, until the distance leaves the
 * nearest to farthest range and a new spot is picked.
 */
#include "vehicle/cinematic_camera.h"

#include <glm/geometric.hpp>

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"

namespace vehicle {

void CinematicCamera::lateUpdate() {
    if (!target || target->destroyed()) return;
    const eng::Transform& car = target->transform();
    const eng::Vec3 at = car.position();
    const float distance = glm::length(spot_ - at);
    if (!hasSpot_ || distance > farthest || distance < nearest) {
        // Ahead along the ground, whichever way the car faces.
        eng::Vec3 forward = car.forward();
        // Flattening keeps a climbing or diving car from tilting the offset; a car pointing
        // straight up falls back to +z.
        forward.y = 0;
        forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : eng::Vec3(0, 0, 1);
        const eng::Vec3 right(forward.z, 0, -forward.x);
        leftSide_ = !leftSide_;
        // The side flips before use, so the first spot is on the left: a car at the origin facing
        // +z gets (-7, 7, 16) with the default fields.
        spot_ = at + forward * lead + right * (leftSide_ ? -side : side) + eng::Vec3(0, height, 0);
        hasSpot_ = true;
    }
    transform().setPosition(spot_);
    transform().lookAt(at + eng::Vec3(0, 0.6f, 0));
}

}  // namespace vehicle

using vehicle::CinematicCamera;
EXPORT_COMPONENT(CinematicCamera, [](eng::TypeBuilder<CinematicCamera>& t) {
    t.field("target", &CinematicCamera::target);
    t.field("lead", &CinematicCamera::lead);
    t.field("side", &CinematicCamera::side);
    t.field("height", &CinematicCamera::height);
    t.field("farthest", &CinematicCamera::farthest);
    t.field("nearest", &CinematicCamera::nearest);
});
