/*
 * Projects a point above the target to screen pixels and turns it into canvas fractions: on a
 * screen 1000 wide, x = 250 gives an anchor of 0.25. Both anchors get the same value, which pins
 * the rectangle to a point.
 */
#include "menus/showroom_name_tag.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

void ShowroomNameTag::lateUpdate() {
    auto* rect = gameObject().getComponent<eng::RectTransform>();
    eng::Camera* camera = eng::Camera::mainCamera(engine());
    // The size test also keeps the divisions below from dividing by zero.
    if (!rect || !camera || !target || engine().screenWidth() <= 0 || engine().screenHeight() <= 0) return;
    const eng::Vec3 p = camera->worldToScreenPoint(target->transform().position() + eng::Vec3(0, height, 0));
    // Anchors are fractions of the canvas, which fills the screen.
    eng::Vec2 anchor{p.x / static_cast<float>(engine().screenWidth()), p.y / static_cast<float>(engine().screenHeight())};
    if (p.z <= 0) anchor = {-10, -10};
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
}

EXPORT_COMPONENT(ShowroomNameTag, [](eng::TypeBuilder<ShowroomNameTag>& t) {
    t.field("target", &ShowroomNameTag::target);
    t.field("height", &ShowroomNameTag::height);
});
