/*
 * Each update moves the object round the target by 20 degrees times the frame's game time, so a
 * frame of 0.05 seconds turns it one degree; without a target it stays put.
 */
#include "controls/camerarotation.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

void camerarotation::update() {
    if (!target) return;
    transform().rotateAround(target->transform().position(), eng::kUp,
                             kDegreesPerSecond * engine().time().deltaTime());
}

EXPORT_COMPONENT(camerarotation, [](eng::TypeBuilder<camerarotation>& t) {
    t.field("target", &camerarotation::target);
});
