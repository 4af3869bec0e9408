/*
 * Puts the shadow at the average of the wheel positions, lowered along the car's own down axis,
 * and gives it the car's rotation. Without a parent or a single wheel it leaves the shadow where
 * it was.
 */
#include "vehicle/contact_shadow.h"

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"

namespace vehicle {

void ContactShadow::lateUpdate() {
    const eng::SceneObject* car = gameObject().parent();
    if (!car) return;
    eng::Vec3 sum{0, 0, 0};
    int count = 0;
    for (const eng::SceneObject* w : wheels)
        if (w) {
            sum += w->transform().position();
            ++count;
        }
    if (count == 0) return;
    // The tyres touch the ground a radius below their centres, along the car's own down.
    const eng::Transform& body = car->transform();
    // With the default fields the drop is 0.31 - 0.02 = 0.29.
    const eng::Vec3 ground = sum / static_cast<float>(count) - body.up() * (wheelRadius - lift);
    transform().setPositionAndRotation(ground, body.rotation());
}

}  // namespace vehicle

using vehicle::ContactShadow;
EXPORT_COMPONENT(ContactShadow, [](eng::TypeBuilder<ContactShadow>& t) {
    t.field("wheels", &ContactShadow::wheels);
    t.field("wheelRadius", &ContactShadow::wheelRadius);
    t.field("lift", &ContactShadow::lift);
});
