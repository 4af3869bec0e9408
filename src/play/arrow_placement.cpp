/*
 * Keeps an object on the ground line from its parent to the object named "ParkingSign", which is
 * looked up once at start. Each update measures the flat distance, shows or hides Shape by it,
 * then moves the object.
 */
#include "play/arrow_placement.h"

#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

void ArrowPlacement::start() { sign_ = engine().find("ParkingSign"); }

void ArrowPlacement::update() {
    const eng::SceneObject* car = gameObject().parent();
    if (!car || !sign_ || sign_->destroyed()) return;
    const eng::Vec3 from = car->transform().position();
    eng::Vec3 towards = sign_->transform().position() - from;
    towards.y = 0;
    const float distance = glm::length(towards);
    if (Shape) Shape->setActive(distance >= hideWithin);
    // Practically on top of the sign there is no direction to divide out, so the arrow keeps its
    // last position.
    if (distance < 1e-3f) return;
    // Never past the sign itself, so the arrow does not point back at the car.
    const float out = std::min(lead, std::max(distance - 0.5f, 0.0f));
    // With lead 3.4, a sign 10 away puts the arrow 3.4 out, one 3 away puts it 2.5 out, and one
    // closer than 0.5 leaves it above the car's origin.
    transform().setPosition(from + towards / distance * out + eng::Vec3(0, height, 0));
}

EXPORT_COMPONENT(ArrowPlacement, [](eng::TypeBuilder<ArrowPlacement>& t) {
    t.field("lead", &ArrowPlacement::lead);
    t.field("height", &ArrowPlacement::height);
    t.field("hideWithin", &ArrowPlacement::hideWithin);
    t.field("Shape", &ArrowPlacement::Shape);
});
