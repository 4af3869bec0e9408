/*
 * Each update sets the position afresh from the target's, raised by Height along y, so no offset
 * builds up; without a target the object stays where it is.
 */
#include "controls/mini_map_camera_follow.h"

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

void MiniMapCameraFollow::update() {
    if (!Target) return;
    transform().setPosition(Target->transform().position() + eng::Vec3{0, Height, 0});
}

EXPORT_COMPONENT(MiniMapCameraFollow, [](eng::TypeBuilder<MiniMapCameraFollow>& t) {
    t.field("Target", &MiniMapCameraFollow::Target);
    t.field("Height", &MiniMapCameraFollow::Height);
});
